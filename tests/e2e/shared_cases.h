// SPDX-FileCopyrightText: 2026 Launcher contributors
// SPDX-License-Identifier: MIT-0
// The end-to-end cases in cases.txt, which the suite and run_cases.sh both run.
#pragma once

#include <string>
#include <vector>

namespace e2e {

struct SharedCase {
  enum class Directory { kLauncher, kWorkspace, kElsewhere };
  struct Expectation {
    enum class Kind { kFile, kFileAnyCase, kContains };
    Kind kind;
    std::string file;
    std::string text;  // with {placeholders}
  };

  std::string suite;
  std::string name;
  std::string folder = "tool";  // UTF-8, relative to the test's folder
  std::string decoy;            // none when empty
  std::vector<std::string> batch;
  std::string arguments;
  Directory directory = Directory::kLauncher;
  bool hold = false;
  unsigned long status = 0;
  std::vector<Expectation> expectations;
};

// The cases of cases.txt, a case in every folder of its table once for each folder.
// False, with the reason in `error`, where the text does not read as cases.
bool ParseSharedCases(const std::string& text, std::vector<SharedCase>& cases, std::string& error);

// The cases.txt that the suite was built with.
extern const char kSharedCasesText[];

}  // namespace e2e
