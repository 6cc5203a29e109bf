// SPDX-FileCopyrightText: 2026 Launcher contributors
// SPDX-License-Identifier: MIT-0
// A recording fake of the system that RunLauncher calls: it records what it is asked
// for, and answers as the real calls would. Its code-page work is Windows' own, in the
// ANSI code page that the test gives it: the unit tests run under Wine.
#pragma once

#include <windows.h>

#include <cstring>
#include <string>
#include <vector>

namespace launcher {

// ANSI code pages besides UTF-8. Shift-JIS, where trail bytes include '\' (0x5C): the
// second byte of "ソ" (0x83 0x5C) is one.
constexpr UINT kShiftJis = 932;
constexpr UINT kWestern = 1252;

inline const HANDLE kProcess = reinterpret_cast<HANDLE>(0x1110);
inline const HANDLE kThread = reinterpret_cast<HANDLE>(0x2220);

inline std::string HandleName(HANDLE handle) {
  return handle == kProcess ? "process" : handle == kThread ? "thread" : "unknown handle";
}

class FakeSystem {
 public:
  // Answers.
  std::string moduleFileName = "C:\\Tools\\launcher.exe";
  DWORD moduleFileNameError = ERROR_SUCCESS;
  // Windows reports a cut name; Wine, in a multi-byte code page, may not.
  bool reportsCutName = true;
  UINT ansiCodePage = CP_UTF8;
  bool createProcessFails = false;
  DWORD createProcessError = ERROR_SUCCESS;
  DWORD waitResult = WAIT_OBJECT_0;
  DWORD waitError = ERROR_SUCCESS;

  // Observations.
  std::vector<std::string> calls;
  DWORD moduleFileNameCapacity = 0;
  struct {
    const char* applicationName;
    std::string commandLine;
    LPSECURITY_ATTRIBUTES processAttributes;
    LPSECURITY_ATTRIBUTES threadAttributes;
    BOOL inheritHandles;
    DWORD creationFlags;
    LPVOID environment;
    const char* currentDirectory;
    STARTUPINFOA startupInfo;
  } createProcess = {};
  DWORD waitTimeout = 0;

  // Like the real call: a name that does not fit is cut to the buffer's size and left
  // without a terminator, or, where the cut goes unreported, cut after the last whole
  // character that fits with a terminator.
  DWORD GetModuleFileNameA(HMODULE module, LPSTR buffer, DWORD capacity) {
    calls.push_back(module == nullptr ? "GetModuleFileNameA(program)" : "GetModuleFileNameA(?)");
    moduleFileNameCapacity = capacity;
    if (moduleFileNameError != ERROR_SUCCESS) {
      lastError_ = moduleFileNameError;
      return 0;
    }
    if (moduleFileName.size() >= capacity && reportsCutName) {
      std::memcpy(buffer, moduleFileName.data(), capacity);
      lastError_ = ERROR_INSUFFICIENT_BUFFER;
      return capacity;
    }
    if (moduleFileName.size() >= capacity) {
      DWORD cut = capacity - 1;
      while (cut > 0 && (static_cast<BYTE>(moduleFileName[cut]) & 0xC0) == 0x80) --cut;
      std::memcpy(buffer, moduleFileName.data(), cut);
      buffer[cut] = '\0';
      return cut;
    }
    std::memcpy(buffer, moduleFileName.c_str(), moduleFileName.size() + 1);
    return static_cast<DWORD>(moduleFileName.size());
  }

  BOOL IsDBCSLeadByte(BYTE byte) { return IsDBCSLeadByteEx(ansiCodePage, byte); }

  // Counts with the real conversion, in the code page that this system has for CP_ACP.
  int MultiByteToWideChar(UINT codePage, DWORD flags, LPCCH text, int length, LPWSTR wide,
                          int wideCapacity) {
    calls.push_back(codePage == CP_ACP && flags == 0 && wide == nullptr
                        ? "MultiByteToWideChar(ANSI, count)"
                        : "MultiByteToWideChar(?)");
    return ::MultiByteToWideChar(ansiCodePage, flags, text, length, wide, wideCapacity);
  }

  BOOL CreateProcessA(LPCSTR applicationName, LPSTR commandLine,
                      LPSECURITY_ATTRIBUTES processAttributes,
                      LPSECURITY_ATTRIBUTES threadAttributes, BOOL inheritHandles,
                      DWORD creationFlags, LPVOID environment, LPCSTR currentDirectory,
                      LPSTARTUPINFOA startupInfo, LPPROCESS_INFORMATION process) {
    calls.push_back("CreateProcessA");
    createProcess = {applicationName,  commandLine,      processAttributes,
                     threadAttributes, inheritHandles,   creationFlags,
                     environment,      currentDirectory, *startupInfo};
    if (createProcessFails) {
      lastError_ = createProcessError;
      return FALSE;
    }
    *process = {kProcess, kThread, 4242, 4343};
    return TRUE;
  }

  DWORD WaitForSingleObject(HANDLE handle, DWORD timeout) {
    calls.push_back("WaitForSingleObject(" + HandleName(handle) + ")");
    waitTimeout = timeout;
    if (waitError != ERROR_SUCCESS) lastError_ = waitError;
    return waitResult;
  }

  BOOL CloseHandle(HANDLE handle) {
    calls.push_back("CloseHandle(" + HandleName(handle) + ")");
    // The real call may overwrite the last error; the routine must have read it before.
    lastError_ = ERROR_SUCCESS;
    return TRUE;
  }

  DWORD GetLastError() {
    calls.push_back("GetLastError");
    return lastError_;
  }

 private:
  DWORD lastError_ = ERROR_SUCCESS;
};

}  // namespace launcher
