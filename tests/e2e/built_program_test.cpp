// SPDX-FileCopyrightText: 2026 Launcher contributors
// SPDX-License-Identifier: MIT-0
// The shipped file itself: its headers, as the Windows loader reads them.
#include <windows.h>

#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <cstring>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "support.h"

namespace e2e {
namespace {

// The headers of a 32-bit (PE32) or a 64-bit (PE32+) program; the optional header's
// fields lie at different offsets in the two.
class BuiltProgramTest : public testing::Test {
 protected:
  void SetUp() override {
    image_ = ReadTextFile(Launcher().path);
    ASSERT_GT(image_.size(), sizeof(IMAGE_DOS_HEADER));
    const auto* dos = At<IMAGE_DOS_HEADER>(0);
    ASSERT_EQ(dos->e_magic, IMAGE_DOS_SIGNATURE);
    nt_ = At<IMAGE_NT_HEADERS32>(dos->e_lfanew);
    ASSERT_NE(nt_, nullptr);
    ASSERT_EQ(nt_->Signature, static_cast<DWORD>(IMAGE_NT_SIGNATURE));
    if (Is64Bit()) {
      ASSERT_NE(At<IMAGE_NT_HEADERS64>(dos->e_lfanew), nullptr);
    }
  }

  // A structure at a file offset, or nullptr where the file is too short for it.
  template <class T>
  const T* At(size_t offset) const {
    return offset + sizeof(T) <= image_.size() ? reinterpret_cast<const T*>(&image_[offset])
                                               : nullptr;
  }

  bool Is64Bit() const { return nt_->OptionalHeader.Magic == IMAGE_NT_OPTIONAL_HDR64_MAGIC; }
  bool IsArm64() const { return nt_->FileHeader.Machine == IMAGE_FILE_MACHINE_ARM64; }
  const IMAGE_OPTIONAL_HEADER64& Optional64() const {
    return reinterpret_cast<const IMAGE_NT_HEADERS64*>(nt_)->OptionalHeader;
  }
  WORD Subsystem() const {
    return Is64Bit() ? Optional64().Subsystem : nt_->OptionalHeader.Subsystem;
  }
  WORD DllCharacteristics() const {
    return Is64Bit() ? Optional64().DllCharacteristics : nt_->OptionalHeader.DllCharacteristics;
  }
  std::string SubsystemVersion() const {
    const auto version = [](const auto& optional) {
      return std::to_string(optional.MajorSubsystemVersion) + "." +
             std::to_string(optional.MinorSubsystemVersion);
    };
    return Is64Bit() ? version(Optional64()) : version(nt_->OptionalHeader);
  }
  DWORD EntryPoint() const {
    return Is64Bit() ? Optional64().AddressOfEntryPoint : nt_->OptionalHeader.AddressOfEntryPoint;
  }
  const IMAGE_DATA_DIRECTORY& Directory(int index) const {
    return Is64Bit() ? Optional64().DataDirectory[index] : nt_->OptionalHeader.DataDirectory[index];
  }

  size_t FileOffset(DWORD rva) const {
    // The section table follows the optional header, whichever its size.
    const IMAGE_SECTION_HEADER* section = IMAGE_FIRST_SECTION(nt_);
    for (WORD i = 0; i < nt_->FileHeader.NumberOfSections; ++i, ++section) {
      if (rva >= section->VirtualAddress &&
          rva < section->VirtualAddress + section->SizeOfRawData) {
        return rva - section->VirtualAddress + section->PointerToRawData;
      }
    }
    return image_.size();
  }

  std::string image_;
  const IMAGE_NT_HEADERS32* nt_ = nullptr;
};

TEST_F(BuiltProgramTest, IsAWindowsDesktopProgramForItsMachine) {
  const bool x86 = Launcher().machine == IMAGE_FILE_MACHINE_I386;
  EXPECT_EQ(nt_->FileHeader.Machine, Launcher().machine);
  EXPECT_EQ(nt_->OptionalHeader.Magic,
            x86 ? IMAGE_NT_OPTIONAL_HDR32_MAGIC : IMAGE_NT_OPTIONAL_HDR64_MAGIC);
  EXPECT_EQ(Subsystem(), IMAGE_SUBSYSTEM_WINDOWS_GUI);
}

TEST_F(BuiltProgramTest, ImportsFromKernel32Alone) {
  std::set<std::string> dlls;
  for (size_t offset = FileOffset(Directory(IMAGE_DIRECTORY_ENTRY_IMPORT).VirtualAddress);;
       offset += sizeof(IMAGE_IMPORT_DESCRIPTOR)) {
    const auto* import = At<IMAGE_IMPORT_DESCRIPTOR>(offset);
    ASSERT_NE(import, nullptr) << "the import table runs past the file";
    if (import->Name == 0) break;
    const size_t name = FileOffset(import->Name);
    ASSERT_LT(name, image_.size());
    dlls.insert(image_.c_str() + name);
  }
  // Linkers differ in the name's case; the loader does not care.
  std::set<std::string> upper;
  for (std::string dll : dlls) {
    CharUpperBuffA(dll.data(), static_cast<DWORD>(dll.size()));
    upper.insert(dll);
  }
  EXPECT_EQ(upper, std::set<std::string>{"KERNEL32.DLL"});
}

TEST_F(BuiltProgramTest, KeepsAddressRandomisationAndDataExecutionPrevention) {
  const WORD characteristics = DllCharacteristics();
  EXPECT_TRUE(characteristics & IMAGE_DLLCHARACTERISTICS_DYNAMIC_BASE);
  EXPECT_TRUE(characteristics & IMAGE_DLLCHARACTERISTICS_NX_COMPAT);
  // A 64-bit program may be placed anywhere in its address space, not only below 4 GB.
  if (Is64Bit()) {
    EXPECT_TRUE(characteristics & IMAGE_DLLCHARACTERISTICS_HIGH_ENTROPY_VA);
  }
  // Without relocations the loader cannot move the image, whatever the flag says.
  EXPECT_FALSE(nt_->FileHeader.Characteristics & IMAGE_FILE_RELOCS_STRIPPED);
  // 32-bit code reaches its imports and data at absolute addresses, which need fixing up
  // when the image moves. 64-bit code reaches them relative to itself and may need none.
  if (!Is64Bit()) {
    EXPECT_GT(Directory(IMAGE_DIRECTORY_ENTRY_BASERELOC).Size, 0u);
  }
}

// Every build states the same facts in its headers, whichever toolchain made it; a flag
// that one toolchain's settings drop fails here.
TEST_F(BuiltProgramTest, StatesTheSameHeaderFactsAsEveryBuild) {
  // 6.0, Windows Vista's, which every Windows that the manifest names starts; on ARM, the
  // first Windows that ran on it (6.2), the lowest that Visual Studio's linker writes.
  EXPECT_EQ(SubsystemVersion(), IsArm64() ? "6.2" : "6.0");
  // 32-bit: the program installs no exception handler, so none may run. 64-bit: any
  // address, also above 4 GB.
  const WORD expected =
      IMAGE_DLLCHARACTERISTICS_DYNAMIC_BASE | IMAGE_DLLCHARACTERISTICS_NX_COMPAT |
      IMAGE_DLLCHARACTERISTICS_TERMINAL_SERVER_AWARE |
      (Is64Bit() ? IMAGE_DLLCHARACTERISTICS_HIGH_ENTROPY_VA : IMAGE_DLLCHARACTERISTICS_NO_SEH);
  EXPECT_EQ(DllCharacteristics(), expected)
      << std::hex << "0x" << DllCharacteristics() << " instead of 0x" << expected;
}

// A crash report walks a 64-bit program's stack by its unwind data, which must cover the
// code from the entry point on.
TEST_F(BuiltProgramTest, SixtyFourBitCodeCarriesItsUnwindData) {
  if (!Is64Bit()) {
    // x86 has no unwind tables: its exception directory stays empty.
    EXPECT_EQ(Directory(IMAGE_DIRECTORY_ENTRY_EXCEPTION).Size, 0u);
    return;
  }
  const IMAGE_DATA_DIRECTORY& exceptions = Directory(IMAGE_DIRECTORY_ENTRY_EXCEPTION);
  ASSERT_GT(exceptions.Size, 0u) << "no unwind data";
  // x64's entries name where a function begins and ends. ARM64's name where it begins,
  // and its length in instructions: packed into the entry's second word (its low two
  // bits not 0), or else in the first word of the unwind record that word points to.
  const size_t entrySize = IsArm64() ? 2 * sizeof(DWORD) : 3 * sizeof(DWORD);
  bool entryCovered = false;
  const size_t first = FileOffset(exceptions.VirtualAddress);
  for (DWORD i = 0; i < exceptions.Size / entrySize; ++i) {
    const auto* function = At<std::array<DWORD, 3>>(first + i * entrySize);
    ASSERT_NE(function, nullptr) << "the unwind data runs past the file";
    DWORD end = (*function)[1];
    if (IsArm64()) {
      const DWORD unwind = (*function)[1];
      const DWORD* record = (unwind & 3) != 0 ? nullptr : At<DWORD>(FileOffset(unwind));
      if ((unwind & 3) == 0) ASSERT_NE(record, nullptr) << "an unwind record lies past the file";
      const DWORD length = (unwind & 3) != 0 ? (unwind >> 2) & 0x7FF : *record & 0x3FFFF;
      end = (*function)[0] + 4 * length;
    }
    if ((*function)[0] <= EntryPoint() && EntryPoint() < end) entryCovered = true;
  }
  EXPECT_TRUE(entryCovered) << "no unwind data for the entry point";
}

// Compatibility with the hardware's shadow stack (Intel CET) lies in the debug directory.
// Every MSVC-style linker (link, lld-link: linker version 14 and later) writes it for
// x64 programs (ARM64 has no such stack); Debian 12's GNU ld cannot, so the mingw-w64 builds go without.
TEST_F(BuiltProgramTest, SixtyFourBitProgramsOfMsvcStyleLinkersAreShadowStackCompatible) {
  // Windows' IMAGE_DEBUG_TYPE_EX_DLLCHARACTERISTICS and
  // IMAGE_DLLCHARACTERISTICS_EX_CET_COMPAT, which mingw-w64's headers lack.
  constexpr DWORD kExtendedCharacteristics = 20;
  constexpr DWORD kCetCompatible = 0x1;
  const bool msvcStyleLinker = nt_->OptionalHeader.MajorLinkerVersion >= 14;
  DWORD extended = 0;
  const IMAGE_DATA_DIRECTORY& debug = Directory(IMAGE_DIRECTORY_ENTRY_DEBUG);
  const size_t first = FileOffset(debug.VirtualAddress);
  for (DWORD i = 0; i < debug.Size / sizeof(IMAGE_DEBUG_DIRECTORY); ++i) {
    const auto* entry = At<IMAGE_DEBUG_DIRECTORY>(first + i * sizeof(IMAGE_DEBUG_DIRECTORY));
    ASSERT_NE(entry, nullptr) << "the debug directory runs past the file";
    if (entry->Type != kExtendedCharacteristics) continue;
    const auto* flags = At<DWORD>(FileOffset(entry->AddressOfRawData));
    ASSERT_NE(flags, nullptr);
    extended = *flags;
  }
  const bool x64 = nt_->FileHeader.Machine == IMAGE_FILE_MACHINE_AMD64;
  EXPECT_EQ((extended & kCetCompatible) != 0, x64 && msvcStyleLinker)
      << "linker version " << int{nt_->OptionalHeader.MajorLinkerVersion}
      << ", extended characteristics 0x" << std::hex << extended;
}

// The ANSI calls below speak UTF-8: the tests carry the launcher's manifest.
// "1.2.3" as {1, 2, 3, 0}.
std::array<WORD, 4> VersionParts(const std::string& version) {
  std::array<WORD, 4> parts = {};
  std::sscanf(version.c_str(), "%hu.%hu.%hu.%hu", &parts[0], &parts[1], &parts[2], &parts[3]);
  return parts;
}

TEST(VersionInformationTest, TellsWhatTheFileIs) {
  ASSERT_EQ(GetACP(), static_cast<UINT>(CP_UTF8));
  const std::string path = Utf8(Launcher().path);
  DWORD ignored = 0;
  std::vector<char> info(GetFileVersionInfoSizeA(path.c_str(), &ignored));
  ASSERT_FALSE(info.empty()) << "no version information, error " << GetLastError();
  ASSERT_TRUE(GetFileVersionInfoA(path.c_str(), 0, static_cast<DWORD>(info.size()), info.data()));

  const Branding& branding = Launcher().branding;
  // One translation, the language that Explorer shows, as Windows itself names the tag;
  // the strings lie under its key.
  const LANGID language =
      LANGIDFROMLCID(LocaleNameToLCID(Wide(branding.versionLanguage).c_str(), 0));
  ASSERT_NE(language, 0) << branding.versionLanguage << " is no language that Windows knows";
  WORD* translation = nullptr;
  UINT translationLength = 0;
  ASSERT_TRUE(VerQueryValueA(info.data(), "\\VarFileInfo\\Translation",
                             reinterpret_cast<void**>(&translation), &translationLength))
      << "no translation";
  ASSERT_EQ(translationLength, 2 * sizeof(WORD)) << "not one translation";
  EXPECT_EQ(translation[0], language)
      << std::hex << "0x" << translation[0] << " instead of 0x" << language;
  EXPECT_EQ(translation[1], 1200) << "not Unicode";
  char table[9];
  std::snprintf(table, sizeof table, "%04X%04X", translation[0], translation[1]);
  // Branded into another language, nothing is left under the builds' U.S. English.
  if (language != MAKELANGID(LANG_ENGLISH, SUBLANG_ENGLISH_US)) {
    char* stale = nullptr;
    UINT staleLength = 0;
    EXPECT_FALSE(VerQueryValueA(info.data(), "\\StringFileInfo\\040904B0\\ProductName",
                                reinterpret_cast<void**>(&stale), &staleLength))
        << "strings under 040904B0 too";
  }

  std::map<std::string, std::string> strings = branding.strings;
  strings["FileVersion"] = branding.version;
  strings["ProductVersion"] = branding.version;
  for (const auto& [name, expected] : strings) {
    const std::string key = std::string("\\StringFileInfo\\") + table + "\\" + name;
    char* value = nullptr;
    UINT length = 0;
    ASSERT_TRUE(VerQueryValueA(info.data(), key.c_str(), reinterpret_cast<void**>(&value), &length))
        << name << " is missing";
    EXPECT_EQ(std::string(value), expected) << name;
  }

  VS_FIXEDFILEINFO* fixed = nullptr;
  UINT length = 0;
  ASSERT_TRUE(VerQueryValueA(info.data(), "\\", reinterpret_cast<void**>(&fixed), &length));
  const std::array<WORD, 4> parts = VersionParts(branding.version);
  EXPECT_EQ(fixed->dwFileVersionMS, MAKELONG(parts[1], parts[0]));
  EXPECT_EQ(fixed->dwFileVersionLS, MAKELONG(parts[3], parts[2]));
  EXPECT_EQ(fixed->dwProductVersionMS, fixed->dwFileVersionMS);
  EXPECT_EQ(fixed->dwProductVersionLS, fixed->dwFileVersionLS);
  EXPECT_EQ(fixed->dwFileType, static_cast<DWORD>(VFT_APP));
}

// The program's resources, loaded as data.
class ResourcesTest : public testing::Test {
 protected:
  void SetUp() override {
    module_ = LoadLibraryExW(Launcher().path.c_str(), nullptr,
                             LOAD_LIBRARY_AS_DATAFILE | LOAD_LIBRARY_AS_IMAGE_RESOURCE);
    // A program for another machine than the tests' (the ARM64 one) is not mapped as an
    // image; as a plain data file it is.
    if (module_ == nullptr) {
      module_ = LoadLibraryExW(Launcher().path.c_str(), nullptr, LOAD_LIBRARY_AS_DATAFILE);
    }
    ASSERT_NE(module_, nullptr) << "cannot load the program, error " << GetLastError();
  }
  void TearDown() override {
    if (module_ != nullptr) FreeLibrary(module_);
  }

  std::string Resource(LPCSTR type, LPCSTR name) const {
    const HRSRC found = FindResourceA(module_, name, type);
    if (found == nullptr) return "";
    const auto* data = static_cast<const char*>(LockResource(LoadResource(module_, found)));
    return std::string(data, SizeofResource(module_, found));
  }

  // Every icon group, read while its name is valid.
  std::vector<std::string> IconGroups() const {
    Found found = {this, {}};
    EnumResourceNamesA(module_, RT_GROUP_ICON, ReadIconGroup, reinterpret_cast<LONG_PTR>(&found));
    return found.groups;
  }

  struct Found {
    const ResourcesTest* test;
    std::vector<std::string> groups;
  };
  static BOOL CALLBACK ReadIconGroup(HMODULE, LPCSTR type, LPSTR name, LONG_PTR context) {
    auto* found = reinterpret_cast<Found*>(context);
    found->groups.push_back(found->test->Resource(type, name));
    return TRUE;
  }

  HMODULE module_ = nullptr;
};

TEST_F(ResourcesTest, ManifestAsksForItsExecutionLevelAndTheUtf8CodePage) {
  const std::string manifest = Resource(RT_MANIFEST, CREATEPROCESS_MANIFEST_RESOURCE_ID);
  ASSERT_FALSE(manifest.empty()) << "no manifest";
  // Resource editors look for the declaration that Windows' own manifests begin with.
  const std::string declaration = "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>";
  EXPECT_EQ(manifest.compare(0, declaration.size(), declaration), 0) << manifest;
  // The level it was built or branded with, whatever the file is called: "setup.exe" included.
  const std::string level =
      "<requestedExecutionLevel level=\"" + Launcher().branding.executionLevel + "\"/>";
  EXPECT_NE(manifest.find(level), std::string::npos) << level;
  for (const char* expected : {
           ">UTF-8</activeCodePage>",
           "<supportedOS Id=\"{35138b9a-5d96-4fbd-8e2d-a2440225f93a}\"/>",  // Windows 7
           "<supportedOS Id=\"{4a2f28e3-53b9-4441-ba9c-d69d4a4a6e38}\"/>",  // Windows 8
           "<supportedOS Id=\"{1f676c76-80e1-4239-95bb-83d0f6d0da78}\"/>",  // Windows 8.1
           "<supportedOS Id=\"{8e0f7a12-bfb3-4fe8-b9a5-48fd50a15a9a}\"/>",  // Windows 10 and 11
       }) {
    EXPECT_NE(manifest.find(expected), std::string::npos) << expected;
  }
}

#pragma pack(push, 2)
// An icon file's header, and its entries.
struct IconDirectory {
  WORD reserved, type, count;
};
struct IconFileEntry {
  BYTE width, height, colors, reserved;
  WORD planes, bitCount;
  DWORD bytes, offset;
};
// The same in a resource: the image is the RT_ICON resource with the entry's id.
struct IconGroupEntry {
  BYTE width, height, colors, reserved;
  WORD planes, bitCount;
  DWORD bytes;
  WORD id;
};
#pragma pack(pop)

TEST_F(ResourcesTest, CarriesTheIconItWasBuiltWithOrNone) {
  const std::vector<std::string> groups = IconGroups();
  const std::wstring& icon = Launcher().branding.icon;
  if (icon.empty()) {
    EXPECT_TRUE(groups.empty()) << "an icon in a build without one";
    return;
  }
  ASSERT_EQ(groups.size(), 1u);

  const std::string file = ReadTextFile(icon);
  const std::string& group = groups[0];
  ASSERT_GE(group.size(), sizeof(IconDirectory));
  const auto* fileDirectory = reinterpret_cast<const IconDirectory*>(file.data());
  const auto* groupDirectory = reinterpret_cast<const IconDirectory*>(group.data());
  ASSERT_EQ(groupDirectory->count, fileDirectory->count);
  ASSERT_EQ(group.size(), sizeof(IconDirectory) + groupDirectory->count * sizeof(IconGroupEntry));

  for (WORD i = 0; i < fileDirectory->count; ++i) {
    const auto& fileEntry = reinterpret_cast<const IconFileEntry*>(fileDirectory + 1)[i];
    const auto& groupEntry = reinterpret_cast<const IconGroupEntry*>(groupDirectory + 1)[i];
    EXPECT_EQ(groupEntry.width, fileEntry.width);
    EXPECT_EQ(groupEntry.height, fileEntry.height);
    EXPECT_EQ(groupEntry.bitCount, fileEntry.bitCount);
    EXPECT_EQ(Resource(RT_ICON, MAKEINTRESOURCEA(groupEntry.id)),
              file.substr(fileEntry.offset, fileEntry.bytes))
        << "image " << i << " differs from the icon file";
  }
}

}  // namespace
}  // namespace e2e
