// SPDX-FileCopyrightText: 2026 Launcher contributors
// SPDX-License-Identifier: MIT-0
// The layout of the user's files, checked before pe-library and resedit read them, and
// what a program is, read from its headers: the one reader of them. Those libraries
// trust the sizes, offsets and counts they find: on a broken or hostile file they read
// out of bounds, allocate gigabytes or loop for ever. Each check throws a BrandingError
// whose code says which file is broken, or what it is.
import { hasPngSignature } from 'fast-png';
import { BrandingError } from './branding-error.js';

const PE32 = 0x10b;
const PE32_PLUS = 0x20b;
// The machines whose programs the release holds, in the order that the page, brand.mjs
// and the package list them: each with its COFF machine number and its optional
// header's magic.
const MACHINE_HEADERS = {
  x86: { number: 0x014c, magic: PE32 },
  x64: { number: 0x8664, magic: PE32_PLUS },
  arm64: { number: 0xaa64, magic: PE32_PLUS },
};
export const MACHINES = Object.keys(MACHINE_HEADERS);
// The optional header's size before its 16 data directories of 8 bytes each.
const FIXED_OPTIONAL_HEADER = { [PE32]: 96, [PE32_PLUS]: 112 };
const DATA_DIRECTORIES = 16;
const RESOURCE_DIRECTORY = 2;
const CERTIFICATE_DIRECTORY = 4;
const BASE_RELOCATION_DIRECTORY = 5;
const IMAGE_FILE_DLL = 0x2000;
// The subsystems of the programs that Windows starts on its desktop: with a window, or in
// a console.
const DESKTOP_SUBSYSTEMS = [2, 3];
// What an image of each other subsystem is, as the code that refusals.js words.
const SUBSYSTEM_KINDS = {
  1: 'nativeProgram',
  5: 'os2Program',
  7: 'posixProgram',
  8: 'windows9xDriver',
  9: 'windowsCeProgram',
  10: 'efiApplication',
  11: 'efiBootServiceDriver',
  12: 'efiRuntimeDriver',
  13: 'efiRomImage',
  14: 'xboxProgram',
  16: 'windowsBootApplication',
};
// Windows loads no program with more sections.
const MAX_SECTIONS = 96;
// The file alignment that the PE format allows.
const MIN_FILE_ALIGNMENT = 0x200;
const MAX_FILE_ALIGNMENT = 0x10000;
const MAX_ICON_SIDE = 256;

const view = (bytes) => new DataView(bytes.buffer, bytes.byteOffset, bytes.byteLength);
const align4 = (offset) => Math.ceil(offset / 4) * 4;
const isPowerOfTwo = (n) => n > 0 && (n & (n - 1)) === 0;

// Refuses with CODE unless CONDITION holds.
function check(condition, code) {
  if (!condition) throw new BrandingError(code);
}

// The offset of the "PE\0\0" signature, or -1 where the bytes are no PE file.
function peHeaderOffset(bytes) {
  if (bytes.length < 64 || bytes[0] !== 0x4d || bytes[1] !== 0x5a) return -1;
  const offset = view(bytes).getUint32(0x3c, true);
  if (offset + 24 > bytes.length) return -1;
  const signature = view(bytes).getUint32(offset, true);
  return signature === 0x00004550 ? offset : -1;
}

// The machine of a Windows program, one of MACHINES; throws for anything else.
export function programMachine(bytes) {
  const offset = peHeaderOffset(bytes);
  const number = offset < 0 ? undefined : view(bytes).getUint16(offset + 4, true);
  const machine = MACHINES.find((name) => MACHINE_HEADERS[name].number === number);
  if (!machine) throw new BrandingError('notAWindowsProgram');
  return machine;
}

// Checks a program for branding: its headers, its kind, its sections and resources.
// Returns its machine and where its image ends (see checkProgramSections).
export function checkProgram(bytes) {
  const machine = programMachine(bytes);
  const header = peHeaderOffset(bytes);
  const headers = checkProgramHeaders(bytes, header, machine);
  checkProgramKind(bytes, header, headers.directories);
  return { machine, imageEnd: checkProgramSections(bytes, headers) };
}

// Where a checked program's section table starts, and where its header holds its checksum.
export function sectionTableOffset(bytes) {
  const header = peHeaderOffset(bytes);
  return header + 24 + view(bytes).getUint16(header + 20, true);
}
export const checkSumOffset = (bytes) => peHeaderOffset(bytes) + 24 + 64;

// Checks the headers of a program whose "PE\0\0" signature lies at `header` and whose
// machine is known, in the layout pe-library reads: the standard optional header with
// all 16 data directories, and the section table after it. Returns what they say:
// { table, sectionCount, sectionAlignment, fileAlignment, directories }, each data
// directory as { address, size }.
function checkProgramHeaders(bytes, header, machine) {
  const data = view(bytes);
  const optional = header + 24;
  const { magic } = MACHINE_HEADERS[machine];
  const directoryTable = optional + FIXED_OPTIONAL_HEADER[magic];
  const table = directoryTable + 8 * DATA_DIRECTORIES;
  const sectionCount = data.getUint16(header + 6, true);
  check(sectionCount >= 1 && sectionCount <= MAX_SECTIONS && table + 40 * sectionCount <= bytes.length, 'programBroken');
  check(data.getUint16(optional, true) === magic
    && data.getUint16(header + 20, true) === table - optional
    && data.getUint32(directoryTable - 4, true) === DATA_DIRECTORIES, 'programBroken');
  const sectionAlignment = data.getUint32(optional + 32, true);
  const fileAlignment = data.getUint32(optional + 36, true);
  check(isPowerOfTwo(fileAlignment) && fileAlignment >= MIN_FILE_ALIGNMENT && fileAlignment <= MAX_FILE_ALIGNMENT
    && isPowerOfTwo(sectionAlignment) && fileAlignment <= sectionAlignment, 'programBroken');
  const directories = Array.from({ length: DATA_DIRECTORIES }, (_, i) => ({
    address: data.getUint32(directoryTable + 8 * i, true),
    size: data.getUint32(directoryTable + 8 * i + 4, true),
  }));
  return { table, sectionCount, sectionAlignment, fileAlignment, directories };
}

// Refuses, for what it is, a file that branding would not make a program of, or would
// break: a library, an image for another subsystem than the desktop's, a signed
// program, a program with a symbol table. What the file is comes before what it carries.
function checkProgramKind(bytes, header, directories) {
  const data = view(bytes);
  const optional = header + 24;
  if (data.getUint16(header + 22, true) & IMAGE_FILE_DLL) throw new BrandingError('libraryNotProgram');
  const subsystem = data.getUint16(optional + 68, true);
  if (!DESKTOP_SUBSYSTEMS.includes(subsystem)) {
    const kind = SUBSYSTEM_KINDS[subsystem];
    throw kind ? new BrandingError('notForTheDesktop', { kind }) : new BrandingError('unknownSubsystem', { subsystem });
  }
  if (directories[CERTIFICATE_DIRECTORY].size !== 0) throw new BrandingError('signedProgram');
  // The file header finds the symbol table by its offset, which would be wrong once
  // branding had moved it.
  if (data.getUint32(header + 12, true) !== 0 || data.getUint32(header + 16, true) !== 0) {
    throw new BrandingError('carriesSymbolTable');
  }
}

// Checks the sections and the resources of a program whose headers are checked: the
// resources at the start of a section that only the relocations may follow. Returns
// where the image ends, as pe-library reads it: at the end of the headers or of the
// last section's data, on the file alignment, or at the file's end if sooner. What
// follows is the overlay (appended data), which pe-library keeps as it is.
function checkProgramSections(bytes, { table, sectionCount, sectionAlignment, fileAlignment, directories }) {
  const data = view(bytes);
  const sections = [];
  // In the file, each section's data follows the headers and the data of the one before.
  let fileEnd = table + 40 * sectionCount;
  for (let i = 0; i < sectionCount; ++i) {
    const at = table + 40 * i;
    const section = {
      virtualSize: data.getUint32(at + 8, true),
      virtualAddress: data.getUint32(at + 12, true),
      rawSize: data.getUint32(at + 16, true),
      rawOffset: data.getUint32(at + 20, true),
    };
    // In memory, each section starts on the alignment and follows the one before.
    const previous = sections.at(-1);
    check(section.virtualAddress % sectionAlignment === 0
      && (!previous || previous.virtualAddress + previous.virtualSize <= section.virtualAddress), 'programBroken');
    if (section.rawOffset > 0 && section.rawSize > 0) {
      check(section.rawOffset >= fileEnd && section.rawOffset + section.rawSize <= bytes.length, 'programBroken');
      fileEnd = section.rawOffset + section.rawSize;
    }
    sections.push(section);
  }

  const holds = (range, address) => address >= range.address && address < range.address + range.size;
  const sectionAt = (address) =>
    sections.find((s) => address >= s.virtualAddress && address < s.virtualAddress + s.virtualSize);
  // Where the resources grow, pe-library moves the sections after them, and each
  // section's directory: the first directory that holds the section's start.
  const isFirstToHold = (index, address) => directories.findIndex((range) => holds(range, address)) === index;
  const resources = directories[RESOURCE_DIRECTORY];
  const section = sectionAt(resources.address);
  check(section && section.virtualAddress === resources.address && isFirstToHold(RESOURCE_DIRECTORY, resources.address)
    && section.rawOffset > 0 && section.rawSize > 0, 'resourcesBroken');
  const relocations = sectionAt(directories[BASE_RELOCATION_DIRECTORY].address);
  const after = sections.slice(sections.indexOf(section) + 1);
  check(after.every((s) => s === relocations && isFirstToHold(BASE_RELOCATION_DIRECTORY, s.virtualAddress)),
    'resourcesBroken');
  checkResourceTree(bytes.subarray(section.rawOffset, section.rawOffset + section.rawSize), section.virtualAddress);
  return Math.min(Math.ceil(fileEnd / fileAlignment) * fileAlignment, bytes.length);
}

// The resource directory's tree: a table of types, each a table of names, each a table
// of languages, each language naming its data. Each table stands within the section
// once, every entry is what its level holds, and each resource's data lies within the
// section, no two overlapping: the whole takes no more than the section holds.
function checkResourceTree(section, sectionAddress) {
  const data = view(section);
  const tables = new Set();
  let dataSize = 0;
  const stringFits = (offset) => offset + 2 <= section.length && offset + 2 + 2 * data.getUint16(offset, true) <= section.length;

  const readTable = (offset, level) => {
    check(!tables.has(offset) && offset + 16 <= section.length, 'resourcesBroken');
    tables.add(offset);
    const named = data.getUint16(offset + 12, true);
    const count = named + data.getUint16(offset + 14, true);
    check(offset + 16 + 8 * count <= section.length, 'resourcesBroken');
    // Languages are numbers.
    check(level < 2 || named === 0, 'resourcesBroken');
    for (let i = 0; i < count; ++i) {
      const entry = offset + 16 + 8 * i;
      const name = data.getUint32(entry, true);
      const target = data.getUint32(entry + 4, true);
      const isTable = (target & 0x80000000) !== 0;
      check(i >= named || stringFits(name & 0x7fffffff), 'resourcesBroken');
      check(isTable === (level < 2), 'resourcesBroken');
      if (isTable) readTable(target & 0x7fffffff, level + 1);
      else readData(target);
    }
  };
  const readData = (offset) => {
    check(offset + 16 <= section.length, 'resourcesBroken');
    const start = data.getUint32(offset, true) - sectionAddress;
    const size = data.getUint32(offset + 4, true);
    dataSize += size;
    check(start >= 0 && start + size <= section.length && dataSize <= section.length, 'resourcesBroken');
  };
  readTable(0, 0);
}

// A block of a version resource: its length, its value's length (in characters where
// its type is 1, text), its type and its key, a NUL-ended UTF-16 string; then its value
// and its children, each on a 4-byte boundary. Returns the block's key, its end, where
// its value ends and where its children start.
function versionBlock(data, offset, end) {
  check(offset + 6 <= end, 'versionInfoBroken');
  const blockEnd = offset + data.getUint16(offset, true);
  check(blockEnd >= offset + 8 && blockEnd <= end, 'versionInfoBroken');
  let key = '';
  let keyEnd = offset + 6;
  for (; keyEnd + 2 <= blockEnd && data.getUint16(keyEnd, true) !== 0; keyEnd += 2) {
    key += String.fromCharCode(data.getUint16(keyEnd, true));
  }
  check(keyEnd + 2 <= blockEnd, 'versionInfoBroken');
  const valueLength = data.getUint16(offset + 2, true) * (data.getUint16(offset + 4, true) === 1 ? 2 : 1);
  const valueEnd = align4(keyEnd + 2) + valueLength;
  check(valueEnd <= blockEnd, 'versionInfoBroken');
  return { key, end: blockEnd, valueLength, valueEnd, children: align4(valueEnd) };
}

function* childBlocks(data, parent) {
  for (let offset = parent.children; offset < parent.end;) {
    const child = versionBlock(data, offset, parent.end);
    yield child;
    offset = align4(child.end);
  }
}

// The version resource (VS_VERSIONINFO) as Windows documents it: the fixed information,
// then the StringFileInfo's tables of strings, one table a language, and the
// VarFileInfo. resedit walks it by these rules; a block it would read as empty would
// hold it in one place for ever.
export function checkVersionResource(bytes) {
  const data = view(bytes);
  const root = versionBlock(data, 0, bytes.length);
  check(root.key === 'VS_VERSION_INFO' && (root.valueLength === 0 || root.valueLength === 52), 'versionInfoBroken');
  for (const info of childBlocks(data, root)) {
    if (info.key !== 'StringFileInfo' && info.key !== 'VarFileInfo') continue;
    check(info.valueLength === 0, 'versionInfoBroken');
    for (const child of childBlocks(data, info)) {
      if (info.key === 'VarFileInfo') continue;
      check(/^[0-9a-f]{8}$/i.test(child.key) && child.valueLength === 0, 'versionInfoBroken');
      // Each string's value ends its block, where the next string starts.
      for (const string of childBlocks(data, child)) check(string.children === align4(string.end), 'versionInfoBroken');
    }
  }
}

// An image of an .ico file: a PNG, or an uncompressed bitmap (a 40-byte
// BITMAPINFOHEADER, then its colours, pixels and mask) at most 256 pixels a side, with a
// palette of at most 256 colours.
function checkIconImage(bytes) {
  if (hasPngSignature(bytes)) return;
  check(bytes.length >= 40 && view(bytes).getUint32(0, true) === 40, 'iconFileBroken');
  const data = view(bytes);
  const width = Math.abs(data.getInt32(4, true));
  // The height of the colours and the mask together.
  const height = Math.abs(data.getInt32(8, true));
  const bitCount = data.getUint16(14, true);
  const compression = data.getUint32(16, true);
  check(compression === 0 && width >= 1 && width <= MAX_ICON_SIDE && height >= 2 && height <= 2 * MAX_ICON_SIDE
    && [1, 4, 8, 16, 24, 32].includes(bitCount) && data.getUint32(32, true) <= 256, 'iconFileBroken');
}

// An .ico file: its header, a directory entry for each image, and the images, each
// within the file.
export function checkIconFile(bytes) {
  const data = view(bytes);
  check(bytes.length >= 6 && data.getUint16(0, true) === 0 && data.getUint16(2, true) === 1, 'notAnIcon');
  const count = data.getUint16(4, true);
  const directoryEnd = 6 + 16 * count;
  check(count >= 1 && directoryEnd <= bytes.length, 'iconFileBroken');
  for (let entry = 6; entry < directoryEnd; entry += 16) {
    const size = data.getUint32(entry + 8, true);
    const offset = data.getUint32(entry + 12, true);
    check(offset >= directoryEnd && offset + size <= bytes.length, 'iconFileBroken');
    checkIconImage(bytes.subarray(offset, offset + size));
  }
}
