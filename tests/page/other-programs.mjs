// SPDX-FileCopyrightText: 2026 Launcher contributors
// SPDX-License-Identifier: MIT-0
// For the tests: where a program's headers lie, the one place the page's tests take
// these offsets from (tests/page/pe-checksum.mjs alone finds its own, on purpose: it
// computes the checksum apart from the page's code), and files of other kinds, each made
// of a copy of one of our programs by changing what a linker or a signing tool would
// have written differently: a library, an image for another subsystem, a program with a
// symbol table, a signed program, and a program with data appended.

const IMAGE_FILE_DLL = 0x2000;
const CERTIFICATE_DIRECTORY = 4;

const view = (bytes) => new DataView(bytes.buffer, bytes.byteOffset, bytes.byteLength);
// The offset of the file (COFF) header, after "PE\0\0"; of the optional header, after
// the file header's 20 bytes; and of the optional header's CheckSum, 64 bytes into it.
export const fileHeader = (bytes) => view(bytes).getUint32(0x3c, true) + 4;
export const optionalHeader = (bytes) => fileHeader(bytes) + 20;
export const checkSumOffset = (bytes) => optionalHeader(bytes) + 64;

// The offset of the entry of data directory INDEX: its address, then its size.
export function dataDirectory(bytes, index) {
  const optional = optionalHeader(bytes);
  return optional + (view(bytes).getUint16(optional, true) === 0x20b ? 112 : 96) + 8 * index;
}

export function asLibrary(program) {
  const bytes = program.slice();
  const characteristics = fileHeader(bytes) + 18;
  view(bytes).setUint16(characteristics, view(bytes).getUint16(characteristics, true) | IMAGE_FILE_DLL, true);
  return bytes;
}

export function withSubsystem(program, subsystem) {
  const bytes = program.slice();
  view(bytes).setUint16(optionalHeader(bytes) + 68, subsystem, true);
  return bytes;
}

// The symbol table at the file's end, as a linker that does not strip writes it: COUNT
// symbols, then the string table, which starts with its own size.
export function withSymbolTable(program, count = 1) {
  const symbol = new Uint8Array(18);
  symbol.set(new TextEncoder().encode('WinMain'));
  view(symbol).setInt16(12, 1, true); // in the first section
  symbol[16] = 2; // external
  const stringTable = new Uint8Array(4);
  view(stringTable).setUint32(0, 4, true);
  const table = [...Array(count).fill(symbol).flatMap((s) => [...s]), ...stringTable];
  const bytes = withAppended(program, new Uint8Array(table));
  view(bytes).setUint32(fileHeader(bytes) + 8, program.length, true);
  view(bytes).setUint32(fileHeader(bytes) + 12, count, true);
  return bytes;
}

// The program signed: the certificate table's entry in the data directories, as a
// signature sets it, over a table of 8 bytes appended.
export function asSigned(program) {
  const bytes = withAppended(program, new Uint8Array(8));
  const entry = dataDirectory(bytes, CERTIFICATE_DIRECTORY);
  view(bytes).setUint32(entry, program.length, true);
  view(bytes).setUint32(entry + 4, 8, true);
  return bytes;
}

// The program with data appended after it, as an installer's archive is.
export function withAppended(program, data) {
  const bytes = new Uint8Array(program.length + data.length);
  bytes.set(program);
  bytes.set(data, program.length);
  return bytes;
}
