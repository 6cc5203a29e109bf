// SPDX-FileCopyrightText: 2026 Launcher contributors
// SPDX-License-Identifier: MIT-0
// What the module-file-name cases are made of, shared by the unit tests' table and the
// fuzz target's seeds, which hold the same cases.
#pragma once

#include <windows.h>

#include <string>

namespace launcher {

inline std::string Repeat(const std::string& text, size_t times) {
  std::string repeated;
  while (times-- > 0) repeated += text;
  return repeated;
}

inline const std::string kKanji = "\xE5\xAD\x97";       // 字: one character, three bytes
inline const std::string kRocket = "\xF0\x9F\x9A\x80";  // 🚀: two characters, four bytes
// The batch path may be MAX_PATH - 1 characters long; "\Start.bat" takes 10 of them.
constexpr DWORD kLongestFolder = MAX_PATH - 1 - 10;

}  // namespace launcher
