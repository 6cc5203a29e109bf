// SPDX-FileCopyrightText: 2026 Launcher contributors
// SPDX-License-Identifier: MIT-0
// Drives the launcher's routine through the recording fake of the system.
#include "launch.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "fake_system.h"

namespace launcher {
namespace {

// The calls vector must match exactly, so the success path may not ask for the last error, and it
// must close the thread handle before the process handle.
TEST(LaunchTest, StartsTheBatchWithTheExactRequestWaitsAndClosesThreadThenProcess) {
  FakeSystem system;
  EXPECT_EQ(RunLauncher(system), static_cast<DWORD>(ERROR_SUCCESS));

  EXPECT_EQ(system.calls, (std::vector<std::string>{
                              "GetModuleFileNameA(program)",
                              "MultiByteToWideChar(ANSI, count)",
                              "CreateProcessA",
                              "WaitForSingleObject(process)",
                              "CloseHandle(thread)",
                              "CloseHandle(process)",
                          }));
  // Room for MAX_PATH - 1 characters of three bytes each, one more character and the
  // terminator.
  EXPECT_EQ(system.moduleFileNameCapacity, 3u * (MAX_PATH - 1) + 4 + 1);
  // INFINITE: the launcher waits until the batch ends, with no time limit.
  EXPECT_EQ(system.waitTimeout, INFINITE);

  // The fake records the arguments CreateProcessA received; a null application name makes the
  // system take the program from the quoted command line.
  const auto& request = system.createProcess;
  EXPECT_EQ(request.applicationName, nullptr);
  EXPECT_EQ(request.commandLine, "\"C:\\Tools\\Start.bat\"");
  EXPECT_EQ(request.processAttributes, nullptr);
  EXPECT_EQ(request.threadAttributes, nullptr);
  EXPECT_EQ(request.inheritHandles, FALSE);
  EXPECT_EQ(request.creationFlags, 0u);
  EXPECT_EQ(request.environment, nullptr);
  EXPECT_EQ(request.currentDirectory, nullptr);

  // memset also zeroes any padding, so the memcmp compares the whole structure byte for byte, and
  // any further field the routine sets fails the test.
  STARTUPINFOA expected;
  std::memset(&expected, 0, sizeof expected);
  expected.cb = sizeof expected;
  expected.dwFlags = STARTF_USESHOWWINDOW;
  expected.wShowWindow = SW_SHOWNORMAL;
  EXPECT_EQ(std::memcmp(&request.startupInfo, &expected, sizeof expected), 0)
      << "cb=" << request.startupInfo.cb << " flags=" << request.startupInfo.dwFlags
      << " show=" << request.startupInfo.wShowWindow;
}

// "C:\Tools" plus '\' is 9 bytes and the 768 'x' make 777, three bytes for each of MAX_PATH - 1
// characters. One byte more is refused straight after GetModuleFileNameA, before any character
// counting, although 778 bytes still fit the 782-byte buffer.
TEST(LaunchTest, TakesModuleFileNamesUpToThreeBytesForEachCharacterOfThePathLimit) {
  const std::string folder = "C:\\Tools";
  const std::string longest = folder + "\\" + std::string(3 * (MAX_PATH - 1) - 9, 'x');
  FakeSystem system;
  system.moduleFileName = longest;
  EXPECT_EQ(RunLauncher(system), static_cast<DWORD>(ERROR_SUCCESS));
  EXPECT_EQ(system.createProcess.commandLine, "\"C:\\Tools\\Start.bat\"");

  FakeSystem longer;
  longer.moduleFileName = longest + "x";
  EXPECT_EQ(RunLauncher(longer), static_cast<DWORD>(ERROR_INSUFFICIENT_BUFFER));
  EXPECT_EQ(longer.calls, std::vector<std::string>{"GetModuleFileNameA(program)"});
}

// arrange sets the fake's answers before the run, status is the expected return value, and calls
// is the exact list of calls the fake must record.
struct FailureCase {
  const char* what;
  void (*arrange)(FakeSystem&);
  DWORD status;
  std::vector<std::string> calls;

  friend void PrintTo(const FailureCase& c, std::ostream* out) { *out << c.what; }
};

class LaunchFailureTest : public testing::TestWithParam<FailureCase> {};

// Checking the calls as well as the result catches a failure path that closes handles it never
// received or that skips reading the error it returns.
TEST_P(LaunchFailureTest, EndsWithTheReasonAndReleasesOnlyWhatItGot) {
  FakeSystem system;
  GetParam().arrange(system);
  EXPECT_EQ(RunLauncher(system), GetParam().status);
  EXPECT_EQ(system.calls, GetParam().calls);
}

// After a failed start the routine reads the error at once and closes nothing, as no handles came
// back. When the fake leaves error 0, the expected status is ERROR_GEN_FAILURE rather than 0.
const std::vector<std::string> kFailedStart = {"GetModuleFileNameA(program)",
                                               "MultiByteToWideChar(ANSI, count)", "CreateProcessA",
                                               "GetLastError"};
// Name-length refusals end after the first call, with no GetLastError call, even where the fake
// has set ERROR_INSUFFICIENT_BUFFER.
const std::vector<std::string> kNothingStarted = {"GetModuleFileNameA(program)"};

INSTANTIATE_TEST_SUITE_P(
    Failures, LaunchFailureTest,
    testing::Values(FailureCase{"batch_missing",
                                [](FakeSystem& s) {
                                  s.createProcessFails = true;
                                  s.createProcessError = ERROR_FILE_NOT_FOUND;
                                },
                                ERROR_FILE_NOT_FOUND, kFailedStart},
                    FailureCase{"start_refused",
                                [](FakeSystem& s) {
                                  s.createProcessFails = true;
                                  s.createProcessError = ERROR_ACCESS_DENIED;
                                },
                                ERROR_ACCESS_DENIED, kFailedStart},
                    FailureCase{
                        "module_name_unavailable",
                        [](FakeSystem& s) { s.moduleFileNameError = ERROR_NOT_ENOUGH_MEMORY; },
                        ERROR_NOT_ENOUGH_MEMORY,
                        {"GetModuleFileNameA(program)", "GetLastError"}},
                    FailureCase{"module_name_exactly_fills_the_buffer",
                                [](FakeSystem& s) {
                                  // 3 + 779 = 782 bytes, the buffer's full capacity: the fake
                                  // copies all 782 bytes without a terminator and reports the cut.
                                  s.moduleFileName =
                                      "C:\\" + std::string(3 * (MAX_PATH - 1) + 4 + 1 - 3, 'x');
                                },
                                ERROR_INSUFFICIENT_BUFFER, kNothingStarted},
                    // Cut after 781 bytes without a word, the name ends inside the second folder;
                    // the first, 203 characters long, holds a Start.bat that must not run.
                    FailureCase{"module_name_cut_short_unreported",
                                [](FakeSystem& s) {
                                  // With the cut unreported, the fake stops at 781 bytes; byte 781
                                  // lies 177 bytes into the second folder, a lead byte, so the
                                  // returned name ends after 59 whole characters, with a
                                  // terminator and no error.
                                  s.reportsCutName = false;
                                  // 300 three-byte characters, 900 bytes; the first 600 bytes are
                                  // the first folder's 200 characters, and the remaining 300 bytes
                                  // are the second folder's 100.
                                  std::string kanji(3 * 300, ' ');
                                  for (size_t i = 0; i < kanji.size(); i += 3)
                                    kanji.replace(i, 3, "\xE5\xAD\x97");
                                  s.moduleFileName = "C:\\" + kanji.substr(0, 600) + "\\" +
                                                     kanji.substr(600) + "\\go.exe";
                                },
                                ERROR_INSUFFICIENT_BUFFER, kNothingStarted},
                    // Cut short, "C:\deep\...\Start.bat" would name a parent folder's batch.
                    FailureCase{"module_name_longer_than_the_buffer",
                                [](FakeSystem& s) {
                                  // 143 copies of the 7-byte "C:\deep" make 1001 bytes, and
                                  // "\launcher.exe" brings the name to 1014 bytes, far past the
                                  // 782 bytes the fake copies before it reports the cut.
                                  s.moduleFileName.clear();
                                  while (s.moduleFileName.size() < 1000)
                                    s.moduleFileName += "C:\\deep";
                                  s.moduleFileName += "\\launcher.exe";
                                },
                                ERROR_INSUFFICIENT_BUFFER, kNothingStarted},
                    FailureCase{"start_failed_without_an_error_code",
                                [](FakeSystem& s) { s.createProcessFails = true; },
                                ERROR_GEN_FAILURE, kFailedStart},
                    FailureCase{"wait_failed",
                                [](FakeSystem& s) {
                                  // The error must be read before either CloseHandle, because the
                                  // fake's CloseHandle resets the last error to success; both
                                  // handles are still closed after the failed wait.
                                  s.waitResult = WAIT_FAILED;
                                  s.waitError = ERROR_INVALID_HANDLE;
                                },
                                ERROR_INVALID_HANDLE,
                                {"GetModuleFileNameA(program)", "MultiByteToWideChar(ANSI, count)",
                                 "CreateProcessA", "WaitForSingleObject(process)", "GetLastError",
                                 "CloseHandle(thread)", "CloseHandle(process)"}}),
    [](const testing::TestParamInfo<FailureCase>& info) { return std::string(info.param.what); });

}  // namespace
}  // namespace launcher
