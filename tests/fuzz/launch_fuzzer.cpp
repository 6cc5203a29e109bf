// SPDX-FileCopyrightText: 2026 Launcher contributors
// SPDX-License-Identifier: MIT-0
// Runs the launcher's routine against a simulated system that the fuzzer's input
// describes (launch_case.h), and checks what the routine asked of it and returned.
// The simulated calls keep the real ones' contracts, and the sanitizers watch every
// byte the routine reads or writes; a broken property prints the case and aborts.
#include <windows.h>

#include <sanitizer/asan_interface.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "code_pages.h"
#include "launch.h"
#include "launch_case.h"

namespace launcher::fuzz {
namespace {

const HANDLE kProcess = reinterpret_cast<HANDLE>(0x1110);
const HANDLE kThread = reinterpret_cast<HANDLE>(0x2220);

struct HandleCall {
  enum Kind { kWait, kClose } kind;
  HANDLE handle;
  bool operator==(const HandleCall& other) const {
    return kind == other.kind && handle == other.handle;
  }
};

// What the routine did with the system.
struct Observations {
  bool nameGiven = false;
  std::string givenName;  // as written, without a terminator
  bool nameCutShort = false;
  bool startAsked = false;
  std::string commandLine;
  bool started = false;
  bool waitedToTheEnd = false;
  std::vector<HandleCall> handleCalls;
  // The error code of a failed call whose failure ends the routine.
  bool stoppedByFailure = false;
  DWORD stoppingError = ERROR_SUCCESS;
};

// A call made against its contract: what the real one would do is unknown.
void RequireContract(bool holds, const char* contract) {
  if (holds) return;
  std::fprintf(stderr, "\nThe launch routine broke a call's contract: %s\n", contract);
  std::abort();
}

class SimulatedSystem {
 public:
  explicit SimulatedSystem(const LaunchCase& launchCase) : case_(launchCase) {}
  ~SimulatedSystem() {
    if (poisoned_.size != 0) __asan_unpoison_memory_region(poisoned_.start, poisoned_.size);
  }

  const Observations& observations() const { return observed_; }

  DWORD GetModuleFileNameA(HMODULE module, LPSTR buffer, DWORD capacity) {
    RequireContract(module == nullptr && capacity != 0,
                    "GetModuleFileNameA is asked for the program's own file, into a buffer");
    const std::string& name = case_.moduleFileName;
    // No real name is empty; an empty one stands for a failed call.
    if (case_.Fails(kGetModuleFileNameFails) || name.empty()) return Stop(case_.error);

    size_t written = name.size();
    bool terminated = true;
    DWORD returned = static_cast<DWORD>(name.size());
    if (name.size() >= capacity) {
      returned = capacity;
      switch (case_.nameCut) {
        case NameCut::kReportedTerminated:
          written = capacity - 1;
          lastError_ = ERROR_INSUFFICIENT_BUFFER;
          break;
        case NameCut::kReportedUnterminated:
          written = capacity;
          terminated = false;
          lastError_ = ERROR_SUCCESS;
          break;
        case NameCut::kAtCharacterBoundary:
          written = WholeCharactersWithin(case_.codePage, Bytes(name), name.size(), capacity);
          if (written < capacity) {
            returned = static_cast<DWORD>(written);
          } else {
            terminated = false;
            lastError_ = ERROR_INSUFFICIENT_BUFFER;
          }
          break;
      }
    }
    std::memcpy(buffer, name.data(), written);
    if (terminated) buffer[written] = '\0';
    // The rest of the buffer holds nothing the routine may read.
    const size_t used = written + (terminated ? 1 : 0);
    poisoned_ = {buffer + used, capacity - used};
    __asan_poison_memory_region(poisoned_.start, poisoned_.size);

    observed_.nameGiven = true;
    observed_.givenName.assign(name.data(), written);
    observed_.nameCutShort = written < name.size();
    return returned;
  }

  BOOL IsDBCSLeadByte(BYTE byte) { return IsLeadByte(case_.codePage, byte); }

  int MultiByteToWideChar(UINT codePage, DWORD flags, LPCCH text, int length, LPWSTR wide,
                          int wideCapacity) {
    // Only counting, in the ANSI code page.
    RequireContract(codePage == CP_ACP && flags == 0 && wide == nullptr && wideCapacity == 0,
                    "MultiByteToWideChar only counts, in the ANSI code page");
    if (length == 0) return Fail(ERROR_INVALID_PARAMETER);
    if (case_.Fails(kMultiByteToWideCharFails)) return Fail(case_.error);
    // -1: the text is terminated, and the terminator counts.
    const size_t bytes = length < 0 ? std::strlen(text) + 1 : static_cast<size_t>(length);
    return Utf16Length(case_.codePage, reinterpret_cast<const uint8_t*>(text), bytes);
  }

  BOOL CreateProcessA(LPCSTR, LPSTR commandLine, LPSECURITY_ATTRIBUTES, LPSECURITY_ATTRIBUTES, BOOL,
                      DWORD, LPVOID, LPCSTR, LPSTARTUPINFOA, LPPROCESS_INFORMATION process) {
    RequireContract(!observed_.startAsked, "CreateProcessA is called once");
    observed_.startAsked = true;
    observed_.commandLine = commandLine;
    if (case_.Fails(kCreateProcessFails)) return Stop(case_.error);
    *process = {kProcess, kThread, 4242, 4343};
    observed_.started = true;
    return TRUE;
  }

  DWORD WaitForSingleObject(HANDLE handle, DWORD milliseconds) {
    observed_.handleCalls.push_back({HandleCall::kWait, handle});
    if (case_.Fails(kWaitFails)) {
      Stop(case_.error);
      return WAIT_FAILED;
    }
    observed_.waitedToTheEnd = handle == kProcess && milliseconds == INFINITE && !Closed(handle);
    return WAIT_OBJECT_0;
  }

  BOOL CloseHandle(HANDLE handle) {
    observed_.handleCalls.push_back({HandleCall::kClose, handle});
    // The call may change the last error, whether it fails or not.
    if (case_.Fails(kCloseHandleFails)) return Fail(ERROR_INVALID_HANDLE);
    lastError_ = ERROR_SUCCESS;
    return TRUE;
  }

  DWORD GetLastError() { return lastError_; }

 private:
  static const uint8_t* Bytes(const std::string& text) {
    return reinterpret_cast<const uint8_t*>(text.data());
  }

  int Fail(DWORD error) {
    lastError_ = error;
    return 0;
  }

  // A failure that ends the routine, whose error code becomes its status.
  int Stop(DWORD error) {
    observed_.stoppedByFailure = true;
    observed_.stoppingError = error;
    return Fail(error);
  }

  bool Closed(HANDLE handle) const {
    for (const HandleCall& call : observed_.handleCalls) {
      if (call.kind == HandleCall::kClose && call.handle == handle) return true;
    }
    return false;
  }

  const LaunchCase& case_;
  Observations observed_;
  DWORD lastError_ = ERROR_SUCCESS;
  struct {
    char* start;
    size_t size;
  } poisoned_ = {};
};

// The batch path may take MAX_PATH - 1 UTF-16 units, and "\Start.bat" takes 10.
constexpr int kLongestPath = MAX_PATH - 1;
const std::string kBatchFileSuffix = "\\Start.bat";

struct Run {
  const LaunchCase& launchCase;
  const Observations& observed;
  DWORD status;
};

void Require(bool holds, const char* property, const Run& run) {
  if (holds) return;
  std::fprintf(stderr, "\nThe launch routine broke a property: %s\n", property);
  run.launchCase.Print(stderr);
  std::fprintf(stderr, "  status %lu; ", static_cast<unsigned long>(run.status));
  if (run.observed.startAsked) {
    std::fprintf(stderr, "started ");
    PrintLiteral(stderr, run.observed.commandLine);
  } else {
    std::fprintf(stderr, "started nothing");
  }
  std::fprintf(stderr, "; handle calls:");
  for (const HandleCall& call : run.observed.handleCalls) {
    std::fprintf(stderr, " %s(%s)", call.kind == HandleCall::kWait ? "wait" : "close",
                 call.handle == kProcess  ? "process"
                 : call.handle == kThread ? "thread"
                                          : "unknown handle");
  }
  std::fprintf(stderr, "\n");
  std::abort();
}

// What the routine must make of the name it was given, worked out by characters: the
// command line to start, or each reason to start nothing.
struct Verdict {
  std::string commandLine;
  // The routine cannot tell a name that Wine cut without a word from a whole one, so
  // it takes none longer than the longest name within the path limit.
  bool nameTooLong = false;
  bool batchPathTooLong = false;
  // An empty folder would name the current drive's root; a quote would end the quoting.
  bool badPath = false;
  // Only the system can count the folder's UTF-16 units.
  bool uncounted = false;
};

Verdict Judge(const LaunchCase& launchCase, const Observations& observed) {
  const CodePage codePage = launchCase.codePage;
  const std::string& name = observed.givenName;
  const auto* bytes = reinterpret_cast<const uint8_t*>(name.data());
  const std::string folder = name.substr(0, BytesBeforeLastBackslash(codePage, bytes, name.size()));
  const int batchPathUnits =
      Utf16Length(codePage, reinterpret_cast<const uint8_t*>(folder.data()), folder.size()) +
      static_cast<int>(kBatchFileSuffix.size());

  Verdict verdict;
  verdict.nameTooLong = observed.nameCutShort || name.size() > kPathMaxBytes;
  verdict.batchPathTooLong = batchPathUnits > kLongestPath;
  verdict.badPath = folder.empty() || folder.find('"') != std::string::npos;
  verdict.uncounted = launchCase.Fails(kMultiByteToWideCharFails);
  if (!verdict.nameTooLong && !verdict.batchPathTooLong && !verdict.badPath && !verdict.uncounted) {
    verdict.commandLine = "\"" + folder + kBatchFileSuffix + "\"";
  }
  return verdict;
}

void CheckRun(const Run& run) {
  const Observations& observed = run.observed;

  Require(!(observed.nameCutShort && observed.startAsked),
          "nothing is started for a name that was cut short", run);
  Require(observed.nameGiven || !observed.startAsked,
          "nothing is started without a module file name", run);

  if (observed.nameGiven) {
    const Verdict verdict = Judge(run.launchCase, observed);
    if (observed.startAsked) {
      Require(!verdict.nameTooLong,
              "nothing is started for a name longer than any within the path limit", run);
      Require(!verdict.batchPathTooLong,
              "what is started fits the path limit, counted in UTF-16 units", run);
      Require(!verdict.badPath, "what is started has a folder, with no quote in it", run);
      Require(!verdict.uncounted, "nothing is started without the folder's count", run);
      Require(observed.commandLine == verdict.commandLine,
              "the command line is the module's folder's Start.bat in quotes", run);
    } else {
      Require(verdict.commandLine.empty(), "a whole name in a usable folder is started", run);
      const bool tooLong = verdict.nameTooLong || verdict.batchPathTooLong;
      Require((tooLong && run.status == ERROR_INSUFFICIENT_BUFFER) ||
                  (verdict.badPath && run.status == ERROR_BAD_PATHNAME) ||
                  (verdict.uncounted && run.status != ERROR_SUCCESS),
              "a refused name ends with the reason", run);
    }
  }

  if (observed.started) {
    const std::vector<HandleCall> waitThenClose = {{HandleCall::kWait, kProcess},
                                                   {HandleCall::kClose, kThread},
                                                   {HandleCall::kClose, kProcess}};
    Require(observed.handleCalls == waitThenClose,
            "the start's process is waited for, then each handle closed once, thread first", run);
  } else {
    Require(observed.handleCalls.empty(), "no handle is used when nothing was started", run);
  }

  Require((run.status == ERROR_SUCCESS) == (observed.started && observed.waitedToTheEnd),
          "the status is ERROR_SUCCESS exactly when the batch was started and waited for", run);
  if (observed.stoppedByFailure) {
    Require(run.status != ERROR_SUCCESS &&
                (observed.stoppingError == ERROR_SUCCESS || run.status == observed.stoppingError),
            "a failed call's error code is the status", run);
  }
}

}  // namespace
}  // namespace launcher::fuzz

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace launcher::fuzz;
  const LaunchCase launchCase = LaunchCase::Decode(data, size);
  SimulatedSystem system(launchCase);
  const DWORD status = launcher::RunLauncher(system);
  CheckRun({launchCase, system.observations(), status});
  return 0;
}
