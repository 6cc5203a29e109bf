// SPDX-FileCopyrightText: 2026 Launcher contributors
// SPDX-License-Identifier: MIT-0
// Every refusal, each from the smallest input that causes it: a BrandingError by name and
// class, with its code, its values and its English words; and the English catalogue,
// whose every code a refusal uses and whose every template its refusal's values fill.
// Given by CTest:
//   LAUNCHER_TEST_FIELDS=build/branding-fields.json LAUNCHER_TEST_PROGRAMS=x86.exe:x64.exe:arm64.exe \
//   node --test branding/src/refusals.test.js
import { after, test } from 'node:test';
import assert from 'node:assert/strict';
import { mkdtempSync, readFileSync, rmSync, symlinkSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { NtExecutable, NtExecutableResource } from 'resedit';
import { brandedCopy } from './brand-copy.js';
import { BrandingError } from './branding-error.js';
import { EXECUTION_LEVELS, brandProgram, readProgram } from './branding.js';
import { readUserFile, writeWhole } from './cli.js';
import { HEAD_BYTES, destinationOf } from './dropped-files.js';
import { ENGLISH, placeholders, wording } from './refusals.js';
import { VERSION_LANGUAGE_TAGS } from './version-languages.js';
import {
  asLibrary, asSigned, dataDirectory, withSubsystem, withSymbolTable,
} from '../../tests/page/other-programs.mjs';

const { LAUNCHER_TEST_FIELDS, LAUNCHER_TEST_PROGRAMS } = process.env;
assert.ok(LAUNCHER_TEST_FIELDS && LAUNCHER_TEST_PROGRAMS, 'LAUNCHER_TEST_FIELDS and LAUNCHER_TEST_PROGRAMS are given');
const { fields } = JSON.parse(readFileSync(LAUNCHER_TEST_FIELDS, 'utf8'));
const program = new Uint8Array(readFileSync(LAUNCHER_TEST_PROGRAMS.split(':')[0]));
const toolIcon = new Uint8Array(readFileSync(new URL('../../tests/fixtures/tool.ico', import.meta.url)));
const bytesOf = (text) => Uint8Array.from(text, (c) => c.charCodeAt(0));

const home = mkdtempSync(join(tmpdir(), 'refusals-'));
after(() => rmSync(home, { recursive: true }));
const aFile = join(home, 'a-file');
writeFileSync(aFile, 'not a folder');
const loop = join(home, 'loop');
symlinkSync(loop, loop);

// brand()'s way, with the page's data but a program of one's own.
const data = { fields, levels: EXECUTION_LEVELS.map((level) => ({ level })), programs: [] };
const brand = (options) => () => brandedCopy(data, { program, ...options });

const view = (bytes) => new DataView(bytes.buffer, bytes.byteOffset, bytes.byteLength);
const edited = (bytes, edit) => {
  const copy = bytes.slice();
  edit(copy, view(copy));
  return copy;
};
// The program with the first byte of TEXT (in UTF-16 where it says so) made BYTE.
const withTextChanged = (text, byte, encoding = 'utf8') => edited(program, (bytes) => {
  const at = Buffer.from(bytes.buffer).indexOf(Buffer.from(text, encoding));
  assert.ok(at > 0, `the program holds ${text}`);
  bytes[at] = byte;
});
// The program with resources that resedit writes as CHANGE leaves them.
const withResources = (bytes, change) => {
  const exe = NtExecutable.from(bytes);
  const resources = NtExecutableResource.from(exe);
  resources.entries = change(resources.entries);
  resources.outputResource(exe);
  return new Uint8Array(exe.generate());
};
// A PNG file that is its signature and an image header alone, WIDTH × HEIGHT pixels.
const pngHeader = (width, height) => edited(new Uint8Array(33), (bytes, data) => {
  bytes.set([0x89, 0x50, 0x4e, 0x47, 0x0d, 0x0a, 0x1a, 0x0a]);
  data.setUint32(8, 13);
  data.setUint32(12, 0x49484452); // "IHDR"
  data.setUint32(16, width);
  data.setUint32(20, height);
  bytes.set([8, 6], 24); // 8-bit RGBA
});
const RT_ICON = 3;
const RT_VERSION = 16;
const LEVELS = ['asInvoker', 'highestAvailable', 'requireAdministrator'];
const systemError = (code) => new RegExp(`^${code}: `);

// Each refusal: its code, the input, what throws it, its values (a RegExp matches a
// system's words) and its English words, as brand.mjs and the page say them.
const REFUSALS = [
  ['notAWindowsProgram', 'an empty file', brand({ program: new Uint8Array(0) }), {},
    'This file is not a Windows program for x86, x64 or ARM64.'],
  ['programBroken', 'a program of no sections',
    brand({ program: edited(program, (bytes, data) => data.setUint16(data.getUint32(0x3c, true) + 6, 0, true)) }), {},
    'This Windows program is broken: its headers cannot be read.'],
  ['libraryNotProgram', 'a DLL', brand({ program: asLibrary(program) }), {},
    'This file is a library (a DLL), not a program: Windows does not start it as one.'],
  ['notForTheDesktop', 'an EFI application', brand({ program: withSubsystem(program, 10) }), { kind: 'efiApplication' },
    'This file is an EFI application, not a program for the Windows desktop.'],
  ['unknownSubsystem', 'an image of no subsystem', brand({ program: withSubsystem(program, 0) }), { subsystem: 0 },
    'This file is a program for an unknown system (subsystem 0), not a program for the Windows desktop.'],
  ['signedProgram', 'a signed program', brand({ program: asSigned(program) }), {},
    'This program is signed, and branding it would break its signature. Brand an unsigned copy first, then sign the branded program.'],
  ['carriesSymbolTable', 'a program with a symbol table', brand({ program: withSymbolTable(program) }), {},
    'This program still carries its symbol table, which branding would break. Strip it (with strip, or link it with -s), then brand it.'],
  ['resourcesBroken', 'resources of no size',
    brand({ program: edited(program, (bytes, data) => data.setUint32(dataDirectory(bytes, 2) + 4, 0, true)) }), {},
    'This program\'s resources cannot be read.'],
  ['notOneOfOurs', 'a program without version information',
    brand({ program: withResources(program, (entries) => entries.filter((e) => e.type !== RT_VERSION)) }), {},
    'This program has no version information or no manifest: it is not one of ours.'],
  ['versionInfoBroken', 'version information of another key',
    brand({ program: withTextChanged('VS_VERSION_INFO', 0x57, 'utf16le') }), {},
    'This program\'s version information cannot be read.'],
  ['manifestBroken', 'a manifest that is not UTF-8', brand({ program: withTextChanged('<assembly', 0xff) }), {},
    'This program\'s manifest cannot be read.'],
  ['manifestWithoutLevel', 'a manifest without an execution level',
    brand({ program: withTextChanged('requestedExecutionLevel', 0x52) }), {},
    'The program\'s manifest asks for no execution level.'],
  ['programIconBroken', 'an icon group without its images', brand({
    program: withResources(brandProgram(program, { ...readProgram(program), icon: toolIcon }),
      (entries) => entries.filter((e) => e.type !== RT_ICON)),
  }), {}, 'This program\'s icon cannot be read.'],
  ['notAnIcon', 'a GIF picture for the icon', brand({ icon: new TextEncoder().encode('GIF89a') }), {},
    'The icon must be an .ico or a .png file.'],
  ['iconFileBroken', 'an .ico file cut short', brand({ icon: toolIcon.subarray(0, 30) }), {},
    'This .ico file is broken: it cannot be read.'],
  ['pictureBroken', 'a PNG signature alone', brand({ icon: pngHeader(1, 1).subarray(0, 8) }), {},
    'This PNG picture is broken: it cannot be read.'],
  ['pictureTooLarge', 'a picture 4097 pixels wide', brand({ icon: pngHeader(4097, 1) }),
    { width: 4097, height: 1, maxSide: 4096 },
    'This picture is 4097 × 1 pixels: an icon\'s picture may be at most 4096 pixels on a side.'],
  ['noFileName', 'an empty file name', brand({ fileName: '' }), {}, 'Give the program a file name.'],
  ['badFileNameCharacter', 'a file name with a colon', brand({ fileName: 'a:b' }), {},
    'A file name cannot hold any of \\ / : * ? " < > | or control characters.'],
  ['badFileNameEnd', 'a file name that ends with a dot', brand({ fileName: 'tool.' }), {},
    'A file name cannot end with a dot or a blank.'],
  ['reservedFileName', 'a device\'s name', brand({ fileName: 'CON' }), { name: 'CON' },
    '"CON" is a name Windows keeps for a device: choose another.'],
  ['badVersion', 'a version of five numbers', brand({ fileVersion: '1.2.3.4.5' }), { version: '1.2.3.4.5' },
    '"1.2.3.4.5" is no version: give one to four numbers from 0 to 65535, with dots between them, such as 2.1.0.0.'],
  // brand() refuses a level that there is none of as a TypeError, before it brands: the
  // branding logic refuses it for the page.
  ['badLevel', 'a level that is none', () => brandProgram(program, { ...readProgram(program), icon: null, level: 'root' }),
    { level: 'root', levels: LEVELS },
    '"root" is no level of rights: give asInvoker, highestAvailable or requireAdministrator.'],
  // Likewise a version language that is not in the list.
  ['badVersionLanguage', 'a language that is none',
    () => brandProgram(program, { ...readProgram(program), icon: null, versionLanguage: 'ja' }),
    { language: 'ja', languages: VERSION_LANGUAGE_TAGS },
    `"ja" is no language of the version information: give ${VERSION_LANGUAGE_TAGS.slice(0, -1).join(', ')} or sv-SE.`],
  // page.js refuses so where no program is chosen: the page alone, which Node does not run.
  ['noProgramChosen', 'no program chosen on the page', () => { throw new BrandingError('noProgramChosen'); }, {},
    'Choose a program above, or open one.'],
  ['fileUnreadable', 'an icon file that is not there', () => readUserFile(join(home, 'missing.png'), 'icon'),
    { file: 'icon', path: join(home, 'missing.png'), reason: 'ENOENT', systemMessage: systemError('ENOENT') },
    `The icon "${join(home, 'missing.png')}" cannot be read: there is no such file or folder.`],
  ['fileUnwritable', 'a file where a folder should be', () => writeWhole(join(aFile, 'tool.exe'), program),
    { path: join(aFile, 'tool.exe'), reason: 'EEXIST', systemMessage: systemError('EEXIST') },
    `"${join(aFile, 'tool.exe')}" cannot be written: a file stands in its path where a folder should be.`],
  // Files dropped on the page, or pasted, by their first bytes.
  ['droppedFileUnreadable', 'a folder dropped', () => destinationOf('art', null), { fileName: 'art' },
    'art cannot be read.'],
  ['droppedOneOfEach', 'a second program dropped', () => destinationOf('b.exe', program.subarray(0, HEAD_BYTES), ['program']),
    { fileName: 'b.exe' }, 'b.exe is not taken: drop one program and one icon at a time.'],
  ['droppedPictureRefused', 'a JPEG dropped, named as a PNG', () => destinationOf('photo.png', bytesOf('\xff\xd8\xff\xe0')),
    { fileName: 'photo.png', picture: 'jpeg' }, 'photo.png is a JPEG picture: the icon must be an .ico or a .png file.'],
  ['droppedFileUnknown', 'a text file dropped, named as an .exe', () => destinationOf('notes.exe', bytesOf('Notes\n')),
    { fileName: 'notes.exe' }, 'notes.exe is neither a program nor an icon: drop a program (.exe), an .ico or a .png file.'],
];

test('a dropped file goes where its first bytes say, whatever its name; a picture refused is named for what it is', () => {
  const cases = [
    ['tool.png', program.subarray(0, HEAD_BYTES), [], 'program'],
    ['tool.exe', toolIcon.subarray(0, HEAD_BYTES), [], 'icon'],
    ['tool.exe', toolIcon.subarray(0, HEAD_BYTES), ['program'], 'icon'],
    ['logo', readFileSync(new URL('../../tests/fixtures/wide-logo.png', import.meta.url)).subarray(0, HEAD_BYTES), [], 'icon'],
  ];
  for (const [fileName, head, taken, destination] of cases) assert.equal(destinationOf(fileName, head, taken), destination, fileName);
  const webp = refusal(() => destinationOf('a.webp', bytesOf('RIFF\0\0\0\0WEBPVP8 ')));
  assert.deepEqual([webp.code, webp.message], ['droppedPictureRefused', 'a.webp is a WebP picture: the icon must be an .ico or a .png file.']);
  assert.deepEqual(Object.keys(ENGLISH.words.picture).sort(), ['jpeg', 'webp']);
});

// The refusal that CAUSE throws, checked to be one.
function refusal(cause) {
  try {
    cause();
  } catch (error) {
    assert.ok(error instanceof BrandingError, error.stack);
    return error;
  }
  assert.fail('nothing was refused');
}

const matchesValues = (values, expected) => {
  assert.deepEqual(Object.keys(values).sort(), Object.keys(expected).sort());
  for (const [name, value] of Object.entries(expected)) {
    if (value instanceof RegExp) assert.match(values[name], value, name);
    else assert.deepEqual(values[name], value, name);
  }
};

test('each refusal is a BrandingError by name and class, with its code, its values and its English words', async (t) => {
  for (const [code, what, cause, values, message] of REFUSALS) {
    await t.test(`${code}: ${what}`, () => {
      const error = refusal(cause);
      assert.ok(error instanceof Error);
      assert.equal(error.name, 'BrandingError');
      assert.equal(error.code, code);
      matchesValues(error.values, values);
      assert.ok(Object.isFrozen(error.values));
      assert.equal(error.message, message);
      assert.equal(String(error), `BrandingError: ${message}`);
    });
  }
});

test('every code of the catalogue is a refusal above, once', () => {
  assert.deepEqual(REFUSALS.map(([code]) => code).sort(), Object.keys(ENGLISH.refusals).sort());
});

test('every template has its words, and every placeholder is a value that its refusal gives, and no other', async (t) => {
  for (const [code, what, cause] of REFUSALS) {
    await t.test(`${code}: ${what}`, () => {
      const template = ENGLISH.refusals[code];
      assert.equal(typeof template, 'string');
      assert.ok(template.trim().length > 0);
      const { values } = refusal(cause);
      // The system's own words stand for a reason that the catalogue does not word.
      const named = placeholders(template).concat(placeholders(template).includes('reason') ? ['systemMessage'] : []);
      assert.deepEqual(Object.keys(values).sort(), [...new Set(named)].sort());
    });
  }
});

test('each subsystem that is not the desktop\'s is refused for what it is, each kind in words', () => {
  const kinds = new Set();
  for (const subsystem of [...Array(21).keys(), 0xffff]) {
    if (subsystem === 2 || subsystem === 3) continue;
    const { code, values, message } = refusal(brand({ program: withSubsystem(program, subsystem) }));
    if (code === 'unknownSubsystem') {
      assert.deepEqual(values, { subsystem });
      continue;
    }
    assert.equal(code, 'notForTheDesktop', `subsystem ${subsystem}`);
    assert.ok(Object.hasOwn(ENGLISH.words.kind, values.kind), `subsystem ${subsystem}: ${values.kind}`);
    assert.equal(message, `This file is ${ENGLISH.words.kind[values.kind]}, not a program for the Windows desktop.`);
    kinds.add(values.kind);
  }
  assert.deepEqual([...kinds].sort(), Object.keys(ENGLISH.words.kind).sort(), 'every kind in words is one');
});

test('a file that cannot be read or written is refused with the system error\'s code, worded, or else its words', async (t) => {
  const tooLong = join(home, 'x'.repeat(300));
  for (const [what, cause, reason, words] of [
    ['a folder read', () => readUserFile(home, 'program'), 'EISDIR', 'it is a folder'],
    ['a name too long read', () => readUserFile(tooLong, 'icon'), 'ENAMETOOLONG', 'its name is too long'],
    ['a file where a folder should be, read', () => readUserFile(join(aFile, 'x.ico'), 'icon'), 'ENOTDIR',
      'a file stands in its path where a folder should be'],
    ['a file where a folder should be, deeper', () => writeWhole(join(aFile, 'sub', 'tool.exe'), program), 'ENOTDIR',
      'a file stands in its path where a folder should be'],
    ['a link to itself read, which the catalogue does not word', () => readUserFile(loop, 'icon'), 'ELOOP', undefined],
  ]) {
    await t.test(what, () => {
      const { code, values, message } = refusal(cause);
      assert.equal(values.reason, reason);
      assert.match(values.systemMessage, systemError(reason));
      assert.equal(ENGLISH.words.reason[reason], words);
      const said = words ?? values.systemMessage;
      assert.equal(message, code === 'fileUnreadable'
        ? `The ${values.file} "${values.path}" cannot be read: ${said}.` : `"${values.path}" cannot be written: ${said}.`);
    });
  }
  assert.deepEqual(Object.keys(ENGLISH.words.reason).sort(),
    ['EACCES', 'EEXIST', 'EISDIR', 'ENAMETOOLONG', 'ENOENT', 'ENOTDIR'], 'the reasons that brand.mjs words');
});

test('the words are the template\'s, filled: a list as alternatives; a code or a value missing is a fault of ours', () => {
  for (const [levels, words] of [[['a'], 'a'], [['a', 'b'], 'a or b'], [['a', 'b', 'c', 'd'], 'a, b, c or d']]) {
    assert.equal(wording('badLevel', { level: 'x', levels }), `"x" is no level of rights: give ${words}.`);
  }
  // A value given as it is, whatever it is.
  for (const level of [undefined, null, 0, '$&', '{level}']) {
    assert.equal(wording('badLevel', { level, levels: ['a'] }), `"${level}" is no level of rights: give a.`);
  }
  for (const [code, values] of [['noSuchCode', {}], ['toString', {}], ['reservedFileName', {}],
    ['pictureTooLarge', { width: 1, height: 1 }]]) {
    assert.throws(() => new BrandingError(code, values), (error) => !(error instanceof BrandingError)
      && /no refusal has the code|gives no/.test(error.message), code);
  }
});
