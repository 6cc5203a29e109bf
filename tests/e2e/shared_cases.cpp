// SPDX-FileCopyrightText: 2026 Launcher contributors
// SPDX-License-Identifier: MIT-0
#include "shared_cases.h"

#include <sstream>

namespace e2e {

namespace {

std::string Trim(const std::string& text) {
  const size_t begin = text.find_first_not_of(' ');
  if (begin == std::string::npos) return "";
  return text.substr(begin, text.find_last_not_of(' ') - begin + 1);
}

// "WORD REST": the word, and what follows its blank.
void SplitWord(const std::string& line, std::string& word, std::string& rest) {
  const size_t blank = line.find(' ');
  word = line.substr(0, blank);
  rest = blank == std::string::npos ? "" : line.substr(blank + 1);
}

struct Folder {
  std::string name, path, decoy;
};

}  // namespace

bool ParseSharedCases(const std::string& text, std::vector<SharedCase>& cases, std::string& error) {
  std::vector<SharedCase> parsed;
  std::vector<Folder> folders;
  bool inCase = false;
  std::istringstream lines(text);
  std::string line;
  for (int number = 1; std::getline(lines, line); ++number) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (line.empty()) {
      inCase = false;
      continue;
    }
    if (line[0] == '#') continue;
    std::string directive, rest;
    SplitWord(line, directive, rest);
    const auto fail = [&](const char* why) {
      error = "cases line " + std::to_string(number) + ": " + why + ": " + line;
      return false;
    };
    if (directive == "folders") {
      const size_t first = rest.find('|'), second = rest.find('|', first + 1);
      if (second == std::string::npos) return fail("expected NAME | PATH | DECOY");
      folders.push_back({Trim(rest.substr(0, first)),
                         Trim(rest.substr(first + 1, second - first - 1)),
                         Trim(rest.substr(second + 1))});
      continue;
    }
    if (directive == "case") {
      const size_t dot = rest.find('.');
      if (dot == std::string::npos) return fail("expected SUITE.NAME");
      parsed.emplace_back();
      parsed.back().suite = rest.substr(0, dot);
      parsed.back().name = rest.substr(dot + 1);
      inCase = true;
      continue;
    }
    if (!inCase) return fail("outside a case");
    SharedCase& c = parsed.back();
    if (directive == "folder") {
      c.folder = rest;
    } else if (directive == "batch") {
      c.batch.push_back(rest);
    } else if (directive == "arguments") {
      c.arguments = rest;
    } else if (directive == "directory") {
      if (rest == "launcher") {
        c.directory = SharedCase::Directory::kLauncher;
      } else if (rest == "workspace") {
        c.directory = SharedCase::Directory::kWorkspace;
      } else if (rest == "elsewhere") {
        c.directory = SharedCase::Directory::kElsewhere;
      } else {
        return fail("unknown directory");
      }
    } else if (directive == "hold") {
      c.hold = true;
    } else if (directive == "status") {
      c.status = std::stoul(rest);
    } else if (directive == "file" || directive == "file-any-case" || directive == "contains") {
      using Kind = SharedCase::Expectation::Kind;
      const Kind kind = directive == "file"       ? Kind::kFile
                        : directive == "contains" ? Kind::kContains
                                                  : Kind::kFileAnyCase;
      std::string file, expected;
      SplitWord(rest, file, expected);
      c.expectations.push_back({kind, file, expected});
    } else {
      return fail("unknown directive");
    }
  }

  cases.clear();
  for (const SharedCase& c : parsed) {
    if (c.folder != "each") {
      cases.push_back(c);
      continue;
    }
    for (const Folder& folder : folders) {
      cases.push_back(c);
      cases.back().name += "/" + folder.name;
      cases.back().folder = folder.path;
      cases.back().decoy = folder.decoy;
    }
  }
  return true;
}

}  // namespace e2e
