// SPDX-FileCopyrightText: 2026 Launcher contributors
// SPDX-License-Identifier: MIT-0
// brand.mjs's command line, the page's twin for scripts: the same programs, the same
// fields (an option each, made from the field's id: --file-name) and the same branding.
// build.mjs bundles it with the page's data into brand.mjs and into the npm package's
// command, each of which runs main(data, arguments, naming) with the name it goes by.
import { existsSync, mkdirSync, readFileSync, renameSync, rmSync, writeFileSync } from 'node:fs';
import { basename, dirname, join } from 'node:path';
import { parseArgs } from 'node:util';
import { BrandingError } from './branding.js';
import { OptionError, checkChoices, checkedCopy, keyOf } from './brand-copy.js';
import { VERSION_LANGUAGE_TAGS } from './version-languages.js';

const EXIT_BAD_INPUT = 1;
const EXIT_BAD_COMMAND_LINE = 2;

// A field's option: its id (--file-name).
const optionOf = (field) => field.id;
// The version information's language, which is no field of the build's.
const VERSION_LANGUAGE = 'version-language';

// Runs the command with its data ({ fields, levels, programs }, as the page has it) and
// its arguments; returns the exit status. NAMING ({ name, run }) says what it calls
// itself in its messages and how it is run: build.mjs gives each command its own.
export function main(data, args, naming) {
  const command = commandLine(data, naming);
  let given;
  try {
    given = command.parse(args);
  } catch (error) {
    if (!(error instanceof OptionError)) throw error;
    console.error(`${naming.name}: ${error.message}\n\n${command.usage}`);
    return EXIT_BAD_COMMAND_LINE;
  }
  if (given.help) {
    console.log(command.help);
    return 0;
  }
  try {
    const { out, size } = brand(data, given);
    console.log(`${out} is branded: ${size} bytes.`);
    return 0;
  } catch (error) {
    if (!(error instanceof BrandingError)) throw error;
    console.error(error.message);
    return EXIT_BAD_INPUT;
  }
}

// The options, their usage and help, and the parsing of a command line into the values
// given, checked once, here, where the messages name the command line's own options:
// the branding below copies them as they are.
function commandLine(data, naming) {
  const { fields, levels, programs } = data;
  const machines = programs.map((p) => p.machine);
  const levelNames = levels.map((l) => l.level);
  const valueOf = { name: 'TEXT', text: 'TEXT', version: 'VERSION', icon: 'FILE', level: levelNames.join('|') };
  const described = [
    ['machine', machines.join('|'), `The program to brand: the one for this machine, which ${naming.name} holds`],
    ['program', 'FILE', 'The program to brand: this file instead'],
    ['out', 'FILE', 'Where to write the branded program; by default, its file name with .exe, in the current folder'],
    ...fields.map((field) => [optionOf(field), valueOf[field.kind], field.help]),
    [VERSION_LANGUAGE, 'TAG', helpText('The language of the version information, which Explorer shows; by default '
      + `the program's own: ${VERSION_LANGUAGE_TAGS.join(', ')}`)],
  ];
  const usage = wrap([`Usage: ${naming.run}`, `(--machine ${machines.join('|')} | --program FILE)`,
    ...described.slice(2).map(([option, value]) => `[--${option} ${value}]`)]);
  const help = [
    usage,
    '',
    'Brands a copy of the launcher, as brand.html does: its file name, icon, version',
    'information and the rights it asks for. A field not given keeps the program\'s own.',
    '',
    ...described.flatMap(([option, value, text]) => [`  --${option} ${value}`, `      ${text}`]),
    '  --help',
    '      This help',
  ].join('\n');
  const options = Object.fromEntries(described.map(([option]) => [option, { type: 'string' }]));
  options.help = { type: 'boolean', short: 'h' };
  // Each option of the branding, by its key.
  const optionOfKey = { machine: 'machine', program: 'program', versionLanguage: VERSION_LANGUAGE,
    ...Object.fromEntries(fields.map((field) => [keyOf(field), optionOf(field)])) };

  // { help, out, branding }: the branding's options by key, with the files' paths.
  const parse = (args) => {
    let values;
    try {
      ({ values } = parseArgs({ args, options, strict: true, allowPositionals: false }));
    } catch (error) {
      if (!error.code?.startsWith('ERR_PARSE_ARGS_')) throw error;
      throw new OptionError(error.message);
    }
    const branding = Object.fromEntries(Object.entries(optionOfKey).map(([key, option]) => [key, values[option]]));
    if (!values.help) checkChoices(data, branding, (key) => `--${optionOfKey[key]}`);
    return { help: values.help, out: values.out, branding };
  };
  return { usage, help, parse };
}

// Words joined into lines of at most 80 characters, the later lines indented.
function wrap(words) {
  const lines = [words[0]];
  for (const word of words.slice(1)) {
    if (lines.at(-1).length + 1 + word.length > 80) lines.push(`      ${word}`);
    else lines[lines.length - 1] += ` ${word}`;
  }
  return lines.join('\n');
}

// TEXT in lines of at most 80 characters where it follows help's six blanks.
const helpText = (text) => wrap(`      ${text}`.split(/(?<=\S) /)).trimStart();

// The program branded as the options say, with the files they name read. Writes it;
// returns where and its size.
function brand(data, given) {
  const fileKeys = ['program', ...data.fields.filter((field) => field.kind === 'icon').map(keyOf)];
  const branding = Object.fromEntries(Object.entries(given.branding).map(([key, value]) =>
    [key, fileKeys.includes(key) && value !== undefined ? readUserFile(value, key) : value]));
  const { bytes, fileName } = checkedCopy(data, branding);
  const out = given.out ?? fileName;
  writeWhole(out, bytes);
  return { out, size: bytes.length };
}

// Why a file cannot be read or written, as the refusal's values: the system error's code,
// which the catalogue words, and the system's own words, for a code that it does not.
const reason = (error) => ({ reason: error.code, systemMessage: error.message });

// The bytes of the file at PATH, which option FILE names (program, icon).
export function readUserFile(path, file) {
  try {
    return new Uint8Array(readFileSync(path));
  } catch (error) {
    throw new BrandingError('fileUnreadable', { file, path, ...reason(error) }, { cause: error });
  }
}

// The file written whole or not at all: into a file of its own beside it, then renamed
// over it. Its folder is made where it is missing, as a pipeline's dist/ often is, and
// taken away again if the file cannot be written.
export function writeWhole(path, bytes) {
  const temporary = join(dirname(path), `.${basename(path)}.${process.pid}.tmp`);
  let madeFolder;
  try {
    madeFolder = mkdirSync(dirname(path), { recursive: true });
    writeFileSync(temporary, bytes);
    renameSync(temporary, path);
  } catch (error) {
    if (madeFolder) rmSync(madeFolder, { recursive: true });
    else if (existsSync(temporary)) rmSync(temporary);
    throw new BrandingError('fileUnwritable', { path, ...reason(error) }, { cause: error });
  }
}
