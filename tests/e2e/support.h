// SPDX-FileCopyrightText: 2026 Launcher contributors
// SPDX-License-Identifier: MIT-0
// Files, folders and processes for tests that run the built programs under Wine.
#pragma once

#include <windows.h>

#include <map>
#include <string>
#include <vector>

namespace e2e {

// A program built beside the test program, such as L"probe.exe".
std::wstring BuiltProgram(const wchar_t* name);

// What the launcher's resources should say.
struct Branding {
  std::map<std::string, std::string> strings;  // version strings by name, in UTF-8
  std::string version;                         // the file and product version: "1.0.0"
  std::string executionLevel;
  std::wstring icon;  // the .ico file it should carry; none when empty
  // The version information's language, as a tag: "en-US".
  std::string versionLanguage;
};

// The launcher the tests run against, and the Windows they expect to run on. The
// command line can name another build of the same sources (--launcher=PATH
// --machine=x86|x64|arm64), the probe of that build (--probe=PATH), and the Windows
// (--windows=win32|win64|arm64: 32-bit, 64-bit on x64, 64-bit on ARM); otherwise the
// tests take the launcher and the probe built beside them, and the Windows they find. It
// expects the branding of this build, unless the command line names what a copy was
// branded with afterwards (--expect-string=NAME=VALUE --expect-version=VERSION
// --expect-level=LEVEL --expect-icon=PATH --expect-version-language=TAG).
struct LauncherUnderTest {
  std::wstring path;
  std::wstring probe;  // the program that the tests' batch files run
  WORD machine;        // IMAGE_FILE_MACHINE_I386, _AMD64 or _ARM64
  WORD systemMachine;  // the Windows': the same, and _I386 for 32-bit Windows
  Branding branding;
};
const LauncherUnderTest& Launcher();
// Takes the options above from the command line; false, with a message, if they are wrong.
bool ParseLauncherOptions(int argc, char** argv);

// A fresh folder under the temporary folder, removed with all it holds at the end.
class Workspace {
 public:
  Workspace();
  ~Workspace();
  Workspace(const Workspace&) = delete;
  Workspace& operator=(const Workspace&) = delete;

  const std::wstring& root() const { return root_; }
  // Makes the folder root\relative, and any folders above it.
  std::wstring MakeFolder(const std::wstring& relative) const;

 private:
  std::wstring root_;
};

// A copy of the launcher under test, named launcher.exe, with the probe beside it, in
// workspace\folder, which it makes; returns that folder.
std::wstring PlaceLauncher(const Workspace& workspace, const std::wstring& folder);

// UTF-8 text as UTF-16, and back.
std::wstring Wide(const std::string& utf8);
std::string Utf8(const std::wstring& text);

// A batch file's text: the lines after "@echo off", each ended as the command
// interpreter expects.
std::string Batch(const std::vector<std::string>& lines);

// PlaceLauncher, with a Start.bat of these lines beside the launcher.
std::wstring PlaceLauncherAndBatch(const Workspace& workspace, const std::wstring& folder,
                                   const std::vector<std::string>& lines);

// Paths are taken whole, with the "\\?\" prefix, so that they may exceed MAX_PATH.
void WriteTextFile(const std::wstring& path, const std::string& text);
std::string ReadTextFile(const std::wstring& path);
bool Exists(const std::wstring& path);
void CopyProgram(const std::wstring& source, const std::wstring& destination);

// Waits until the file exists; false if it has not appeared in time.
bool WaitForFile(const std::wstring& path, DWORD milliseconds);

// A job object: every process started in it, and every process those start, belongs to
// it. What a test started can so be told from what other tests run in the same Wine.
class Job {
 public:
  Job();
  ~Job();
  Job(const Job&) = delete;
  Job& operator=(const Job&) = delete;

  HANDLE handle() const { return handle_; }
  // The processes of the job that still run, and all that ever belonged to it.
  DWORD ActiveProcesses() const;
  DWORD TotalProcesses() const;
  // The program file names and ids of the processes that still run, for a message.
  std::string DescribeActiveProcesses() const;

 private:
  JOBOBJECT_BASIC_ACCOUNTING_INFORMATION Accounting() const;
  HANDLE handle_;
};

// A started process, terminated at the end if it is still running.
class Process {
 public:
  // The arguments follow the program's quoted path on the command line, after a blank.
  // Given a job, the process belongs to it from its first instruction.
  Process(const std::wstring& program, const std::wstring& arguments,
          const std::wstring& currentDirectory, const Job* job = nullptr);
  ~Process();
  Process(const Process&) = delete;
  Process& operator=(const Process&) = delete;

  // True once the process has ended; false if it still runs after the given time.
  bool WaitForExit(DWORD milliseconds) const;
  DWORD ExitCode() const;
  // Ends the process at once, as Task Manager would.
  bool Kill() const;

 private:
  PROCESS_INFORMATION info_ = {};
};

// In milliseconds: long enough for Wine to start a program; a run that takes longer has
// hung.
constexpr DWORD kHangTimeout = 60 * 1000;

}  // namespace e2e
