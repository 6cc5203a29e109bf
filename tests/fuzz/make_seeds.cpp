// SPDX-FileCopyrightText: 2026 Launcher contributors
// SPDX-License-Identifier: MIT-0
// Writes the fuzz target's seed corpus: the unit tests' cases (tests/unit/) as the
// fuzz target reads them (launch_case.h), one file each, named for the case.
// Usage: launch_fuzzer_seeds FOLDER
#include <windows.h>

#include <cstdio>
#include <string>
#include <vector>

#include "../unit/module_file_names.h"
#include "launch_case.h"

namespace launcher::fuzz {
namespace {

// The routine's buffer takes 782 bytes: this name is longer.
const std::string kDeepName = Repeat("C:\\deep", 143) + "\\launcher.exe";

// Pairs the name of one seed file with the case written into it; main appends fileName to the
// folder after a '/', so it must be a bare file name.
struct Seed {
  const char* fileName;
  LaunchCase launchCase;
};

// Sets only the module file name, the ANSI code page and how a name too long for the buffer is
// cut; every other field keeps the value a default LaunchCase has, and the defaults give the plain
// UTF-8 case whose cut is reported.
LaunchCase Name(std::string moduleFileName, CodePage codePage = CodePage::kUtf8,
                NameCut nameCut = NameCut::kReportedTerminated) {
  LaunchCase launchCase;
  launchCase.codePage = codePage;
  launchCase.nameCut = nameCut;
  launchCase.moduleFileName = std::move(moduleFileName);
  return launchCase;
}

// Starts from the plain folder case and names the call that fails and the error code it leaves;
// error 0 gives the cases where the failing call leaves no code. As error is a uint8_t, only codes
// below 256 can be seeded, and each code used below is one of them.
LaunchCase Failing(uint8_t failingCalls, uint8_t error) {
  LaunchCase launchCase = Name("C:\\Tools\\launcher.exe");
  launchCase.failingCalls = failingCalls;
  launchCase.error = error;
  return launchCase;
}

// Mirrors the unit tests' cases, and each entry becomes one file, so a repeated name would
// overwrite an earlier seed. With kLongestFolder = 249, the folder "C:\" plus 246 'f' plus
// "\Start.bat" is 259 characters, MAX_PATH - 1, and one more 'f' goes over. With 245 'f' and the
// rocket, which counts as two characters, the folder is 250 characters, one over. The 777-byte
// name ("C:\Tools\" plus 768 'x') is the longest the unit tests accept, and 778 bytes is refused,
// though both are shorter than the 782-byte buffer.
const std::vector<Seed> kSeeds = {
    {"folder", Name("C:\\Tools\\launcher.exe")},
    {"drive-root", Name("C:\\launcher.exe")},
    {"unc-share", Name("\\\\server\\share\\tools\\go.exe")},
    {"blanks", Name("C:\\Program Files\\my app\\my tool.exe")},
    {"interpreter-syntax", Name("C:\\a&b^c(d)e;f,g=h!'%\\run.exe")},
    {"dots-in-the-file-name", Name("C:\\Tools\\launcher.v2.exe.exe")},
    {"utf8-folder-and-file", Name("C:\\" + kKanji + kRocket + "\\" + kKanji + ".exe")},
    {"shift-jis-trail-byte-in-the-file-name",
     Name("C:\\\x83\x63\x81\x5B\x83\x8B\\\x83\x5C\x83\x74\x83\x67.exe", CodePage::kShiftJis)},
    {"shift-jis-trail-byte-ends-the-folder", Name("C:\\\x83\x5C\\go.exe", CodePage::kShiftJis)},
    {"single-byte-code-page", Name("C:\\a\x83\\go.exe", CodePage::kWestern)},
    {"no-folder", Name("launcher.exe")},
    {"quote-in-the-folder", Name("C:\\a\"b\\go.exe")},
    {"batch-path-at-the-limit", Name("C:\\" + std::string(kLongestFolder - 3, 'f') + "\\go.exe")},
    {"batch-path-one-over-the-limit",
     Name("C:\\" + std::string(kLongestFolder - 2, 'f') + "\\go.exe")},
    {"three-byte-characters-at-the-limit",
     Name("C:\\" + Repeat(kKanji, kLongestFolder - 3) + "\\go.exe")},
    {"three-byte-characters-one-over-the-limit",
     Name("C:\\" + Repeat(kKanji, kLongestFolder - 2) + "\\go.exe")},
    {"three-byte-characters-in-a-single-byte-code-page",
     Name("C:\\" + Repeat(kKanji, kLongestFolder - 3) + "\\go.exe", CodePage::kWestern)},
    {"emoji-over-the-limit",
     Name("C:\\" + std::string(kLongestFolder - 4, 'f') + kRocket + "\\go.exe")},
    {"longest-module-file-name", Name("C:\\Tools\\" + std::string(3 * (MAX_PATH - 1) - 9, 'x'))},
    {"module-file-name-one-byte-longer",
     Name("C:\\Tools\\" + std::string(3 * (MAX_PATH - 1) - 8, 'x'))},
    {"module-file-name-exactly-fills-the-buffer",
     Name("C:\\" + std::string(3 * (MAX_PATH - 1) + 4 + 1 - 3, 'x'))},
    {"module-file-name-longer-than-the-buffer", Name(kDeepName)},
    {"module-file-name-longer-than-the-buffer-windows-xp",
     Name(kDeepName, CodePage::kUtf8, NameCut::kReportedUnterminated)},
    {"module-file-name-longer-than-the-buffer-wine",
     Name(kDeepName, CodePage::kUtf8, NameCut::kAtCharacterBoundary)},
    // Cut after 781 bytes without a word, the name ends inside the second folder; the
    // first, 203 characters long, holds a Start.bat that must not run.
    {"module-file-name-cut-short-unreported",
     Name("C:\\" + Repeat(kKanji, 200) + "\\" + Repeat(kKanji, 100) + "\\go.exe", CodePage::kUtf8,
          NameCut::kAtCharacterBoundary)},
    {"module-file-name-unavailable", Failing(kGetModuleFileNameFails, ERROR_NOT_ENOUGH_MEMORY)},
    {"module-file-name-unavailable-without-an-error-code", Failing(kGetModuleFileNameFails, 0)},
    {"count-failed", Failing(kMultiByteToWideCharFails, ERROR_INVALID_PARAMETER)},
    {"batch-missing", Failing(kCreateProcessFails, ERROR_FILE_NOT_FOUND)},
    {"start-refused", Failing(kCreateProcessFails, ERROR_ACCESS_DENIED)},
    {"start-failed-without-an-error-code", Failing(kCreateProcessFails, 0)},
    {"wait-failed", Failing(kWaitFails, ERROR_INVALID_HANDLE)},
    {"close-failed", Failing(kCloseHandleFails, ERROR_INVALID_HANDLE)},
};

}  // namespace
}  // namespace launcher::fuzz

// Exits with 2 on a wrong argument count and with 1 at the first seed it cannot write, leaving the
// files already written in place; FOLDER must already exist, since fopen does not create it.
int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: %s FOLDER\n", argv[0]);
    return 2;
  }
  for (const auto& seed : launcher::fuzz::kSeeds) {
    const std::string path = std::string(argv[1]) + "/" + seed.fileName;
    // The file holds exactly the bytes that Encode returns, with nothing added before or after
    // them.
    const std::string bytes = seed.launchCase.Encode();
    // Binary mode, so that the C runtime on Windows writes the encoded bytes unchanged rather than
    // turning each '\n' into "\r\n".
    FILE* file = std::fopen(path.c_str(), "wb");
    // Short, failed or closing writes all count as failures: fclose can report an error from data
    // it still had buffered.
    if (file == nullptr || std::fwrite(bytes.data(), 1, bytes.size(), file) != bytes.size() ||
        std::fclose(file) != 0) {
      std::perror(path.c_str());
      return 1;
    }
  }
  return 0;
}
