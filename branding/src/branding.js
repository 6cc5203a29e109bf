// SPDX-FileCopyrightText: 2026 Launcher contributors
// SPDX-License-Identifier: MIT-0
// The branding of a built program, read and written with resedit: the page's logic,
// free of the page, so that Node tests it too. Every function takes and returns bytes
// (Uint8Array) and plain objects, and throws a BrandingError, its code and values, where
// the input is bad.
import { hasPngSignature } from 'fast-png';
import { NtExecutable, NtExecutableResource, Resource, Data } from 'resedit';
import { BrandingError } from './branding-error.js';
import {
  MACHINES, checkIconFile, checkProgram, checkSumOffset, checkVersionResource, programMachine, sectionTableOffset,
} from './file-layout.js';
import { ICON_SIZES, imagesOfPicture } from './picture.js';
import { VERSION_LANGUAGES, VERSION_LANGUAGE_TAGS, versionLanguageOfId, versionLanguageOfTag } from './version-languages.js';

export { BrandingError, ICON_SIZES, MACHINES, VERSION_LANGUAGES, hasPngSignature, programMachine };

// The rights a program can ask Windows for, in its manifest; the first is the default.
// The page's data, brand.mjs and the package take them from here; CMake checks
// LAUNCHER_EXECUTION_LEVEL against its own list, which a test holds to this one.
export const EXECUTION_LEVELS = ['asInvoker', 'highestAvailable', 'requireAdministrator'];
export const [DEFAULT_EXECUTION_LEVEL] = EXECUTION_LEVELS;

const RT_ICON = 3;
const RT_GROUP_ICON = 14;
const RT_VERSION = 16;
const RT_MANIFEST = 24;
const ICON_GROUP = 1;
const MANIFEST_ID = 1;
const VERSION_ID = 1;
const UNICODE_CODE_PAGE = 1200;

const view = (bytes) => new DataView(bytes.buffer, bytes.byteOffset, bytes.byteLength);

// Runs a library's reading of one of the user's files: where it fails, the file's bytes
// are what is wrong, and the user is told what cannot be read: the refusal CODE.
function reading(code, read) {
  try {
    return read();
  } catch (error) {
    if (error instanceof BrandingError) throw error;
    throw new BrandingError(code, {}, { cause: error });
  }
}

// A program read: its machine, the parsed image and resources, the version information
// (its resource entry and its language), the manifest's text, the icon (group 1 as an
// .ico file, or null) and its language, and the overlay: the bytes after the image, which
// pe-library would copy as they are. They are kept apart, so that reading and branding
// take no longer for hundreds of megabytes of them.
function openProgram(bytes) {
  const { machine, imageEnd } = checkProgram(bytes);
  const exe = reading('programBroken', () => NtExecutable.from(bytes.subarray(0, imageEnd)));
  const resources = reading('resourcesBroken', () => NtExecutableResource.from(exe));
  // In the order they are written in, so that the resource read first is the one read back.
  resources.entries.sort(compareEntries);
  // resedit writes the version information as resource 1.
  const version = resources.entries.find((e) => e.type === RT_VERSION && e.id === VERSION_ID);
  const manifest = resources.entries.find((e) => e.type === RT_MANIFEST && e.id === MANIFEST_ID);
  if (!version || !manifest) {
    throw new BrandingError('notOneOfOurs');
  }
  checkVersionResource(new Uint8Array(version.bin));
  const versionInfo = reading('versionInfoBroken', () => Resource.VersionInfo.fromEntries([version])[0]);
  const iconLanguage = iconLanguageOf(resources);
  return {
    machine, exe, resources, version, versionInfo, manifest, language: version.lang, iconLanguage,
    overlay: bytes.subarray(imageEnd),
    manifestText: reading('manifestBroken', () => decodeManifest(manifest)),
    icon: reading('programIconBroken', () => iconOf(resources, iconLanguage)),
  };
}

// The language of the icon, apart from the version information's, which branding may
// change: that of the program's group 1, the first where it has several, so that the
// icon is replaced where it is and no second group 1 appears; for a program with none,
// the builds' own, English (United States), whatever the version information's language,
// so that the same branding gives the same bytes however many times it was branded.
function iconLanguageOf(resources) {
  const group = resources.entries.find((e) => e.type === RT_GROUP_ICON && e.id === ICON_GROUP);
  return group ? group.lang : VERSION_LANGUAGES[0].id;
}

// The Windows language id of TAG, one of VERSION_LANGUAGES, or null where none is given,
// which keeps the program's; throws for a tag that is not in the list.
function versionLanguageId(tag) {
  if (tag === undefined || tag === null) return null;
  const found = versionLanguageOfTag(tag);
  if (!found) throw new BrandingError('badVersionLanguage', { language: tag, languages: [...VERSION_LANGUAGE_TAGS] });
  return found.id;
}

// A version of one to four numbers from 0 to 65535, as its four numbers.
export function parseVersion(text) {
  const parts = String(text).trim().split('.');
  if (parts.length > 4 || !parts.every((part) => /^\d{1,5}$/.test(part) && Number(part) <= 65535)) {
    throw new BrandingError('badVersion', { version: text });
  }
  return [0, 1, 2, 3].map((i) => Number(parts[i] ?? 0));
}

// One of the EXECUTION_LEVELS; throws for anything else.
function checkLevel(level) {
  if (!EXECUTION_LEVELS.includes(level)) throw new BrandingError('badLevel', { level, levels: [...EXECUTION_LEVELS] });
  return level;
}

const RESERVED_NAMES = /^(CON|PRN|AUX|NUL|COM[1-9]|LPT[1-9])(\..*)?$/i;

// A file name, without .exe, that Windows can use; throws with the reason otherwise.
export function checkFileName(name) {
  if (name === '') throw new BrandingError('noFileName');
  if (/[\\/:*?"<>|\u0000-\u001f]/.test(name)) throw new BrandingError('badFileNameCharacter');
  if (/[. ]$/.test(name)) throw new BrandingError('badFileNameEnd');
  if (RESERVED_NAMES.test(name)) throw new BrandingError('reservedFileName', { name });
  return name;
}

// An icon file from the bytes of an .ico file or a picture's images; throws for
// anything that is not a readable .ico (a PNG is made into one by iconFromFile).
export function readIconFile(bytes) {
  if (hasPngSignature(bytes)) throw new BrandingError('notAnIcon');
  checkIconFile(bytes);
  return reading('iconFileBroken', () => Data.IconFile.from(bytes));
}

// The icon file for the bytes of the user's icon: an .ico file as it is, once read, and
// a PNG picture made into one.
export function iconFromFile(bytes) {
  if (hasPngSignature(bytes)) return iconFromImages(imagesOfPicture(bytes));
  readIconFile(bytes);
  return bytes;
}

// An .ico file from square images: each { size, rgba } (RGBA rows, top first) becomes a
// 32-bit image, and each { size, png } is kept as it is, PNG-compressed.
export function iconFromImages(images) {
  const icon = new Data.IconFile();
  icon.icons = images.map(({ size, rgba, png }) => {
    if (png) return { width: size % 256, height: size % 256, data: Data.RawIconItem.from(png, size, size, 32) };
    return { data: Data.IconItem.from(size, size, deviceIndependentBitmap(size, rgba)) };
  });
  return new Uint8Array(icon.generate());
}

// An icon image's bitmap: its header, the colours as BGRA rows from the bottom up, and
// an AND mask of the fully transparent pixels, each row padded to four bytes.
function deviceIndependentBitmap(size, rgba) {
  const maskRow = Math.ceil(size / 32) * 4;
  const bytes = new Uint8Array(40 + size * size * 4 + maskRow * size);
  const data = view(bytes);
  data.setUint32(0, 40, true);
  data.setInt32(4, size, true);
  data.setInt32(8, size * 2, true); // the colours and the mask
  data.setUint16(12, 1, true);
  data.setUint16(14, 32, true);
  data.setUint32(20, size * size * 4 + maskRow * size, true);
  for (let y = 0; y < size; ++y) {
    const row = size - 1 - y;
    for (let x = 0; x < size; ++x) {
      const from = (y * size + x) * 4;
      const to = 40 + (row * size + x) * 4;
      bytes[to] = rgba[from + 2];
      bytes[to + 1] = rgba[from + 1];
      bytes[to + 2] = rgba[from];
      bytes[to + 3] = rgba[from + 3];
      if (rgba[from + 3] === 0) bytes[40 + size * size * 4 + row * maskRow + (x >> 3)] |= 0x80 >> (x & 7);
    }
  }
  return bytes;
}

const versionText = (ms, ls) => [ms >>> 16, ms & 0xffff, ls >>> 16, ls & 0xffff].join('.');

function stringLanguage(versionInfo, language) {
  return versionInfo.getAllLanguagesForStringValues()[0] ?? { lang: language, codepage: UNICODE_CODE_PAGE };
}

// The icon group 1 as an .ico file, or null where the program has none: each of the
// group's images as the program holds it, under the group's entry for it.
function iconOf(resources, language) {
  // Every group is read: branding reads them all when it replaces the icon.
  const group = Resource.IconGroupEntry.fromEntries(resources.entries)
    .find((g) => g.id === ICON_GROUP && g.lang === language);
  if (!group || group.icons.length === 0) return null;
  const icon = new Data.IconFile();
  icon.icons = group.icons.map((entry) => {
    const image = resources.entries.find((e) => e.type === RT_ICON && e.id === entry.iconID && e.lang === language);
    if (!image) throw new BrandingError('programIconBroken');
    return {
      width: entry.width, height: entry.height, colors: entry.colors, planes: entry.planes,
      bitCount: entry.bitCount, data: Data.RawIconItem.from(image.bin, entry.width || 256, entry.height || 256, entry.bitCount),
    };
  });
  return new Uint8Array(icon.generate());
}

// A program's branding: its machine, its version strings, versions, level and icon, and
// the language of its version information: versionLanguage, its tag where it is one of
// VERSION_LANGUAGES, else null, which branding keeps as it is; versionLanguageId, its
// Windows language id, whichever it is.
export function readProgram(bytes) {
  const { machine, versionInfo, manifestText, language, icon } = openProgram(bytes);
  const strings = versionInfo.getStringValues(stringLanguage(versionInfo, language));
  const fixed = versionInfo.fixedInfo;
  const level = /<requestedExecutionLevel\s+level="([^"]*)"/.exec(manifestText)?.[1] ?? '';
  return {
    machine,
    name: strings.InternalName ?? '',
    strings,
    fileVersion: versionText(fixed.fileVersionMS, fixed.fileVersionLS),
    productVersion: versionText(fixed.productVersionMS, fixed.productVersionLS),
    level,
    icon,
    versionLanguage: versionLanguageOfId(language)?.tag ?? null,
    versionLanguageId: language,
  };
}

// The branding's key for each version, by the version string it fills.
const VERSION_KEYS = { FileVersion: 'fileVersion', ProductVersion: 'productVersion' };

// Where a field of the build (cmake/Branding.cmake) goes in a branding, by its key: a
// version string's text in strings, under the string's name; a version under the key of
// the string it fills; the name, the icon and the level under their kind. Returns the
// object that holds it and its key there.
function placeOf(branding, field) {
  if (field.kind === 'text') return [branding.strings, field.versionString];
  if (field.kind === 'version' && VERSION_KEYS[field.versionString]) return [branding, VERSION_KEYS[field.versionString]];
  if (['name', 'icon', 'level'].includes(field.kind)) return [branding, field.kind];
  throw new Error(`no branding holds a field of kind ${field.kind} for ${field.versionString}`);
}

// The branding that brandProgram takes, from the build's fields and VALUES, each field's
// value by its id: the page and brand.mjs merge what they are given by this alone,
// whatever the fields' order.
export function brandingFrom(fields, values) {
  const branding = { strings: {} };
  for (const field of fields) {
    const [holder, key] = placeOf(branding, field);
    holder[key] = values[field.id];
  }
  return branding;
}

// The fields' values that a program's branding (readProgram's) gives, by each field's
// id: what the page's form shows of the program, and what brand.mjs keeps where a
// field is not given. A version string the program lacks is empty, a level Windows does
// not know is the first, and the icon is null, which keeps the program's own.
export function fieldValues(fields, branding) {
  const valueOf = (field) => {
    if (field.kind === 'icon') return null;
    const [holder, key] = placeOf(branding, field);
    if (field.kind === 'level') return EXECUTION_LEVELS.includes(holder[key]) ? holder[key] : DEFAULT_EXECUTION_LEVEL;
    return holder[key] ?? '';
  };
  return Object.fromEntries(fields.map((field) => [field.id, valueOf(field)]));
}

// The manifest's text, with any byte-order mark kept, so that it is written back as it was.
const decodeManifest = (entry) => new TextDecoder('utf-8', { fatal: true, ignoreBOM: true }).decode(entry.bin);

// The resources' order in the file: by type, name and language, numbers after names as
// in the resource directory, so that the same inputs give the same bytes.
function compareEntries(a, b) {
  for (const key of ['type', 'id', 'lang']) {
    const x = a[key];
    const y = b[key];
    if (x === y) continue;
    if (typeof x !== typeof y) return typeof x === 'string' ? -1 : 1;
    return x < y ? -1 : 1;
  }
  return 0;
}

// pe-library 2.0.1 writes section names through Buffer where there is one; without it
// (in a browser) it writes every name as "........". The names it read are right, so
// they are written again here, as the 8 ASCII bytes of the section table.
function writeSectionNames(bytes, sections) {
  const table = sectionTableOffset(bytes);
  sections.forEach((section, i) => {
    const name = new TextEncoder().encode(section.info.name);
    bytes.fill(0, table + i * 40, table + i * 40 + 8);
    bytes.set(name.subarray(0, 8), table + i * 40);
  });
}

// The program branded: { name, strings: { ProductName, ... }, fileVersion,
// productVersion, level, icon (an .ico file's bytes, or null to keep the program's),
// versionLanguage (a tag of VERSION_LANGUAGES, or undefined or null to keep the
// program's) }.
// The overlay follows the branded image as it was, at an offset on the file alignment
// as pe-library puts it; the checksum covers them both.
export function brandProgram(bytes, branding) {
  const { image, overlay } = brandImage(bytes, branding);
  const output = new Uint8Array(image.length + overlay.length);
  output.set(image);
  output.set(overlay, image.length);
  writeCheckSum(output);
  return output;
}

// The size of the program branded, found without making it: the page shows it as the
// user types, whatever the size of the overlay.
export function brandedSize(bytes, branding) {
  const { image, overlay } = brandImage(bytes, branding);
  return image.length + overlay.length;
}

// The program's image branded, without its checksum, and its overlay.
function brandImage(bytes, branding) {
  const { exe, resources, version, versionInfo, manifest, manifestText, language, iconLanguage, overlay } =
    openProgram(bytes);
  const name = checkFileName(branding.name);
  const fileVersion = parseVersion(branding.fileVersion);
  const productVersion = parseVersion(branding.productVersion);
  const level = checkLevel(branding.level);
  const versionLanguage = versionLanguageId(branding.versionLanguage);

  const ownTable = stringLanguage(versionInfo, language);
  const table = versionLanguage === null ? ownTable
    : moveVersionInfo(resources, version, versionInfo, ownTable, versionLanguage);
  // The versions first: setting them writes their strings too, which are set after.
  versionInfo.setFileVersion(...fileVersion, table.lang);
  versionInfo.setProductVersion(...productVersion, table.lang);
  versionInfo.setStringValues(table, {
    ...branding.strings,
    FileVersion: fileVersion.join('.'),
    ProductVersion: productVersion.join('.'),
    InternalName: name,
    OriginalFilename: `${name}.exe`,
  });
  versionInfo.outputToResourceEntries(resources.entries);

  if (branding.icon) {
    const images = readIconFile(branding.icon).icons.map((item) => item.data);
    // In the icon's own language: a group of another language would be a second group 1.
    Resource.IconGroupEntry.replaceIconsForResource(resources.entries, ICON_GROUP, iconLanguage, images);
  }

  const levelPattern = /(<requestedExecutionLevel\s+level=")[^"]*(")/;
  if (!levelPattern.test(manifestText)) throw new BrandingError('manifestWithoutLevel');
  const manifestWithLevel = manifestText.replace(levelPattern, (_, before, after) => `${before}${level}${after}`);
  manifest.bin = new TextEncoder().encode(manifestWithLevel).buffer;

  resources.entries.sort(compareEntries);
  // The resource section may shrink, where a smaller icon replaces a bigger one.
  resources.outputResource(exe, false, true);
  const image = new Uint8Array(exe.generate());
  writeSectionNames(image, exe.getAllSections());
  return { image, overlay };
}

// The version information moved into LANGUAGE, a Windows language id: its resource
// entry, its string TABLE (the first, { lang, codepage }, its code page kept) and its
// Translation, the first of them, which Explorer shows. The old entry, table and
// translation are taken away, so that none is left behind: Windows' version API reads
// the strings of the language that the Translation names. Returns the table moved.
function moveVersionInfo(resources, version, versionInfo, table, language) {
  const moved = { lang: language, codepage: table.codepage };
  // outputToResourceEntries replaces the entry of the same language, and adds any other.
  resources.entries.splice(resources.entries.indexOf(version), 1);
  versionInfo.lang = language;
  const values = versionInfo.getStringValues(table);
  versionInfo.removeAllStringValues(table, false);
  versionInfo.setStringValues(moved, values, false);
  const same = (a) => (b) => a.lang === b.lang && a.codepage === b.codepage;
  const others = versionInfo.getAvailableLanguages().filter((t) => !same(table)(t) && !same(moved)(t));
  versionInfo.replaceAvailableLanguages([moved, ...others]);
  return moved;
}

// A megabyte of 32-bit words adds up to less than 2^53, where a Number is still exact.
const CHECKSUM_CHUNK = 1 << 20;

// A sum of 16-bit words with its carries added back in, as a 16-bit word: 0 only where
// every word was 0, else from 1 to 0xffff.
const foldCarries = (sum) => (sum === 0 ? 0 : ((sum - 1) % 0xffff) + 1);

// The PE checksum, as Windows' CheckSumMappedFile computes it: the file's 16-bit words
// added with their carries, a last odd byte as a word of its own and the checksum field
// as 0, plus the file's size. pe-library's updates it only where it was not 0 (lld-link
// writes 0), and takes the last bytes of a file whose size is no multiple of 4 in the
// wrong order. The words are added two at a time, as 32-bit words, and folded once a
// megabyte: 0x10000 being 1 modulo 0xffff, the carries come out as Windows adds them.
function writeCheckSum(bytes) {
  const data = view(bytes);
  const field = checkSumOffset(bytes);
  data.setUint32(field, 0, true);
  const whole = bytes.length - (bytes.length % 4);
  let sum = 0;
  for (let start = 0; start < whole; start += CHECKSUM_CHUNK) {
    const end = Math.min(start + CHECKSUM_CHUNK, whole);
    for (let i = start; i < end; i += 4) sum += data.getUint32(i, true);
    sum = foldCarries(sum);
  }
  for (let i = whole; i < bytes.length; i += 2) sum += bytes[i] | ((bytes[i + 1] ?? 0) << 8);
  data.setUint32(field, (foldCarries(sum) + bytes.length) >>> 0, true);
}
