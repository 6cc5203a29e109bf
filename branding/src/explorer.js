// SPDX-FileCopyrightText: 2026 Launcher contributors
// SPDX-License-Identifier: MIT-0
// What Windows Explorer shows of a branded program: the rows of the Details tab of its
// Properties, from the form's branding and the size of the file it makes, in the words
// of a Windows in the page's language. Free of the page, so that Node tests it.
import { BrandingError, parseVersion } from './branding.js';
import { filled } from './languages.js';
import english from './languages/en.js';

const UNITS = ['KB', 'MB', 'GB', 'TB', 'PB', 'EB'];

const withThousands = (count) => String(count).replace(/\B(?=(\d{3})+$)/g, ',');

// A file's size as its Properties give it: three significant digits, cut rather than
// rounded, in units of 1024, as StrFormatByteSize writes them, then the exact count of
// bytes, in the words of BYTES_WORDS ("{count} bytes").
export function windowsSize(bytes, bytesWords = english.explorer.bytes) {
  const exact = filled(bytesWords, { count: withThousands(bytes) });
  if (bytes < 1024) return `${exact} (${exact})`;
  let unit = 0;
  // Windows writes 1000 KB and above as 0.97 MB and on, never as four digits.
  while (unit < UNITS.length - 1 && bytes >= 1000 * 1024 ** (unit + 1)) unit += 1;
  const scale = 1024 ** (unit + 1);
  const decimals = bytes < 10 * scale ? 2 : bytes < 100 * scale ? 1 : 0;
  const digits = String(Math.floor((bytes * 10 ** decimals) / scale)).padStart(decimals + 1, '0');
  const number = decimals ? `${digits.slice(0, -decimals)}.${digits.slice(-decimals)}` : digits;
  return `${number} ${UNITS[unit]} (${exact})`;
}

// A version as the branded file carries it, four numbers; text that is no version as typed.
export function shownVersion(text) {
  try {
    return parseVersion(text).join('.');
  } catch (error) {
    if (error instanceof BrandingError) return text;
    throw error;
  }
}

// The Details tab's rows, in its order, each { name, value }, in the words of CATALOGUE
// (languages/): its explorer's and its versionLanguages' names. SIZE is null where the
// branding cannot be made.
export function explorerDetails({ strings, fileVersion, productVersion, versionLanguage }, size, catalogue = english) {
  const { explorer, versionLanguages } = catalogue;
  return [
    [explorer.fileDescription, strings.FileDescription ?? ''],
    [explorer.type, explorer.application],
    [explorer.fileVersion, shownVersion(fileVersion)],
    [explorer.productName, strings.ProductName ?? ''],
    [explorer.productVersion, shownVersion(productVersion)],
    [explorer.copyright, strings.LegalCopyright ?? ''],
    [explorer.size, size === null ? '—' : windowsSize(size, explorer.bytes)],
    // A language not in the list, which branding keeps, is one that the page cannot name.
    [explorer.language, versionLanguages[versionLanguage] ?? ''],
  ].map(([name, value]) => ({ name, value }));
}
