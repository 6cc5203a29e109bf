// SPDX-FileCopyrightText: 2026 Launcher contributors
// SPDX-License-Identifier: MIT-0
// brand.mjs's command line, the page's twin for scripts: the same programs, the same
// fields (an option each, named after the field) and the same branding.js. build.mjs
// bundles it with the page's data into brand.mjs, which runs main(data, arguments).
import { existsSync, readFileSync, renameSync, rmSync, writeFileSync } from 'node:fs';
import { basename, dirname, join } from 'node:path';
import { parseArgs } from 'node:util';
import { BrandingError, brandProgram, iconFromFile, readProgram } from './branding.js';

const EXIT_BAD_INPUT = 1;
const EXIT_BAD_COMMAND_LINE = 2;

// A field's option: its name in lower case, with dashes ("File name": --file-name).
const optionOf = (field) => field.name.toLowerCase().replace(/\s+/g, '-');

class CommandLineError extends Error {}

// Runs brand.mjs with its data ({ fields, levels, programs }, as the page has it) and
// its arguments; returns the exit status.
export function main(data, args) {
  const command = commandLine(data);
  let given;
  try {
    given = command.parse(args);
  } catch (error) {
    if (!(error instanceof CommandLineError)) throw error;
    console.error(`brand.mjs: ${error.message}\n\n${command.usage}`);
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
// given, checked.
function commandLine({ fields, levels, programs }) {
  const machines = programs.map((p) => p.machine);
  const levelNames = levels.map((l) => l.level);
  const valueOf = { name: 'TEXT', text: 'TEXT', version: 'VERSION', icon: 'FILE', level: levelNames.join('|') };
  const described = [
    ['machine', machines.join('|'), 'The program to brand: the one for this machine, which brand.mjs holds'],
    ['program', 'FILE', 'The program to brand: this file instead'],
    ['out', 'FILE', 'Where to write the branded program; by default, its file name with .exe, in the current folder'],
    ...fields.map((field) => [optionOf(field), valueOf[field.kind], field.help]),
  ];
  const usage = wrap(['Usage: node brand.mjs', `(--machine ${machines.join('|')} | --program FILE)`,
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
  const levelOption = optionOf(fields.find((field) => field.kind === 'level'));

  const parse = (args) => {
    let values;
    try {
      ({ values } = parseArgs({ args, options, strict: true, allowPositionals: false }));
    } catch (error) {
      if (!error.code?.startsWith('ERR_PARSE_ARGS_')) throw error;
      throw new CommandLineError(error.message);
    }
    if (values.help) return values;
    if ((values.machine === undefined) === (values.program === undefined)) {
      throw new CommandLineError('give either --machine or --program');
    }
    if (values.machine !== undefined && !machines.includes(values.machine)) {
      throw new CommandLineError(`--machine is one of ${machines.join(', ')}, not "${values.machine}"`);
    }
    if (values[levelOption] !== undefined && !levelNames.includes(values[levelOption])) {
      throw new CommandLineError(`--${levelOption} is one of ${levelNames.join(', ')}, not "${values[levelOption]}"`);
    }
    return values;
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

// The program branded as the options say, as the page's form does: filled with the
// program's own branding, then changed by each field given. Writes it; returns where
// and its size.
function brand({ fields, levels, programs }, given) {
  const program = given.program === undefined
    ? new Uint8Array(Buffer.from(programs.find((p) => p.machine === given.machine).base64, 'base64'))
    : readUserFile(given.program, 'program');
  const own = readProgram(program);
  const levelNames = levels.map((l) => l.level);
  const branding = {
    name: own.name,
    strings: {},
    fileVersion: own.fileVersion,
    productVersion: own.productVersion,
    level: levelNames.includes(own.level) ? own.level : levelNames[0],
    icon: null,
  };
  for (const field of fields) {
    const value = given[optionOf(field)];
    if (field.kind === 'text') branding.strings[field.versionString] = value ?? own.strings[field.versionString] ?? '';
    if (value === undefined) continue;
    if (field.kind === 'name') branding.name = value;
    // The version string names brandProgram's key: FileVersion, fileVersion.
    if (field.kind === 'version') branding[field.versionString[0].toLowerCase() + field.versionString.slice(1)] = value;
    if (field.kind === 'level') branding.level = value;
    if (field.kind === 'icon') branding.icon = iconFromFile(readUserFile(value, 'icon'));
  }
  const bytes = brandProgram(program, branding);
  const out = given.out ?? `${branding.name}.exe`;
  writeWhole(out, bytes);
  return { out, size: bytes.length };
}

const REASONS = { ENOENT: 'there is no such file or folder', EACCES: 'permission denied', EISDIR: 'it is a folder' };
const reason = (error) => REASONS[error.code] ?? error.message;

function readUserFile(path, what) {
  try {
    return new Uint8Array(readFileSync(path));
  } catch (error) {
    throw new BrandingError(`The ${what} "${path}" cannot be read: ${reason(error)}.`);
  }
}

// The file written whole or not at all: into a file of its own beside it, then renamed
// over it.
function writeWhole(path, bytes) {
  const temporary = join(dirname(path), `.${basename(path)}.${process.pid}.tmp`);
  try {
    writeFileSync(temporary, bytes);
    renameSync(temporary, path);
  } catch (error) {
    if (existsSync(temporary)) rmSync(temporary);
    throw new BrandingError(`"${path}" cannot be written: ${reason(error)}.`);
  }
}
