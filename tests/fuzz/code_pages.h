// SPDX-FileCopyrightText: 2026 Launcher contributors
// SPDX-License-Identifier: MIT-0
// What the fuzz target's simulated system knows of the ANSI code pages it can run in:
// which bytes open a double-byte character (IsDBCSLeadByte), how bytes group into
// characters, and how many UTF-16 units each character becomes (MultiByteToWideChar).
#pragma once

#include <cstddef>
#include <cstdint>

namespace launcher::fuzz {

enum class CodePage : uint8_t { kUtf8, kShiftJis, kWestern };
constexpr int kCodePageCount = 3;

// UTF-8 is no double-byte code page: IsDBCSLeadByte is false for every byte. Code page
// 932 opens a two-byte character with 0x81-0x9F or 0xE0-0xFC; its second byte may be
// '\' (0x5C). Code page 1252 has one byte for each character.
inline bool IsLeadByte(CodePage codePage, uint8_t byte) {
  return codePage == CodePage::kShiftJis &&
         ((byte >= 0x81 && byte <= 0x9F) || (byte >= 0xE0 && byte <= 0xFC));
}

struct Character {
  size_t bytes;
  int utf16Units;
};

// A byte that starts no well-formed sequence becomes U+FFFD on its own: one unit.
constexpr Character kInvalidUtf8Byte = {1, 1};

// Well-formed UTF-8 as Unicode defines it: no overlong forms, no surrogates, nothing
// past U+10FFFF. Four bytes are a character beyond the BMP: a surrogate pair.
inline Character NextUtf8Character(const uint8_t* text, size_t length) {
  const uint8_t first = text[0];
  if (first < 0x80) return {1, 1};
  size_t bytes = 0;
  uint8_t secondLow = 0x80;
  uint8_t secondHigh = 0xBF;
  if (first >= 0xC2 && first <= 0xDF) {
    bytes = 2;
  } else if (first >= 0xE0 && first <= 0xEF) {
    bytes = 3;
    if (first == 0xE0) secondLow = 0xA0;   // overlong below U+0800
    if (first == 0xED) secondHigh = 0x9F;  // surrogates U+D800-U+DFFF
  } else if (first >= 0xF0 && first <= 0xF4) {
    bytes = 4;
    if (first == 0xF0) secondLow = 0x90;   // overlong below U+10000
    if (first == 0xF4) secondHigh = 0x8F;  // past U+10FFFF
  } else {
    return kInvalidUtf8Byte;
  }
  if (length < bytes || text[1] < secondLow || text[1] > secondHigh) return kInvalidUtf8Byte;
  for (size_t i = 2; i < bytes; ++i) {
    if ((text[i] & 0xC0) != 0x80) return kInvalidUtf8Byte;
  }
  return {bytes, bytes == 4 ? 2 : 1};
}

// The character that text (length > 0) starts with, as the code page reads it.
inline Character NextCharacter(CodePage codePage, const uint8_t* text, size_t length) {
  switch (codePage) {
    case CodePage::kUtf8:
      return NextUtf8Character(text, length);
    case CodePage::kShiftJis:
      // A lead byte takes the next byte with it, whatever that is; a pair the code
      // page lacks becomes its default character, still one unit.
      return {IsLeadByte(codePage, text[0]) && length > 1 ? 2u : 1u, 1};
    case CodePage::kWestern:
      break;
  }
  return {1, 1};
}

// What MultiByteToWideChar returns when asked to count: the UTF-16 units of the text.
inline int Utf16Length(CodePage codePage, const uint8_t* text, size_t length) {
  int units = 0;
  for (size_t i = 0; i < length;) {
    const Character character = NextCharacter(codePage, text + i, length - i);
    units += character.utf16Units;
    i += character.bytes;
  }
  return units;
}

// The longest start of text, in bytes, that ends on a character boundary and takes at
// most capacity bytes.
inline size_t WholeCharactersWithin(CodePage codePage, const uint8_t* text, size_t length,
                                    size_t capacity) {
  size_t end = 0;
  while (end < length) {
    const size_t next = end + NextCharacter(codePage, text + end, length - end).bytes;
    if (next > capacity) break;
    end = next;
  }
  return end;
}

// The bytes before the last character that is a backslash; 0 when there is none.
inline size_t BytesBeforeLastBackslash(CodePage codePage, const uint8_t* text, size_t length) {
  size_t before = 0;
  for (size_t i = 0; i < length;) {
    const Character character = NextCharacter(codePage, text + i, length - i);
    if (character.bytes == 1 && text[i] == '\\') before = i;
    i += character.bytes;
  }
  return before;
}

}  // namespace launcher::fuzz
