// SPDX-FileCopyrightText: 2026 Launcher contributors
// SPDX-License-Identifier: MIT-0
// For the tests: the PE checksum as Windows' CheckSumMappedFile computes it, written out
// apart from pe-library's, and the checksum a program's header stores.

const checkSumOffset = (bytes) => new DataView(bytes.buffer, bytes.byteOffset).getUint32(0x3c, true) + 24 + 64;

// 16-bit words added with their carries, the checksum field as 0, plus the size.
export function peCheckSum(bytes) {
  const field = checkSumOffset(bytes);
  let sum = 0;
  for (let i = 0; i < bytes.length; i += 2) {
    if (i >= field && i < field + 4) continue;
    sum += bytes[i] | ((bytes[i + 1] ?? 0) << 8);
    sum = (sum & 0xffff) + (sum >>> 16);
  }
  return ((sum & 0xffff) + (sum >>> 16) + bytes.length) >>> 0;
}

export const storedCheckSum = (bytes) =>
  new DataView(bytes.buffer, bytes.byteOffset).getUint32(checkSumOffset(bytes), true);
