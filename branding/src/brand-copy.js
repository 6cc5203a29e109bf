// SPDX-FileCopyrightText: 2026 Launcher contributors
// SPDX-License-Identifier: MIT-0
// A branded copy of a program, as the page's form makes it: filled with the program's
// own branding, then changed by each field given. brand.mjs's command line and the npm
// package's brand() both make it here, from the page's data ({ fields, levels,
// programs }) and options keyed by keyOf: a field's id in camel case (file-name:
// fileName), with machine or program for the program to brand, and versionLanguage,
// the version information's language, which is no field of the build's: the builds
// write English (United States), and branding alone changes it.
import { brandProgram, brandingFrom, fieldValues, iconFromFile, readProgram } from './branding.js';
import { programBytes } from './embedded-programs.js';
import { VERSION_LANGUAGE_TAGS } from './version-languages.js';

// A way of giving the options that cannot be right, whatever the files: the command
// line's mistake, or the caller's.
export class OptionError extends TypeError {}

export const keyOf = (field) => field.id.replace(/-(.)/g, (_, letter) => letter.toUpperCase());

// Refuses options that choose no program, or two, or a machine, an execution level or a
// version language that there is none of; NAME_OF(key) names an option as the caller
// gave it.
export function checkChoices({ fields, levels, programs }, options, nameOf) {
  const machines = programs.map((p) => p.machine);
  const levelNames = levels.map((l) => l.level);
  if ((options.machine === undefined) === (options.program === undefined)) {
    throw new OptionError(`give either ${nameOf('machine')} or ${nameOf('program')}`);
  }
  if (options.machine !== undefined && !machines.includes(options.machine)) {
    throw new OptionError(`${nameOf('machine')} is one of ${machines.join(', ')}, not "${options.machine}"`);
  }
  const levelKey = keyOf(fields.find((field) => field.kind === 'level'));
  if (options[levelKey] !== undefined && !levelNames.includes(options[levelKey])) {
    throw new OptionError(`${nameOf(levelKey)} is one of ${levelNames.join(', ')}, not "${options[levelKey]}"`);
  }
  const { versionLanguage } = options;
  if (versionLanguage !== undefined && !VERSION_LANGUAGE_TAGS.includes(versionLanguage)) {
    throw new OptionError(`${nameOf('versionLanguage')} is one of ${VERSION_LANGUAGE_TAGS.join(', ')}, not "${versionLanguage}"`);
  }
}

// { bytes, fileName } of the program branded as the options say: the program's bytes
// and the icon file's are Uint8Arrays, every other option a string, and an option left
// out or undefined keeps the program's own. Throws an OptionError for options that
// cannot be right, and a BrandingError, with the words the page shows, for bad input.
export function brandedCopy(data, options) {
  checkTypes(data.fields, options);
  checkChoices(data, options, (key) => key);
  return checkedCopy(data, options);
}

// brandedCopy's copy of options already checked by checkChoices: the command line checks
// them as it parses them, where its messages name its own options (--rights, not level).
export function checkedCopy(data, options) {
  const { fields, programs } = data;
  const program = options.program ?? programBytes(programs.find((p) => p.machine === options.machine));
  const values = fieldValues(fields, readProgram(program));
  for (const field of fields) {
    const value = options[keyOf(field)];
    if (value !== undefined) values[field.id] = field.kind === 'icon' ? iconFromFile(value) : value;
  }
  // A version language not given keeps the program's.
  const branding = { ...brandingFrom(fields, values), versionLanguage: options.versionLanguage };
  return { bytes: brandProgram(program, branding), fileName: `${branding.name}.exe` };
}

function checkTypes(fields, options) {
  if (typeof options !== 'object' || options === null) throw new OptionError('the options are an object');
  const bytesKeys = ['program', ...fields.filter((field) => field.kind === 'icon').map(keyOf)];
  const known = ['machine', 'program', 'versionLanguage', ...fields.map(keyOf)];
  for (const [key, value] of Object.entries(options)) {
    if (!known.includes(key)) throw new OptionError(`there is no option "${key}": the options are ${known.join(', ')}`);
    if (value === undefined) continue;
    if (bytesKeys.includes(key) ? !(value instanceof Uint8Array) : typeof value !== 'string') {
      throw new OptionError(`${key} is ${bytesKeys.includes(key) ? 'the file\'s bytes, a Uint8Array' : 'a string'}`);
    }
  }
}
