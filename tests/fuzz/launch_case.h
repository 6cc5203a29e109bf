// SPDX-FileCopyrightText: 2026 Launcher contributors
// SPDX-License-Identifier: MIT-0
// One run of the launch routine as the fuzz target reads it from its input, and as the
// seed corpus writes it. The input's bytes:
//   0   the ANSI code page: CodePage, modulo kCodePageCount
//   1   how GetModuleFileNameA tells of a cut name: NameCut, modulo kNameCutCount
//   2   which calls fail: a FailingCall mask
//   3   the error code a failing call leaves (0: none)
//   4-  the module file name, up to the first NUL
// Missing header bytes read as 0.
#pragma once

#include <cctype>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <iterator>
#include <string>

#include "code_pages.h"

namespace launcher::fuzz {

// What GetModuleFileNameA does with a name that does not fit its buffer.
enum class NameCut : uint8_t {
  // Windows Vista and later: the first capacity - 1 bytes and a terminator; returns
  // the capacity, last error ERROR_INSUFFICIENT_BUFFER.
  kReportedTerminated,
  // Windows XP: the first capacity bytes, no terminator; returns the capacity, last
  // error ERROR_SUCCESS.
  kReportedUnterminated,
  // Wine: the whole characters that fit in the capacity. Short of it, they are
  // terminated and their length returned, with no word of the cut; filling it exactly,
  // they are left unterminated and the capacity returned, with ERROR_INSUFFICIENT_BUFFER.
  kAtCharacterBoundary,
};
constexpr int kNameCutCount = 3;

enum FailingCall : uint8_t {
  kGetModuleFileNameFails = 1 << 0,
  kMultiByteToWideCharFails = 1 << 1,
  kCreateProcessFails = 1 << 2,
  kWaitFails = 1 << 3,
  kCloseHandleFails = 1 << 4,
};
// The calls in the mask's bit order.
constexpr const char* kFailingCallNames[] = {"GetModuleFileNameA", "MultiByteToWideChar",
                                             "CreateProcessA", "WaitForSingleObject",
                                             "CloseHandle"};

// Text as a C++ string literal.
inline void PrintLiteral(FILE* out, const std::string& text) {
  std::fputc('"', out);
  bool afterHexEscape = false;
  for (const char ch : text) {
    const auto byte = static_cast<uint8_t>(ch);
    // A hex escape would take a hex digit after it in: the literal is split there.
    if (afterHexEscape && std::isxdigit(byte)) std::fprintf(out, "\" \"");
    afterHexEscape = false;
    if (byte == '\\' || byte == '"') {
      std::fprintf(out, "\\%c", byte);
    } else if (byte >= 0x20 && byte < 0x7F) {
      std::fputc(byte, out);
    } else {
      std::fprintf(out, "\\x%02X", byte);
      afterHexEscape = true;
    }
  }
  std::fputc('"', out);
}

struct LaunchCase {
  CodePage codePage = CodePage::kUtf8;
  NameCut nameCut = NameCut::kReportedTerminated;
  uint8_t failingCalls = 0;
  uint8_t error = 0;
  std::string moduleFileName;

  static constexpr size_t kHeaderBytes = 4;

  static LaunchCase Decode(const uint8_t* data, size_t size) {
    uint8_t header[kHeaderBytes] = {};
    for (size_t i = 0; i < kHeaderBytes && i < size; ++i) header[i] = data[i];
    LaunchCase decoded;
    decoded.codePage = static_cast<CodePage>(header[0] % kCodePageCount);
    decoded.nameCut = static_cast<NameCut>(header[1] % kNameCutCount);
    decoded.failingCalls = header[2];
    decoded.error = header[3];
    if (size > kHeaderBytes) {
      const char* name = reinterpret_cast<const char*>(data + kHeaderBytes);
      size_t length = 0;
      while (length < size - kHeaderBytes && name[length] != '\0') ++length;
      decoded.moduleFileName.assign(name, length);
    }
    return decoded;
  }

  std::string Encode() const {
    std::string encoded = {static_cast<char>(codePage), static_cast<char>(nameCut),
                           static_cast<char>(failingCalls), static_cast<char>(error)};
    return encoded + moduleFileName;
  }

  bool Fails(FailingCall call) const { return (failingCalls & call) != 0; }

  // The case in the terms of the unit tests' tables, the name as a C++ string literal.
  void Print(FILE* out) const {
    static const char* const kCodePages[] = {"CP_UTF8", "932 (Shift-JIS)", "1252"};
    static const char* const kNameCuts[] = {"reported, terminated (Windows)",
                                            "reported, unterminated (Windows XP)",
                                            "at a character boundary (Wine)"};
    std::fprintf(out, "  code page %s; a cut name is %s\n", kCodePages[int(codePage)],
                 kNameCuts[int(nameCut)]);
    std::fprintf(out, "  failing calls:");
    bool anyFails = false;
    for (size_t call = 0; call < std::size(kFailingCallNames); ++call) {
      if (failingCalls & (1 << call)) std::fprintf(out, " %s", kFailingCallNames[call]);
      anyFails |= (failingCalls & (1 << call)) != 0;
    }
    std::fprintf(out, "%s, leaving error %d\n", anyFails ? "" : " none", error);
    std::fprintf(out, "  module file name, %zu bytes: ", moduleFileName.size());
    PrintLiteral(out, moduleFileName);
    std::fprintf(out, "\n");
  }
};

}  // namespace launcher::fuzz
