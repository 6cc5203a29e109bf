// SPDX-FileCopyrightText: 2026 Launcher contributors
// SPDX-License-Identifier: MIT-0
// The error of a user's input, which the page and brand.mjs show as it is: its message
// says what is wrong in the user's terms. Any other error is a fault of ours. Its code
// and values are what a program tells one refusal from another by, and what the words
// are made of: the message is the English catalogue's (refusals.js).
import { wording } from './refusals.js';

// The catalogue's codes (refusals.js): Package.BrandsAsBrandMjsOnceInstalled fails where
// they differ.
/**
 * What is wrong, as a code that stays whatever the words.
 * @typedef {'notAWindowsProgram' | 'programBroken' | 'libraryNotProgram' | 'notForTheDesktop'
 *   | 'unknownSubsystem' | 'signedProgram' | 'carriesSymbolTable' | 'resourcesBroken' | 'notOneOfOurs'
 *   | 'versionInfoBroken' | 'manifestBroken' | 'manifestWithoutLevel' | 'programIconBroken' | 'notAnIcon'
 *   | 'iconFileBroken' | 'pictureBroken' | 'pictureTooLarge' | 'noFileName' | 'badFileNameCharacter'
 *   | 'badFileNameEnd' | 'reservedFileName' | 'badVersion' | 'badLevel' | 'badVersionLanguage'
 *   | 'noProgramChosen'
 *   | 'fileUnreadable' | 'fileUnwritable' | 'droppedFileUnreadable' | 'droppedOneOfEach'
 *   | 'droppedPictureRefused' | 'droppedFileUnknown'} RefusalCode
 */

/** A refusal of the user's input: what is wrong, and the values that its words name. */
export class BrandingError extends Error {
  /**
   * @param {RefusalCode} code What is wrong.
   * @param {Readonly<Record<string, unknown>>} [values] The values that its words name.
   * @param {ErrorOptions} [options] The error that it stands for, as `cause`.
   */
  constructor(code, values = {}, options = undefined) {
    super(wording(code, values), options);
    this.name = 'BrandingError';
    /**
     * What is wrong.
     * @type {RefusalCode}
     */
    this.code = code;
    /**
     * The values that its words name, as they are: numbers, names, paths, and codes
     * (a kind of program, a system error's).
     * @type {Readonly<Record<string, unknown>>}
     */
    this.values = Object.freeze({ ...values });
  }
}
