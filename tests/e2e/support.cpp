// SPDX-FileCopyrightText: 2026 Launcher contributors
// SPDX-License-Identifier: MIT-0
#include "support.h"

#include <tlhelp32.h>

#include <gtest/gtest.h>

#include "built_launcher.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <vector>

namespace e2e {

namespace {

// The path with the "\\?\" prefix, under which it may exceed MAX_PATH.
std::wstring ExtendedLengthPath(const std::wstring& path) {
  return path.rfind(L"\\\\?\\", 0) == 0 ? path : L"\\\\?\\" + path;
}

std::wstring FolderOf(const std::wstring& path) { return path.substr(0, path.rfind(L'\\')); }

void RemoveTree(const std::wstring& folder) {
  WIN32_FIND_DATAW entry;
  const HANDLE search = FindFirstFileW(ExtendedLengthPath(folder + L"\\*").c_str(), &entry);
  if (search != INVALID_HANDLE_VALUE) {
    do {
      const std::wstring name = entry.cFileName;
      if (name == L"." || name == L"..") continue;
      const std::wstring path = folder + L"\\" + name;
      if (entry.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) {
        RemoveTree(path);
      } else {
        DeleteFileW(ExtendedLengthPath(path).c_str());
      }
    } while (FindNextFileW(search, &entry));
    FindClose(search);
  }
  RemoveDirectoryW(ExtendedLengthPath(folder).c_str());
}

}  // namespace

std::wstring BuiltProgram(const wchar_t* name) {
  std::vector<wchar_t> self(32768);
  const DWORD length = GetModuleFileNameW(nullptr, self.data(), static_cast<DWORD>(self.size()));
  return FolderOf(std::wstring(self.data(), length)) + L"\\" + name;
}

namespace {

// The machine of the Windows the tests run on, whatever they run as.
WORD SystemMachine() {
  USHORT process = IMAGE_FILE_MACHINE_UNKNOWN, system = IMAGE_FILE_MACHINE_UNKNOWN;
  return IsWow64Process2(GetCurrentProcess(), &process, &system) ? system
                                                                 : IMAGE_FILE_MACHINE_UNKNOWN;
}

// The launcher built beside the tests, with the branding it was built with.
LauncherUnderTest BuiltLauncher() {
  // launcher.rc.in writes the version information in U.S. English.
  Branding branding = {{},
                       kVersion,
                       kExecutionLevel,
                       kExpectedIcon[0] == L'\0' ? L"" : BuiltProgram(kExpectedIcon),
                       "en-US"};
  for (const auto& string : kVersionStrings) branding.strings[string.name] = string.text;
  return {BuiltProgram(kLauncherFileName), BuiltProgram(L"probe.exe"), kLauncherMachine,
          SystemMachine(), branding};
}

// The launcher under test, as the command line may change it.
LauncherUnderTest& MutableLauncher() {
  static LauncherUnderTest launcher = BuiltLauncher();
  return launcher;
}

// The value of "--name=value", or nullptr for another argument.
const char* Option(const char* argument, const char* name) {
  const size_t length = std::strlen(name);
  return std::strncmp(argument, name, length) == 0 && argument[length] == '='
             ? argument + length + 1
             : nullptr;
}

}  // namespace

std::wstring Wide(const std::string& utf8) {
  const int length = MultiByteToWideChar(CP_UTF8, 0, utf8.c_str(), -1, nullptr, 0);
  if (length <= 1) return L"";
  std::wstring wide(length, L'\0');
  MultiByteToWideChar(CP_UTF8, 0, utf8.c_str(), -1, wide.data(), length);
  wide.pop_back();  // the terminator
  return wide;
}

std::string Utf8(const std::wstring& text) {
  std::string utf8(text.size() * 4, '\0');
  utf8.resize(WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()),
                                  utf8.data(), static_cast<int>(utf8.size()), nullptr, nullptr));
  return utf8;
}

const LauncherUnderTest& Launcher() { return MutableLauncher(); }

bool ParseLauncherOptions(int argc, char** argv) {
  Branding& branding = MutableLauncher().branding;
  for (int i = 1; i < argc; ++i) {
    const char* argument = argv[i];
    const char* value = nullptr;
    if ((value = Option(argument, "--launcher"))) {
      MutableLauncher().path = Wide(value);
    } else if ((value = Option(argument, "--probe"))) {
      MutableLauncher().probe = Wide(value);
    } else if ((value = Option(argument, "--expect-string")) && std::strchr(value, '=')) {
      const char* separator = std::strchr(value, '=');
      branding.strings[std::string(value, separator)] = separator + 1;
    } else if ((value = Option(argument, "--expect-version"))) {
      branding.version = value;
    } else if ((value = Option(argument, "--expect-level"))) {
      branding.executionLevel = value;
    } else if ((value = Option(argument, "--expect-icon"))) {
      branding.icon = Wide(value);
    } else if ((value = Option(argument, "--expect-version-language"))) {
      branding.versionLanguage = value;
    } else if (std::strcmp(argument, "--machine=x86") == 0) {
      MutableLauncher().machine = IMAGE_FILE_MACHINE_I386;
    } else if (std::strcmp(argument, "--machine=x64") == 0) {
      MutableLauncher().machine = IMAGE_FILE_MACHINE_AMD64;
    } else if (std::strcmp(argument, "--machine=arm64") == 0) {
      MutableLauncher().machine = IMAGE_FILE_MACHINE_ARM64;
    } else if (std::strcmp(argument, "--windows=win32") == 0) {
      MutableLauncher().systemMachine = IMAGE_FILE_MACHINE_I386;
    } else if (std::strcmp(argument, "--windows=win64") == 0) {
      MutableLauncher().systemMachine = IMAGE_FILE_MACHINE_AMD64;
    } else if (std::strcmp(argument, "--windows=arm64") == 0) {
      MutableLauncher().systemMachine = IMAGE_FILE_MACHINE_ARM64;
    } else {
      std::fprintf(
          stderr,
          "unknown option %s; usage: [--launcher=PATH] [--probe=PATH] [--machine=x86|x64|arm64] "
          "[--windows=win32|win64|arm64] [--expect-string=NAME=VALUE]... "
          "[--expect-version=VERSION] [--expect-level=LEVEL] [--expect-icon=PATH] "
          "[--expect-version-language=TAG]\n",
          argument);
      return false;
    }
  }
  return true;
}

Workspace::Workspace() {
  wchar_t temp[MAX_PATH + 1];
  const DWORD length = GetTempPathW(MAX_PATH + 1, temp);
  static int made = 0;
  root_ = std::wstring(temp, length) + L"launcher-test-" + std::to_wstring(GetCurrentProcessId()) +
          L"-" + std::to_wstring(++made);
  RemoveTree(root_);
  if (!CreateDirectoryW(ExtendedLengthPath(root_).c_str(), nullptr)) {
    ADD_FAILURE() << "cannot make the workspace, error " << GetLastError();
  }
}

Workspace::~Workspace() { RemoveTree(root_); }

std::wstring Workspace::MakeFolder(const std::wstring& relative) const {
  std::wstring path = root_;
  size_t start = 0;
  while (start <= relative.size()) {
    const size_t end = std::min(relative.find(L'\\', start), relative.size());
    path += L"\\" + relative.substr(start, end - start);
    if (!CreateDirectoryW(ExtendedLengthPath(path).c_str(), nullptr) &&
        GetLastError() != ERROR_ALREADY_EXISTS) {
      ADD_FAILURE() << "cannot make a folder, error " << GetLastError();
    }
    start = end + 1;
  }
  return path;
}

std::wstring PlaceLauncher(const Workspace& workspace, const std::wstring& folder) {
  const std::wstring path = workspace.MakeFolder(folder);
  CopyProgram(Launcher().path, path + L"\\launcher.exe");
  CopyProgram(Launcher().probe, path + L"\\probe.exe");
  return path;
}

std::string Batch(const std::vector<std::string>& lines) {
  std::string text = "@echo off\r\n";
  for (const std::string& line : lines) text += line + "\r\n";
  return text;
}

std::wstring PlaceLauncherAndBatch(const Workspace& workspace, const std::wstring& folder,
                                   const std::vector<std::string>& lines) {
  const std::wstring path = PlaceLauncher(workspace, folder);
  WriteTextFile(path + L"\\Start.bat", Batch(lines));
  return path;
}

void WriteTextFile(const std::wstring& path, const std::string& text) {
  const HANDLE file = CreateFileW(ExtendedLengthPath(path).c_str(), GENERIC_WRITE, 0, nullptr,
                                  CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
  ASSERT_NE(file, INVALID_HANDLE_VALUE) << "cannot write a file, error " << GetLastError();
  DWORD written = 0;
  const BOOL ok = WriteFile(file, text.data(), static_cast<DWORD>(text.size()), &written, nullptr);
  CloseHandle(file);
  ASSERT_TRUE(ok && written == text.size());
}

std::string ReadTextFile(const std::wstring& path) {
  const HANDLE file = CreateFileW(ExtendedLengthPath(path).c_str(), GENERIC_READ, FILE_SHARE_READ,
                                  nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) return "<missing>";
  std::string text;
  char buffer[4096];
  DWORD read = 0;
  while (ReadFile(file, buffer, sizeof buffer, &read, nullptr) && read > 0)
    text.append(buffer, read);
  CloseHandle(file);
  return text;
}

bool Exists(const std::wstring& path) {
  return GetFileAttributesW(ExtendedLengthPath(path).c_str()) != INVALID_FILE_ATTRIBUTES;
}

void CopyProgram(const std::wstring& source, const std::wstring& destination) {
  ASSERT_TRUE(
      CopyFileW(ExtendedLengthPath(source).c_str(), ExtendedLengthPath(destination).c_str(), FALSE))
      << "cannot copy a program, error " << GetLastError();
}

bool WaitForFile(const std::wstring& path, DWORD milliseconds) {
  const DWORD start = GetTickCount();
  while (!Exists(path)) {
    if (GetTickCount() - start > milliseconds) return false;
    Sleep(50);
  }
  return true;
}

Job::Job() : handle_(CreateJobObjectW(nullptr, nullptr)) {
  if (handle_ == nullptr) ADD_FAILURE() << "cannot make a job object, error " << GetLastError();
}

Job::~Job() {
  if (handle_ != nullptr) CloseHandle(handle_);
}

JOBOBJECT_BASIC_ACCOUNTING_INFORMATION Job::Accounting() const {
  JOBOBJECT_BASIC_ACCOUNTING_INFORMATION accounting = {};
  if (!QueryInformationJobObject(handle_, JobObjectBasicAccountingInformation, &accounting,
                                 sizeof accounting, nullptr)) {
    ADD_FAILURE() << "cannot read the job's accounting, error " << GetLastError();
  }
  return accounting;
}

DWORD Job::ActiveProcesses() const { return Accounting().ActiveProcesses; }

DWORD Job::TotalProcesses() const { return Accounting().TotalProcesses; }

std::string Job::DescribeActiveProcesses() const {
  // The list's header, then as many ids as fit.
  std::vector<ULONG_PTR> list(2 + 256);
  auto* ids = reinterpret_cast<JOBOBJECT_BASIC_PROCESS_ID_LIST*>(list.data());
  if (!QueryInformationJobObject(handle_, JobObjectBasicProcessIdList, ids,
                                 static_cast<DWORD>(list.size() * sizeof(ULONG_PTR)), nullptr)) {
    return "(cannot list them, error " + std::to_string(GetLastError()) + ")";
  }
  std::map<DWORD, std::wstring> names;
  const HANDLE snapshot = CreateToolhelp32Snapshot(TH32CS_SNAPPROCESS, 0);
  if (snapshot != INVALID_HANDLE_VALUE) {
    PROCESSENTRY32W entry = {};
    entry.dwSize = sizeof entry;
    for (BOOL more = Process32FirstW(snapshot, &entry); more;
         more = Process32NextW(snapshot, &entry)) {
      names[entry.th32ProcessID] = entry.szExeFile;
    }
    CloseHandle(snapshot);
  }
  std::string description;
  for (DWORD i = 0; i < ids->NumberOfProcessIdsInList; ++i) {
    const auto id = static_cast<DWORD>(ids->ProcessIdList[i]);
    description +=
        " " + Utf8(names.count(id) ? names[id] : L"(gone)") + " " + std::to_string(id) + ";";
  }
  return description;
}

Process::Process(const std::wstring& program, const std::wstring& arguments,
                 const std::wstring& currentDirectory, const Job* job) {
  std::wstring commandLine = L"\"" + program + L"\"";
  if (!arguments.empty()) commandLine += L" " + arguments;
  STARTUPINFOW startup = {};
  startup.cb = sizeof startup;
  // Detached, as from Explorer: Wine would otherwise hand the test's own console down,
  // and the batch would get no console window of its own.
  // Started suspended, so that it runs nothing, and starts nothing, outside the job.
  const DWORD suspended = job != nullptr ? CREATE_SUSPENDED : 0;
  if (!CreateProcessW(program.c_str(), commandLine.data(), nullptr, nullptr, FALSE,
                      DETACHED_PROCESS | suspended, nullptr, currentDirectory.c_str(), &startup,
                      &info_)) {
    ADD_FAILURE() << "cannot start a program, error " << GetLastError();
    info_ = {};
    return;
  }
  if (job != nullptr) {
    if (!AssignProcessToJobObject(job->handle(), info_.hProcess)) {
      ADD_FAILURE() << "cannot put a program in a job, error " << GetLastError();
    }
    ResumeThread(info_.hThread);
  }
}

Process::~Process() {
  if (info_.hProcess == nullptr) return;
  if (!WaitForExit(0)) TerminateProcess(info_.hProcess, 1);
  CloseHandle(info_.hThread);
  CloseHandle(info_.hProcess);
}

bool Process::WaitForExit(DWORD milliseconds) const {
  return info_.hProcess != nullptr &&
         WaitForSingleObject(info_.hProcess, milliseconds) == WAIT_OBJECT_0;
}

DWORD Process::ExitCode() const {
  DWORD code = STILL_ACTIVE;
  if (info_.hProcess != nullptr) GetExitCodeProcess(info_.hProcess, &code);
  return code;
}

bool Process::Kill() const {
  return info_.hProcess != nullptr && TerminateProcess(info_.hProcess, ERROR_PROCESS_ABORTED) &&
         WaitForExit(kHangTimeout);
}

}  // namespace e2e
