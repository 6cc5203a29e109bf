// SPDX-FileCopyrightText: 2026 Launcher contributors
// SPDX-License-Identifier: MIT-0
// Times the start-up cost of the launcher against what a double-click on Start.bat does,
// and parts the system's own work of starting a batch file from the launcher's. Each
// round starts, one after the other and each to its end:
//   a) the launcher, detached as Explorer starts it, beside an empty Start.bat;
//   b) the command interpreter on the same Start.bat, in a new console window;
//   c) an empty program that only ends;
//   d) the same Start.bat, started from this program by the launcher's own routine: the
//      launcher's request to the system, without the launcher's process.
// Usage: startup LAUNCHER_FOLDER EMPTY_PROGRAM ROUNDS
// Prints, for each case X: X_ms=… (median) and X_trimmed_ms=… (trimmed mean); then ratio=…
// ratio_p25=… ratio_p75=… ratio_min=… ratio_max=… rounds=…, the ratio being a/b of each
// round.
#include <windows.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <numeric>
#include <string>
#include <utility>
#include <vector>

#include "launch.h"
#include "windows_system.h"

namespace {

double Seconds() {
  LARGE_INTEGER frequency, now;
  QueryPerformanceFrequency(&frequency);
  QueryPerformanceCounter(&now);
  return static_cast<double>(now.QuadPart) / static_cast<double>(frequency.QuadPart);
}

std::string Quoted(const std::string& path) { return "\"" + path + "\""; }

// Starts a process and waits for it; true if it ran and ended with status 0.
bool RunToCleanEnd(const std::string& application, std::string commandLine, DWORD flags) {
  STARTUPINFOA startup = {};
  startup.cb = sizeof startup;
  PROCESS_INFORMATION process = {};
  if (!CreateProcessA(application.empty() ? nullptr : application.c_str(), commandLine.data(),
                      nullptr, nullptr, FALSE, flags, nullptr, nullptr, &startup, &process)) {
    return false;
  }
  WaitForSingleObject(process.hProcess, INFINITE);
  DWORD code = 1;
  GetExitCodeProcess(process.hProcess, &code);
  CloseHandle(process.hThread);
  CloseHandle(process.hProcess);
  return code == 0;
}

// The system as the launcher sees it from LAUNCHER_FOLDER\launcher.exe, so that the
// launcher's routine, run in this process, makes the launcher's request for that folder's
// Start.bat. The launcher has no console, so the system gives its console child a new
// one; this program may have a console, so the child asks for a new one outright.
class LauncherInFolder : public launcher::WindowsSystem {
 public:
  explicit LauncherInFolder(std::string moduleFileName)
      : moduleFileName_(std::move(moduleFileName)) {}

  DWORD GetModuleFileNameA(HMODULE, LPSTR name, DWORD capacity) {
    const auto length = std::min(static_cast<DWORD>(moduleFileName_.size()), capacity - 1);
    std::copy_n(moduleFileName_.data(), length, name);
    name[length] = '\0';
    return length;
  }

  BOOL CreateProcessA(LPCSTR applicationName, LPSTR commandLine,
                      LPSECURITY_ATTRIBUTES processAttributes,
                      LPSECURITY_ATTRIBUTES threadAttributes, BOOL inheritHandles,
                      DWORD creationFlags, LPVOID environment, LPCSTR currentDirectory,
                      LPSTARTUPINFOA startupInfo, LPPROCESS_INFORMATION process) {
    return WindowsSystem::CreateProcessA(
        applicationName, commandLine, processAttributes, threadAttributes, inheritHandles,
        creationFlags | CREATE_NEW_CONSOLE, environment, currentDirectory, startupInfo, process);
  }

 private:
  std::string moduleFileName_;
};

double Quantile(std::vector<double> values, double q) {
  std::sort(values.begin(), values.end());
  const double position = q * static_cast<double>(values.size() - 1);
  const auto below = static_cast<size_t>(position);
  const size_t above = std::min(below + 1, values.size() - 1);
  return values[below] + (values[above] - values[below]) * (position - static_cast<double>(below));
}

// The share of rounds, at each end, that the trimmed mean leaves out. Of the estimators
// tried (median, lower quartile, 10th percentile, trimmed means of 10 to 25%), a 10%
// trimmed mean moved least, within a run and from run to run (docs/benchmarks.md).
constexpr double kTrimmedShare = 0.1;

// The mean of the values left once the lowest and highest kTrimmedShare of them are
// dropped: Wine's occasional start that takes several times the usual does not move it,
// and it averages more rounds than any one quantile reads.
double TrimmedMean(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  const auto dropped = static_cast<size_t>(kTrimmedShare * static_cast<double>(values.size()));
  const auto kept = values.size() - 2 * dropped;
  return std::accumulate(values.begin() + dropped, values.end() - dropped, 0.0) /
         static_cast<double>(kept);
}

struct TimedCase {
  const char* name;
  std::function<bool()> runToCleanEnd;
  std::vector<double> milliseconds;
};

}  // namespace

int main(int argc, char** argv) {
  if (argc != 4) {
    std::fprintf(stderr, "usage: startup LAUNCHER_FOLDER EMPTY_PROGRAM ROUNDS\n");
    return 2;
  }
  const std::string folder = argv[1];
  const std::string launcherProgram = folder + "\\launcher.exe";
  const std::string batch = folder + "\\Start.bat";
  const std::string empty = argv[2];
  const int rounds = std::atoi(argv[3]);
  if (rounds < 1) {
    std::fprintf(stderr, "ROUNDS must be a whole number of at least 1\n");
    return 2;
  }

  LauncherInFolder launcherInFolder(launcherProgram);
  TimedCase cases[] = {
      {"a",
       [&] { return RunToCleanEnd(launcherProgram, Quoted(launcherProgram), DETACHED_PROCESS); }},
      {"b",
       [&] {
         return RunToCleanEnd("", "cmd.exe /c \"" + Quoted(batch) + "\"", CREATE_NEW_CONSOLE);
       }},
      {"c", [&] { return RunToCleanEnd(empty, Quoted(empty), 0); }},
      {"d", [&] { return launcher::RunLauncher(launcherInFolder) == ERROR_SUCCESS; }},
  };
  TimedCase& launched = cases[0];
  TimedCase& direct = cases[1];

  std::vector<double> ratios;
  // Round -1 warms Wine's caches and is not counted.
  for (int round = -1; round < rounds; ++round) {
    for (TimedCase& timed : cases) {
      const double start = Seconds();
      if (!timed.runToCleanEnd()) {
        std::fprintf(stderr, "round %d: case %s did not run to a clean end\n", round, timed.name);
        return 1;
      }
      if (round >= 0) timed.milliseconds.push_back((Seconds() - start) * 1000);
    }
    if (round >= 0) ratios.push_back(launched.milliseconds.back() / direct.milliseconds.back());
  }

  for (const TimedCase& timed : cases) {
    std::printf("%s_ms=%.1f %s_trimmed_ms=%.1f ", timed.name, Quantile(timed.milliseconds, 0.5),
                timed.name, TrimmedMean(timed.milliseconds));
  }
  std::printf("ratio=%.3f ratio_p25=%.3f ratio_p75=%.3f ratio_min=%.3f ratio_max=%.3f rounds=%d\n",
              Quantile(ratios, 0.5), Quantile(ratios, 0.25), Quantile(ratios, 0.75),
              Quantile(ratios, 0), Quantile(ratios, 1), rounds);
  return 0;
}
