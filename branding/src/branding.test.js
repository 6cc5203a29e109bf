// SPDX-FileCopyrightText: 2026 Launcher contributors
// SPDX-License-Identifier: MIT-0
// The branding logic against the built programs, in Node: what it writes, what it
// reads back, what it refuses. The programs and the fields that CMake wrote are given
// by CTest:
//   LAUNCHER_TEST_PROGRAMS=x86.exe:x64.exe:arm64.exe LAUNCHER_TEST_FIELDS=build/branding-fields.json \
//   node --test branding/src/branding.test.js
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { readFileSync } from 'node:fs';
import { NtExecutable, NtExecutableResource, Resource, Data } from 'resedit';
import {
  BrandingError, EXECUTION_LEVELS, ICON_SIZES, brandProgram, brandedSize, brandingFrom, checkFileName, fieldValues,
  hasPngSignature, iconFromImages, parseVersion, readIconFile, readProgram,
} from './branding.js';
import {
  asLibrary, asSigned, checkSumOffset, dataDirectory, fileHeader, optionalHeader, withAppended, withSubsystem,
  withSymbolTable,
} from '../../tests/page/other-programs.mjs';
import { peCheckSum, storedCheckSum } from '../../tests/page/pe-checksum.mjs';
import { VERSION_LANGUAGES, VERSION_LANGUAGE_TAGS } from './version-languages.js';

const programs = (process.env.LAUNCHER_TEST_PROGRAMS ?? '').split(':').filter(Boolean)
  .map((path) => ({ path, bytes: new Uint8Array(readFileSync(path)) }));
const toolIcon = new Uint8Array(readFileSync(new URL('../../tests/fixtures/tool.ico', import.meta.url)));

test('the programs to brand are given', () => {
  assert.equal(programs.length, 3, 'LAUNCHER_TEST_PROGRAMS names the x86, x64 and ARM64 programs');
  assert.deepEqual(programs.map(({ bytes }) => readProgram(bytes).machine).sort(), ['arm64', 'x64', 'x86']);
});

const branding = {
  name: 'Acme Tool 日本',
  strings: {
    ProductName: 'Acme "Quoted" Tool',
    CompanyName: 'Ünïcode & Söhne 日本',
    FileDescription: 'Starts Acme; 100% batch',
    LegalCopyright: '© 2026 Acme Ltd.',
  },
  fileVersion: '2.3.4.5',
  productVersion: '7.8',
  level: 'requireAdministrator',
  icon: toolIcon,
};

// A picture's images as the page makes them: a red square, transparent at its corners.
function picture() {
  return ICON_SIZES.map((size) => {
    if (size >= 256) return { size, png: new Uint8Array([0x89, 0x50, 0x4e, 0x47, 0x0d, 0x0a, 0x1a, 0x0a, 1, 2, 3]) };
    const rgba = new Uint8Array(size * size * 4);
    for (let i = 0; i < size * size; ++i) rgba.set([255, 0, 0, i === 0 ? 0 : 255], i * 4);
    return { size, rgba };
  });
}

function withoutCheckSum(program) {
  const bytes = program.slice();
  new DataView(bytes.buffer).setUint32(checkSumOffset(bytes), 0, true);
  return bytes;
}

const resourcesOf = (bytes) => NtExecutableResource.from(NtExecutable.from(bytes)).entries;
const RT_ICON = 3;
const RT_GROUP_ICON = 14;
const RT_VERSION = 16;
const ENGLISH_US = 0x0409;
// Each resource of TYPE as [id, language].
const namesOf = (bytes, type) => resourcesOf(bytes).filter((e) => e.type === type).map((e) => [e.id, e.lang]);

// A block of a version resource, read as Windows' version API reads it, apart from
// resedit: its key, its value's bytes, and the blocks it holds.
function versionBlock(bytes, at = 0) {
  const data = new DataView(bytes.buffer, bytes.byteOffset, bytes.byteLength);
  const align4 = (offset) => (offset + 3) & ~3;
  const end = at + data.getUint16(at, true);
  const isText = data.getUint16(at + 4, true) === 1;
  let key = '';
  let i = at + 6;
  for (; data.getUint16(i, true) !== 0; i += 2) key += String.fromCharCode(data.getUint16(i, true));
  const valueStart = align4(i + 2);
  const valueEnd = valueStart + data.getUint16(at + 2, true) * (isText ? 2 : 1);
  const children = [];
  for (let child = align4(valueEnd); child < end; child = align4(child + data.getUint16(child, true))) {
    children.push(versionBlock(bytes, child));
  }
  return { key, value: bytes.subarray(valueStart, valueEnd), children };
}
// The version information's string tables, by key ("041104b0"), and its Translation, as
// [language, code page] pairs.
function versionLanguagesOf(bytes) {
  const [version] = resourcesOf(bytes).filter((e) => e.type === RT_VERSION);
  const root = versionBlock(new Uint8Array(version.bin));
  const child = (block, key) => block.children.find((c) => c.key === key);
  const translation = child(child(root, 'VarFileInfo'), 'Translation').value;
  const words = new DataView(translation.buffer, translation.byteOffset, translation.byteLength);
  return {
    tables: child(root, 'StringFileInfo').children.map((table) => table.key.toLowerCase()),
    translation: Array.from({ length: translation.length / 2 }, (_, i) => words.getUint16(i * 2, true)),
  };
}
// The string table's key of a language, with the Unicode code page, 1200.
const tableKey = (id) => `${id.toString(16).padStart(4, '0')}04b0`;
const sectionNames = (bytes) => NtExecutable.from(bytes).getAllSections().map((s) => s.info.name);
const text = (bytes) => new TextDecoder().decode(bytes);

// Files of other kinds, each made of a program, and the message that refuses them. Where
// a file is of two kinds, what it is comes first, then whether it is signed, then what it
// carries, then what cannot be read.
const LIBRARY = 'This file is a library (a DLL), not a program: Windows does not start it as one.';
const SIGNED = 'This program is signed, and branding it would break its signature. Brand an unsigned copy first, then sign the branded program.';
const SYMBOLS = 'This program still carries its symbol table, which branding would break. Strip it (with strip, or link it with -s), then brand it.';
const notForTheDesktop = (kind) => `This file is ${kind}, not a program for the Windows desktop.`;
// Resources that cannot be read, as where the debug sections of a build that was not
// stripped follow them.
const withResourcesOfNoSize = (program) => {
  const bytes = program.slice();
  new DataView(bytes.buffer).setUint32(dataDirectory(bytes, 2) + 4, 0, true);
  return bytes;
};
const OTHER_KINDS = [
  ['a DLL', asLibrary, LIBRARY],
  ['a driver', (b) => withSubsystem(b, 1), notForTheDesktop('a driver or a native system program')],
  ['an EFI application', (b) => withSubsystem(b, 10), notForTheDesktop('an EFI application')],
  ['a Windows boot application', (b) => withSubsystem(b, 16), notForTheDesktop('a Windows boot application')],
  ['a Windows CE program', (b) => withSubsystem(b, 9), notForTheDesktop('a Windows CE program')],
  ['an Xbox program', (b) => withSubsystem(b, 14), notForTheDesktop('an Xbox program')],
  ['an image of no subsystem', (b) => withSubsystem(b, 0), notForTheDesktop('a program for an unknown system (subsystem 0)')],
  ['a program with a symbol table', withSymbolTable, SYMBOLS],
  ['a program with a symbol table of no symbols', (b) => withSymbolTable(b, 0), SYMBOLS],
  ['a DLL with a symbol table', (b) => withSymbolTable(asLibrary(b)), LIBRARY],
  ['a signed program', asSigned, SIGNED],
  ['a signed DLL', (b) => asSigned(asLibrary(b)), LIBRARY],
  ['an EFI DLL', (b) => asLibrary(withSubsystem(b, 10)), LIBRARY],
  ['an EFI application with a symbol table', (b) => withSymbolTable(withSubsystem(b, 10)), notForTheDesktop('an EFI application')],
  ['a signed program with a symbol table', (b) => asSigned(withSymbolTable(b)), SIGNED],
  ['a program with a symbol table whose resources cannot be read', (b) => withResourcesOfNoSize(withSymbolTable(b)), SYMBOLS],
];

for (const { bytes } of programs) {
  const machine = readProgram(bytes).machine;

  test(`${machine}: the branded program reads back as it was branded`, () => {
    const branded = brandProgram(bytes, branding);
    const read = readProgram(branded);
    assert.equal(read.machine, machine);
    assert.equal(read.name, branding.name);
    assert.deepEqual(read.strings, {
      ...readProgram(bytes).strings,
      ...branding.strings,
      FileVersion: '2.3.4.5',
      ProductVersion: '7.8.0.0',
      InternalName: branding.name,
      OriginalFilename: `${branding.name}.exe`,
    });
    assert.equal(read.fileVersion, '2.3.4.5');
    assert.equal(read.productVersion, '7.8.0.0');
    assert.equal(read.level, 'requireAdministrator');
  });

  test(`${machine}: the icon is group 1 in its own language, with the icon file's images`, () => {
    const entries = resourcesOf(brandProgram(bytes, branding));
    const groups = entries.filter((e) => e.type === 14);
    assert.deepEqual(groups.map((g) => [g.id, g.lang]), [[1, 1033]]);
    const icon = readIconFile(toolIcon);
    const images = entries.filter((e) => e.type === 3);
    assert.deepEqual(images.map((e) => new Uint8Array(e.bin)),
      icon.icons.map((item) => new Uint8Array(item.data.generate())));
  });

  test(`${machine}: a smaller icon leaves no image of the old one, and the file shrinks back`, () => {
    const small = iconFromImages(picture().slice(0, 1));
    const direct = brandProgram(bytes, { ...branding, icon: small });
    const over = brandProgram(brandProgram(bytes, branding), { ...branding, icon: small });
    assert.equal(resourcesOf(over).filter((e) => e.type === 3).length, 1);
    assert.deepEqual(over, direct);
  });

  test(`${machine}: the manifest changes in its level alone`, () => {
    const manifest = (b) => text(resourcesOf(b).find((e) => e.type === 24).bin);
    const before = manifest(bytes);
    const after = manifest(brandProgram(bytes, branding));
    assert.equal(after, before.replace(/level="asInvoker"/, 'level="requireAdministrator"'));
    assert.notEqual(after, before);
  });

  test(`${machine}: the checksum is right, and the section names are the program's`, () => {
    const branded = brandProgram(bytes, branding);
    assert.equal(storedCheckSum(branded), peCheckSum(branded));
    assert.deepEqual(sectionNames(branded), sectionNames(bytes));
  });

  test(`${machine}: without Node's Buffer, as in a browser, the bytes are the same`, () => {
    const withBuffer = brandProgram(bytes, branding);
    const buffer = globalThis.Buffer;
    let without;
    try {
      delete globalThis.Buffer;
      without = brandProgram(bytes, branding);
    } finally {
      globalThis.Buffer = buffer;
    }
    assert.deepEqual(sectionNames(without), sectionNames(bytes));
    assert.deepEqual(without, withBuffer);
  });

  test(`${machine}: branding again with what it reads back changes no byte`, () => {
    for (const versionLanguage of [undefined, 'ja-JP']) {
      const branded = brandProgram(bytes, { ...branding, versionLanguage });
      const read = readProgram(branded);
      const again = brandProgram(branded, { ...read, icon: read.icon });
      assert.deepEqual(again, branded, versionLanguage);
      assert.deepEqual(brandProgram(branded, { ...read, icon: null }), branded, versionLanguage);
      assert.deepEqual(brandProgram(bytes, { ...branding, versionLanguage }), branded, versionLanguage);
      // A language not given keeps the program's.
      assert.deepEqual(brandProgram(branded, branding), branded, versionLanguage);
    }
  });

  test(`${machine}: the version information in each language, alone, and the icon in its own`, async (t) => {
    const english = brandProgram(bytes, branding);
    for (const { tag, id } of VERSION_LANGUAGES.filter((l) => ['en-US', 'ja-JP', 'zh-CN', 'es-ES'].includes(l.tag))) {
      await t.test(tag, () => {
        const branded = brandProgram(bytes, { ...branding, versionLanguage: tag });
        const read = readProgram(branded);
        assert.deepEqual([read.versionLanguage, read.versionLanguageId], [tag, id]);
        assert.deepEqual(read.strings, readProgram(english).strings);
        assert.equal(brandedSize(bytes, { ...branding, versionLanguage: tag }), branded.length);
        // One version resource, one string table and one translation, all in the language.
        assert.deepEqual(namesOf(branded, RT_VERSION), [[1, id]]);
        assert.deepEqual(versionLanguagesOf(branded), { tables: [tableKey(id)], translation: [id, 1200] });
        // The icon stays where it was: no second group 1, no image of another language.
        assert.deepEqual(namesOf(branded, RT_GROUP_ICON), [[1, ENGLISH_US]]);
        assert.ok(namesOf(branded, RT_ICON).every(([, lang]) => lang === ENGLISH_US));
        assert.deepEqual(readProgram(branded).icon, readProgram(english).icon);
      });
    }
    assert.deepEqual(brandProgram(bytes, { ...branding, versionLanguage: 'en-US' }), english,
      'the builds\' own language, given, is as good as none');
  });

  test(`${machine}: branding a copy again in another language gives the bytes of branding the program so`, () => {
    for (const icon of [toolIcon, null]) {
      for (const languages of [['ja-JP', 'zh-CN'], ['ja-JP', 'en-US'], ['en-US', 'ko-KR', 'de-DE', 'ja-JP'],
        ['zh-TW', undefined]]) {
        const last = languages.findLast((language) => language !== undefined);
        const copy = languages.reduce((program, versionLanguage) =>
          brandProgram(program, { ...branding, icon, versionLanguage }), bytes);
        assert.deepEqual(copy, brandProgram(bytes, { ...branding, icon, versionLanguage: last }), languages.join(' then '));
      }
    }
  });

  test(`${machine}: a file of another kind is refused, and the message says what it is`, () => {
    assert.throws(() => readProgram(withResourcesOfNoSize(bytes)), /resources cannot be read/);
    for (const [what, make, message] of OTHER_KINDS) {
      const file = make(bytes);
      for (const [name, read] of [['readProgram', readProgram], ['brandProgram', brandProgram], ['brandedSize', brandedSize]]) {
        assert.throws(() => read(file, branding), (error) => error instanceof BrandingError && error.message === message,
          `${what}, ${name}`);
      }
    }
  });

  test(`${machine}: a console program is branded, and stays one`, () => {
    const branded = brandProgram(withSubsystem(bytes, 3), branding);
    assert.equal(readProgram(branded).name, branding.name);
    assert.equal(new DataView(branded.buffer).getUint16(optionalHeader(branded) + 68, true), 3);
  });

  test(`${machine}: data appended to the program follows the branded program byte for byte`, () => {
    // Of an odd size, so that its last byte is a word of its own in the checksum.
    const appended = Uint8Array.from({ length: 100_001 }, (_, i) => (i * 151 + (i >> 8)) & 0xff);
    const program = withAppended(bytes, appended);
    // The tool's icon makes the resources grow, and moves the data.
    for (const icon of [null, toolIcon]) {
      const alone = brandProgram(bytes, { ...branding, icon });
      const branded = brandProgram(program, { ...branding, icon });
      assert.deepEqual(branded.subarray(alone.length), appended);
      assert.deepEqual(withoutCheckSum(branded.subarray(0, alone.length)), withoutCheckSum(alone));
      assert.equal(storedCheckSum(branded), peCheckSum(branded));
      assert.equal(brandedSize(program, { ...branding, icon }), branded.length);
      assert.deepEqual(readProgram(branded), readProgram(alone));
    }
    assert.notEqual(brandProgram(program, { ...branding, icon: toolIcon }).length - appended.length, bytes.length);
  });
}

test('a file that is no Windows program for x86, x64 or ARM64 is refused', () => {
  const arm32 = new Uint8Array(programs[0].bytes);
  new DataView(arm32.buffer).setUint16(fileHeader(arm32), 0x01c4, true);
  for (const bytes of [new TextEncoder().encode('@echo off\r\n'), new Uint8Array(0), toolIcon, arm32,
    programs[0].bytes.subarray(0, 100)]) {
    assert.throws(() => readProgram(bytes), (error) => error instanceof BrandingError
      && /not a Windows program for x86, x64 or ARM64/.test(error.message));
  }
});

// The program with its version information in language ID, as another tool writes it:
// its resource, its string table and its translation.
function withVersionLanguage(bytes, id) {
  const exe = NtExecutable.from(bytes);
  const resources = NtExecutableResource.from(exe);
  const [info] = Resource.VersionInfo.fromEntries(resources.entries);
  const [table] = info.getAllLanguagesForStringValues();
  const values = info.getStringValues(table);
  info.removeAllStringValues(table);
  info.setStringValues({ lang: id, codepage: 1200 }, values);
  resources.entries = resources.entries.filter((e) => e.type !== RT_VERSION);
  info.lang = id;
  info.outputToResourceEntries(resources.entries);
  resources.outputResource(exe);
  return new Uint8Array(exe.generate());
}

test('a program in a language not in the list reads as it is, keeps it, and is branded into one of the list', () => {
  const frenchCanadian = 0x0c0c;
  for (const [id, tag] of [[frenchCanadian, null], [0, null], [0x0411, 'ja-JP']]) {
    const program = withVersionLanguage(programs[0].bytes, id);
    const read = readProgram(program);
    assert.deepEqual([read.versionLanguage, read.versionLanguageId], [tag, id]);
    const kept = brandProgram(program, branding);
    assert.deepEqual(namesOf(kept, RT_VERSION), [[1, id]]);
    assert.deepEqual(versionLanguagesOf(kept), { tables: [tableKey(id)], translation: [id, 1200] });
    assert.deepEqual(brandProgram(kept, { ...readProgram(kept), icon: null }), kept);
    assert.deepEqual(brandProgram(program, { ...branding, versionLanguage: 'de-DE' }),
      brandProgram(programs[0].bytes, { ...branding, versionLanguage: 'de-DE' }));
  }
});

test('version languages: a tag of the list, as it is, and nothing else', () => {
  const tags = VERSION_LANGUAGE_TAGS;
  assert.equal(tags[0], 'en-US', 'the builds\' own language first, the default');
  assert.equal(new Set(tags).size, tags.length);
  assert.equal(new Set(VERSION_LANGUAGES.map((l) => l.id)).size, tags.length);
  for (const { tag, id, name } of VERSION_LANGUAGES) {
    // A LANGID: a primary language in its low 10 bits, a sublanguage in its high 6, neither 0.
    assert.ok(Number.isInteger(id) && id > 0 && id <= 0xffff && (id & 0x3ff) !== 0 && id >> 10 !== 0, tag);
    assert.equal(Intl.getCanonicalLocales(tag)[0], tag);
    assert.match(name, /^[A-Z][a-z]+ \(.+\)$/, tag);
  }
  for (const bad of ['ja', 'ja-jp', 'JA-JP', 'ja_JP', ' ja-JP', 'en', '', 'x-klingon', 0x0411, 1041, {}, true]) {
    for (const make of [brandProgram, brandedSize]) {
      assert.throws(() => make(programs[0].bytes, { ...branding, versionLanguage: bad }), (error) =>
        error instanceof BrandingError && error.code === 'badVersionLanguage'
        && error.values.language === bad && error.values.languages.join() === tags.join(),
      `${make.name}: ${JSON.stringify(bad)}`);
    }
  }
});

test('versions: one to four numbers from 0 to 65535, the missing ones 0', () => {
  for (const [given, parts] of [
    ['1', [1, 0, 0, 0]], ['2.3', [2, 3, 0, 0]], ['65535.0.1', [65535, 0, 1, 0]], ['0.0.0.0', [0, 0, 0, 0]],
    ['1.2.3.4', [1, 2, 3, 4]], ['007.1', [7, 1, 0, 0]],
  ]) {
    assert.deepEqual(parseVersion(given), parts, given);
  }
  for (const bad of ['', '1.2.3.4.5', '65536', '1.-1', '1..2', 'v1', '1.2.', '+1', '1e3', '1 2', '١', '0x10']) {
    assert.throws(() => parseVersion(bad), BrandingError, bad);
  }
});

test('file names: what Windows can use, and nothing else', () => {
  for (const good of ['Acme Tool', 'launcher', '日本のツール', 'CONSOLE', 'con-tool', 'COM0', 'LPT10', 'a.b', '.hidden']) {
    assert.equal(checkFileName(good), good);
  }
  for (const bad of ['', ...'\\/:*?"<>|'.split('').map((c) => `a${c}b`), 'tool.', 'tool ', 'CON', 'con.txt',
    'Prn', 'AUX.exe', 'NUL', 'COM1', 'com9.tar.gz', 'LPT1', 'lpt9', 'tab\tname']) {
    assert.throws(() => checkFileName(bad), BrandingError, JSON.stringify(bad));
  }
});

test('an icon made from a picture has every size, the largest as PNG, transparency in its mask', () => {
  const icon = Data.IconFile.from(iconFromImages(picture()));
  assert.deepEqual(icon.icons.map((item) => item.width || 256), ICON_SIZES);
  const largest = icon.icons.at(-1).data;
  assert.ok(largest.isRaw() && hasPngSignature(new Uint8Array(largest.bin)));
  const sixteen = icon.icons[0].data;
  assert.equal(sixteen.bitmapInfo.bitCount, 32);
  // The top-left pixel is transparent: its mask bit is in the last mask row (bottom-up).
  const masks = new Uint8Array(sixteen.masks);
  assert.equal(masks[15 * 4], 0x80);
  assert.equal(masks.reduce((sum, b) => sum + b, 0), 0x80);
  // Red, written as BGRA, in the first pixel of the bottom row.
  assert.deepEqual([...new Uint8Array(sixteen.pixels, 0, 4)], [0, 0, 255, 255]);
});

test('a broken icon or one of another kind is refused', () => {
  for (const bad of [toolIcon.subarray(0, 30), new TextEncoder().encode('GIF89a....'),
    new Uint8Array([0, 0, 1, 0, 0, 0]), programs[0]?.bytes ?? new Uint8Array(1)]) {
    assert.throws(() => readIconFile(bad), BrandingError);
  }
  assert.throws(() => brandProgram(programs[0].bytes, { ...branding, icon: toolIcon.subarray(0, 30) }), BrandingError);
});

// The fields as cmake/Branding.cmake lists them, each with the id that keys its
// value and the version string that it fills.
const FIELDS = [
  { kind: 'name', id: 'file-name', versionString: 'InternalName' },
  { kind: 'icon', id: 'icon', versionString: null },
  { kind: 'text', id: 'product-name', versionString: 'ProductName' },
  { kind: 'text', id: 'file-description', versionString: 'FileDescription' },
  { kind: 'text', id: 'company', versionString: 'CompanyName' },
  { kind: 'text', id: 'copyright', versionString: 'LegalCopyright' },
  { kind: 'version', id: 'file-version', versionString: 'FileVersion' },
  { kind: 'version', id: 'product-version', versionString: 'ProductVersion' },
  { kind: 'level', id: 'rights', versionString: null },
];
// Orders that the build could list them in: versions, texts or all swapped.
const swapped = (list, a, b) => list.map((field, i) => list[i === a ? b : i === b ? a : i]);
const FIELD_ORDERS = [
  ['as listed', FIELDS],
  ['the versions swapped', swapped(FIELDS, 6, 7)],
  ['two texts swapped', swapped(FIELDS, 2, 5)],
  ['reversed', [...FIELDS].reverse()],
];

test('the fields map to a branding and back by their keys, in whatever order they come', async (t) => {
  const values = {
    'file-name': branding.name,
    icon: toolIcon,
    'product-name': branding.strings.ProductName,
    'file-description': branding.strings.FileDescription,
    company: branding.strings.CompanyName,
    copyright: branding.strings.LegalCopyright,
    'file-version': branding.fileVersion,
    'product-version': branding.productVersion,
    rights: branding.level,
  };
  const branded = brandProgram(programs[0].bytes, branding);
  const read = readProgram(branded);
  for (const [what, fields] of FIELD_ORDERS) {
    await t.test(what, () => {
      assert.deepEqual(brandingFrom(fields, values), branding);
      // The program's own values, as the page shows them and brand.mjs keeps them; its
      // icon kept as it is.
      assert.deepEqual(fieldValues(fields, read), { ...values, icon: null, 'product-version': '7.8.0.0' });
      assert.deepEqual(brandProgram(branded, brandingFrom(fields, fieldValues(fields, read))), branded);
    });
  }
});

test('a program\'s own values: a version string it lacks is empty, a level Windows does not know the first', () => {
  const own = { ...readProgram(programs[0].bytes), strings: { ProductName: 'Only this' }, level: 'admin' };
  const values = fieldValues(FIELDS, own);
  assert.deepEqual([values['product-name'], values.company, values.rights],
    ['Only this', '', 'asInvoker']);
});

test('the execution levels are those that CMake checks LAUNCHER_EXECUTION_LEVEL against, in its order', () => {
  assert.ok(process.env.LAUNCHER_TEST_FIELDS, 'LAUNCHER_TEST_FIELDS names the branding fields that CMake wrote');
  const { executionLevels } = JSON.parse(readFileSync(process.env.LAUNCHER_TEST_FIELDS, 'utf8'));
  // The first is the default of both, the program's as built and the page's.
  assert.deepEqual(EXECUTION_LEVELS, executionLevels);
});

test('rights: the execution levels that Windows knows, each written as it is, and nothing else', async (t) => {
  const manifestLevel = (bytes) => /level="([^"]*)"/.exec(text(resourcesOf(bytes).find((e) => e.type === 24).bin))[1];
  for (const level of ['asInvoker', 'highestAvailable', 'requireAdministrator']) {
    await t.test(level, () => {
      const branded = brandProgram(programs[0].bytes, { ...branding, level });
      assert.equal(manifestLevel(branded), level);
      assert.equal(readProgram(branded).level, level);
    });
  }
  for (const bad of ['admin', '$&', '$1$2', '$`', '"/><x', '', 'asinvoker', ' asInvoker', 'asInvoker ',
    'requireAdministrator"', 'highestAvailable\u0000', undefined, null, 0]) {
    await t.test(`${JSON.stringify(bad)} is refused`, () => {
      for (const make of [brandProgram, brandedSize]) {
        assert.throws(() => make(programs[0].bytes, { ...branding, level: bad }), (error) => error instanceof BrandingError
          && error.message === `"${bad}" is no level of rights: give asInvoker, highestAvailable or requireAdministrator.`,
        make.name);
      }
    });
  }
});

test('a bad name or version brands nothing', () => {
  assert.throws(() => brandProgram(programs[0].bytes, { ...branding, name: 'CON' }), BrandingError);
  assert.throws(() => brandProgram(programs[0].bytes, { ...branding, fileVersion: '1.2.3.65536' }), BrandingError);
  assert.throws(() => brandProgram(programs[0].bytes, { ...branding, productVersion: '' }), BrandingError);
  // Nor does the preview's size.
  assert.throws(() => brandedSize(programs[0].bytes, { ...branding, name: 'CON' }), BrandingError);
});
