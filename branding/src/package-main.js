// SPDX-FileCopyrightText: 2026 Launcher contributors
// SPDX-License-Identifier: MIT-0
// The npm package's module: brand(), which brands a copy of the launcher as brand.html
// and brand.mjs do, with the page's data (launcher:page-data, which build.mjs makes:
// the programs, the fields and the execution levels). The package's types are made from
// this file's comments: each option is a field's key (brand-copy.js's keyOf), the machine
// one of file-layout.js's MACHINES, the rights one of branding.js's EXECUTION_LEVELS and
// the version language one of version-languages.js's tags, which package.test.mjs holds
// them to.
import data from 'launcher:page-data';
import { brandedCopy } from './brand-copy.js';

export { BrandingError } from './branding-error.js';

/**
 * What a BrandingError's `code` says is wrong: one of these, whatever the words.
 * @typedef {import('./branding-error.js').RefusalCode} RefusalCode
 */

/**
 * What to brand, and how. The program is either `machine`, one that the package holds,
 * or `program`, a copy of your own; an option left out keeps the program's own.
 * @typedef {object} BrandOptions
 * @property {'x86' | 'x64' | 'arm64'} [machine] The program to brand: the one for this
 *   machine, which the package holds.
 * @property {Uint8Array} [program] The program to brand: this copy instead, its bytes.
 * @property {string} [fileName] The program's file name, without .exe.
 * @property {Uint8Array} [icon] An .ico file or a .png picture, its bytes.
 * @property {string} [productName] Product name in the version information.
 * @property {string} [fileDescription] File description in the version information.
 * @property {string} [company] Company in the version information.
 * @property {string} [copyright] Copyright in the version information.
 * @property {string} [fileVersion] File version: one to four numbers from 0 to 65535,
 *   such as 2.1.0.0.
 * @property {string} [productVersion] Product version, likewise.
 * @property {'asInvoker' | 'highestAvailable' | 'requireAdministrator'} [rights]
 *   The rights that the program asks Windows for.
 * @property {'en-US' | 'en-GB' | 'zh-CN' | 'zh-TW' | 'ja-JP' | 'ko-KR' | 'de-DE' | 'fr-FR' | 'es-ES'
 *   | 'es-MX' | 'it-IT' | 'pt-BR' | 'pt-PT' | 'ru-RU' | 'pl-PL' | 'tr-TR' | 'nl-NL' | 'sv-SE'} [versionLanguage]
 *   The language of the version information, which Explorer shows, as its tag.
 */

/**
 * The branded program.
 * @typedef {object} BrandedProgram
 * @property {Uint8Array} bytes The program's bytes.
 * @property {string} fileName Its file name: `fileName`, or the program's own, with .exe.
 */

/**
 * Brands a copy of the launcher, as brand.html does: its file name, icon, version
 * information and the rights it asks for. Writes no file.
 * @param {BrandOptions} options
 * @returns {BrandedProgram}
 * @throws {import('./branding-error.js').BrandingError} Where a file or a value is bad,
 *   with the words that brand.html shows, what is wrong as its `code` and the values
 *   that the words name as its `values`.
 * @throws {TypeError} Where the options cannot be right: no program or two, an option or
 *   a machine that there is none of, or a value of the wrong type.
 */
export function brand(options) {
  return brandedCopy(data, options);
}
