// SPDX-FileCopyrightText: 2026 Launcher contributors
// SPDX-License-Identifier: MIT-0
// The branding logic against hostile files, with fast-check: the programs of the three
// machines, an .ico file and a PNG picture, cut short, with bytes changed, and with the
// counts, sizes and offsets of their headers set to extremes. Every case either brands,
// and the branded program reads back with what was asked, a right checksum and the size
// that the preview shows, or is refused with a BrandingError; none takes a second. Each
// kind of file runs in a worker that the test watches, so that a case that never ends
// fails too, and says which.
//   LAUNCHER_TEST_PROGRAMS=x86.exe:x64.exe:arm64.exe node --test branding/src/branding.fuzz.test.js
// FUZZ_RUNS (cases of each kind of file), FUZZ_SEED (a number, or "random") and
// FUZZ_PATH (with the seed, replays one failure) change the run.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { readFileSync } from 'node:fs';
import { Worker, isMainThread, parentPort, workerData } from 'node:worker_threads';
import fc from 'fast-check';
import { BrandingError, brandProgram, brandedSize, iconFromFile, readIconFile, readProgram } from './branding.js';
import { peCheckSum, storedCheckSum } from '../../tests/page/pe-checksum.mjs';

const MAX_CASE_MS = 1000;
// A case still running after this long is taken to run for ever.
const HANG_MS = 20_000;
const DEFAULT_RUNS = 2000;
const DEFAULT_SEED = 20260101;
const EXTREMES = [0, 1, 0x7f, 0x80, 0xff, 0x7fff, 0x8000, 0xffff, 0x7fffffff, 0x80000000, 0xffffffff];

// Files that broke the branding once: the file, its fields set, and the message that
// now refuses it. What each did before is said beside it.
const FOUND = [
  // resedit read a block of no length for ever.
  ['x86 program', [['version VS_VERSION_INFO/VarFileInfo/Translation wLength', 0]], /version information cannot be read/],
  // "Offset is outside the bounds of the DataView": a name beyond the section.
  ['x86 program', [['resource 24/1/named entries', 1]], /resources cannot be read/],
  // "Invalid typed array length: 3791651686"
  ['x86 program', [['resource 16/1/1033 data size', 0xe2000000]], /resources cannot be read/],
  // "The encoded data was not valid for encoding utf-8"
  ['x86 program', [["resource 24/1/1033 data's first byte", 0xff]], /manifest cannot be read/],
  // "After Resource section, sections except for relocation are not supported": the
  // section before the resources reached over them.
  ['x64 program', [['.xdata VirtualSize', 0x7fffffff]], /headers cannot be read/],
  // Branded, but another directory that held the resources' start was moved for them.
  ['x86 program', [['directory 3 size', 0x7fff], ['directory 8 RVA', 0]], /resources cannot be read/],
  // Branded, with resources of no size found by their address, as a second section.
  ['arm64 program', [['directory 2 size', 0]], /resources cannot be read/],
  // Branded, with the version information written as a second resource.
  ['x64 program', [['resource 16/1 name', 0]], /no version information/],
  // Branded, over sections that overlapped in the file.
  ['x86 program', [['.reloc PointerToRawData', 127]], /headers cannot be read/],
  // Branded, with a wrong checksum in a file whose size was no multiple of 4.
  ['x86 program', [['FileAlignment', 1]], /headers cannot be read/],
  // Branded, with the grown resources over the relocations, which were not moved.
  ['x86 program', [['SectionAlignment', 0x80000000]], /headers cannot be read/],
  ['x86 program with an icon', [['icon group count', 0xffff]], /icon cannot be read/],
  // "Invalid typed array length: 4096": a compressed bitmap.
  ['.ico file', [['image 1 biCompression', 1], ['image 1 biSizeImage', 255]], /\.ico file is broken/],
  // A palette of 4 billion colours, read one by one.
  ['.ico file', [['image 0 biClrUsed', 0xffffffff]], /\.ico file is broken/],
  ['.ico file', [['image 0 size', 0xffffffff]], /\.ico file is broken/],
  ['.ico file', [['count', 0xffff]], /\.ico file is broken/],
];

const fixture = (name) => new Uint8Array(readFileSync(new URL(`../../tests/fixtures/${name}`, import.meta.url)));
const programs = (process.env.LAUNCHER_TEST_PROGRAMS ?? '').split(':').filter(Boolean)
  .map((path) => new Uint8Array(readFileSync(path)));
const toolIcon = fixture('tool.ico');
const picture = fixture('wide-logo.png');
const view = (bytes) => new DataView(bytes.buffer, bytes.byteOffset, bytes.byteLength);
const align4 = (offset) => Math.ceil(offset / 4) * 4;

const branding = {
  name: 'Acme Tool',
  strings: { ProductName: 'Acme', CompanyName: 'Acme Ltd.', FileDescription: 'Starts Acme', LegalCopyright: '© Acme' },
  fileVersion: '2.3.4.5',
  productVersion: '7.8.0.0',
  level: 'highestAvailable',
};

// The fields of a file's headers that a reader trusts, each { name, offset, width } (and
// bigEndian in a PNG), found in the file as it is, to be set to extremes.
function programFields(bytes) {
  const data = view(bytes);
  const fields = [];
  const field = (name, offset, width) => fields.push({ name, offset, width });
  const header = data.getUint32(0x3c, true);
  const optional = header + 24;
  const directories = optional + (data.getUint16(optional, true) === 0x20b ? 112 : 96);
  const table = optional + data.getUint16(header + 20, true);
  field('e_lfanew', 0x3c, 4);
  field('NumberOfSections', header + 6, 2);
  field('PointerToSymbolTable', header + 12, 4);
  field('NumberOfSymbols', header + 16, 4);
  field('SizeOfOptionalHeader', header + 20, 2);
  field('Characteristics', header + 22, 2);
  field('Magic', optional, 2);
  field('SectionAlignment', optional + 32, 4);
  field('FileAlignment', optional + 36, 4);
  field('Subsystem', optional + 68, 2);
  field('NumberOfRvaAndSizes', directories - 4, 4);
  for (let i = 0; i < 16; ++i) {
    field(`directory ${i} RVA`, directories + 8 * i, 4);
    field(`directory ${i} size`, directories + 8 * i + 4, 4);
  }
  const sections = [];
  for (let i = 0; i < data.getUint16(header + 6, true); ++i) {
    const at = table + 40 * i;
    const name = new TextDecoder().decode(bytes.subarray(at, at + 8)).replace(/\0+$/, '');
    field(`${name} VirtualSize`, at + 8, 4);
    field(`${name} VirtualAddress`, at + 12, 4);
    field(`${name} SizeOfRawData`, at + 16, 4);
    field(`${name} PointerToRawData`, at + 20, 4);
    sections.push({ address: data.getUint32(at + 12, true), offset: data.getUint32(at + 20, true) });
  }
  const resources = sections.find((s) => s.address === data.getUint32(directories + 16, true));
  const fileOffset = (address) => resources.offset + address - resources.address;

  const walk = (table, path) => {
    const at = resources.offset + table;
    field(`resource ${path}named entries`, at + 12, 2);
    field(`resource ${path}numbered entries`, at + 14, 2);
    const count = data.getUint16(at + 12, true) + data.getUint16(at + 14, true);
    for (let i = 0; i < count; ++i) {
      const entry = at + 16 + 8 * i;
      const name = `${path}${data.getUint32(entry, true)}`;
      field(`resource ${name} name`, entry, 4);
      field(`resource ${name} offset`, entry + 4, 4);
      const target = data.getUint32(entry + 4, true);
      if (target & 0x80000000) {
        walk(target & 0x7fffffff, `${name}/`);
        continue;
      }
      const dataEntry = resources.offset + target;
      const start = fileOffset(data.getUint32(dataEntry, true));
      field(`resource ${name} data RVA`, dataEntry, 4);
      field(`resource ${name} data size`, dataEntry + 4, 4);
      field(`resource ${name} data's first byte`, start, 1);
      if (path.startsWith('16/')) versionFields(start);
      if (path.startsWith('14/')) iconGroupFields(start);
    }
  };
  walk(0, '');
  return fields;

  // The version resource's blocks, each with its children after its key and value.
  function versionFields(start) {
    const block = (offset, end, path) => {
      let key = '';
      for (let at = offset + 6; data.getUint16(at, true) !== 0; at += 2) key += String.fromCharCode(data.getUint16(at, true));
      const name = `${path}${key}`;
      field(`version ${name} wLength`, offset, 2);
      field(`version ${name} wValueLength`, offset + 2, 2);
      field(`version ${name} wType`, offset + 4, 2);
      const valueLength = data.getUint16(offset + 2, true) * (data.getUint16(offset + 4, true) === 1 ? 2 : 1);
      const blockEnd = offset + data.getUint16(offset, true);
      for (let child = align4(align4(offset + 6 + 2 * key.length + 2) + valueLength); child < blockEnd;) {
        child = align4(block(child, blockEnd, `${name}/`));
      }
      return blockEnd;
    };
    block(start, Infinity, '');
  }

  function iconGroupFields(start) {
    field('icon group count', start + 4, 2);
    for (let i = 0; i < data.getUint16(start + 4, true); ++i) {
      const entry = start + 6 + 14 * i;
      for (const [name, at, width] of [['width', 0, 1], ['height', 1, 1], ['colours', 2, 1], ['planes', 4, 2],
        ['bit count', 6, 2], ['size', 8, 4], ['id', 12, 2]]) {
        field(`icon group image ${i} ${name}`, entry + at, width);
      }
    }
  }
}

function iconFields(bytes) {
  const data = view(bytes);
  const fields = [{ name: 'count', offset: 4, width: 2 }];
  for (let i = 0; i < data.getUint16(4, true); ++i) {
    const entry = 6 + 16 * i;
    for (const [name, at, width] of [['width', 0, 1], ['height', 1, 1], ['colours', 2, 1], ['planes', 4, 2],
      ['bit count', 6, 2], ['size', 8, 4], ['offset', 12, 4]]) {
      fields.push({ name: `image ${i} ${name}`, offset: entry + at, width });
    }
    const image = data.getUint32(entry + 12, true);
    for (const [name, at, width] of [['biSize', 0, 4], ['biWidth', 4, 4], ['biHeight', 8, 4], ['biBitCount', 14, 2],
      ['biCompression', 16, 4], ['biSizeImage', 20, 4], ['biClrUsed', 32, 4]]) {
      fields.push({ name: `image ${i} ${name}`, offset: image + at, width });
    }
  }
  return fields;
}

function pngFields(bytes) {
  const data = view(bytes);
  const fields = [];
  const field = (name, offset, width) => fields.push({ name, offset, width, bigEndian: true });
  for (let chunk = 8; chunk + 8 <= bytes.length; chunk += 12 + data.getUint32(chunk)) {
    const type = new TextDecoder().decode(bytes.subarray(chunk + 4, chunk + 8));
    field(`${type} length`, chunk, 4);
    if (type !== 'IHDR') continue;
    field('IHDR width', chunk + 8, 4);
    field('IHDR height', chunk + 12, 4);
    field('IHDR bit depth', chunk + 16, 1);
    field('IHDR colour type', chunk + 17, 1);
    field('IHDR interlace', chunk + 20, 1);
  }
  return fields;
}

// The changes of one case, applied in turn: the file cut at an offset, bytes added at
// its end, a byte changed, or a field set to an extreme.
const edits = (bytes, fields) => fc.array(fc.oneof(
  fc.record({ cutAt: fc.nat({ max: bytes.length - 1 }) }),
  fc.record({ appended: fc.uint8Array({ minLength: 1, maxLength: 7 }) }),
  fc.record({ byteAt: fc.nat({ max: bytes.length - 1 }), value: fc.integer({ min: 0, max: 255 }) }),
  { arbitrary: fc.record({ field: fc.constantFrom(...fields), value: fc.constantFrom(...EXTREMES) }), weight: 2 },
), { minLength: 1, maxLength: 4 });

function edited(bytes, changes) {
  let out = bytes.slice();
  for (const change of changes) {
    if ('cutAt' in change) {
      out = out.slice(0, change.cutAt);
    } else if ('appended' in change) {
      out = new Uint8Array([...out, ...change.appended]);
    } else if ('byteAt' in change) {
      if (change.byteAt < out.length) out[change.byteAt] = change.value;
    } else {
      const { offset, width, bigEndian } = change.field;
      for (let i = 0; i < width && offset + i < out.length; ++i) {
        out[offset + (bigEndian ? width - 1 - i : i)] = (change.value >>> (8 * i)) & 0xff;
      }
    }
  }
  return out;
}

// A PNG's chunks with their checksums made right again, as far as their lengths go, so
// that a changed field reaches the picture's decoder.
function withChunkChecksums(png) {
  const out = png.slice();
  const data = view(out);
  for (let chunk = 8; chunk + 12 <= out.length;) {
    const end = chunk + 8 + data.getUint32(chunk);
    if (end + 4 > out.length) break;
    data.setUint32(end, crc32(out.subarray(chunk + 4, end)));
    chunk = end + 4;
  }
  return out;
}

function crc32(bytes) {
  let crc = 0xffffffff;
  for (const byte of bytes) {
    crc ^= byte;
    for (let k = 0; k < 8; ++k) crc = (crc >>> 1) ^ (0xedb88320 & -(crc & 1));
  }
  return (crc ^ 0xffffffff) >>> 0;
}

// An .ico file's images, as their bytes.
function iconImages(ico) {
  const data = view(ico);
  return Array.from({ length: data.getUint16(4, true) }, (_, i) => {
    const offset = data.getUint32(6 + 16 * i + 12, true);
    return ico.slice(offset, offset + data.getUint32(6 + 16 * i + 8, true));
  });
}

// The images that branding writes for an icon file: each as resedit writes it.
const imagesToWrite = (ico) => readIconFile(ico).icons
  .map(({ data }) => new Uint8Array(data.isIcon() ? data.generate() : data.bin));

// One case: the program read and branded, as the page does, within the time allowed;
// the outcome, 'branded' or 'refused', or a failure of the property.
function brandsOrRefuses(program, icon) {
  const started = performance.now();
  let branded;
  let own;
  try {
    own = readProgram(program);
    branded = brandProgram(program, { ...branding, icon });
  } catch (error) {
    if (!(error instanceof BrandingError)) throw error;
  }
  const took = performance.now() - started;
  assert.ok(took <= MAX_CASE_MS, `the case took ${Math.round(took)} ms`);
  if (!branded) return { outcome: 'refused', took };

  const read = readProgram(branded);
  assert.equal(read.machine, own.machine);
  assert.equal(read.name, branding.name);
  for (const [key, value] of Object.entries(branding.strings)) assert.equal(read.strings[key], value, key);
  assert.equal(read.fileVersion, branding.fileVersion);
  assert.equal(read.productVersion, branding.productVersion);
  assert.equal(read.level, branding.level);
  if (icon) assert.deepEqual(iconImages(read.icon), imagesToWrite(icon));
  else assert.deepEqual(read.icon, own.icon);
  assert.equal(storedCheckSum(branded), peCheckSum(branded));
  assert.equal(brandedSize(program, { ...branding, icon }), branded.length, 'the preview\'s size is the download\'s');
  return { outcome: 'branded', took };
}

// The programs by name: those of each machine, and the x86 one with an icon.
const programsByName = Object.fromEntries(programs.map((program) => [`${readProgram(program).machine} program`, program]));
const x86 = programsByName['x86 program'];
if (x86) programsByName['x86 program with an icon'] = brandProgram(x86, { ...branding, icon: toolIcon });

// Each kind of file: the arbitrary of its cases, and how a case runs.
const kinds = {
  ...Object.fromEntries(Object.entries(programsByName).map(([name, program]) => [name, {
    arbitrary: fc.record({ changes: edits(program, programFields(program)), withIcon: fc.boolean() }),
    run: ({ changes, withIcon }) => brandsOrRefuses(edited(program, changes), withIcon ? toolIcon : null),
  }])),
  '.ico file': {
    arbitrary: fc.record({ changes: edits(toolIcon, iconFields(toolIcon)), program: fc.nat({ max: programs.length - 1 }) }),
    run: ({ changes, program }) => iconCase(programs[program], () => iconFromFile(edited(toolIcon, changes))),
  },
  'PNG picture': {
    arbitrary: fc.record({ changes: edits(picture, pngFields(picture)), checksummed: fc.boolean() }),
    run: ({ changes, checksummed }) => {
      const png = edited(picture, changes);
      return iconCase(programs[0], () => iconFromFile(checksummed ? withChunkChecksums(png) : png));
    },
  },
};

// An icon read from the user's file, then the program branded with it.
function iconCase(program, readIcon) {
  const started = performance.now();
  let icon;
  try {
    icon = readIcon();
  } catch (error) {
    if (!(error instanceof BrandingError)) throw error;
  }
  const took = performance.now() - started;
  assert.ok(took <= MAX_CASE_MS, `reading the icon took ${Math.round(took)} ms`);
  if (!icon) return { outcome: 'refused', took };
  const result = brandsOrRefuses(program, icon);
  return { ...result, took: took + result.took };
}

// In the worker: the kind's cases, each told to the test before it runs; then the
// figures, or the failure as fast-check reports it (seed, path and case).
function runKind(name, settings) {
  const { arbitrary, run } = kinds[name];
  const figures = { cases: 0, branded: 0, refused: 0, slowestMs: 0 };
  let index = -1;
  try {
    fc.assert(fc.property(arbitrary, (value) => {
      parentPort.postMessage({ run: ++index, value: fc.stringify(value) });
      const { outcome, took } = run(value);
      figures.cases += 1;
      figures[outcome] += 1;
      figures.slowestMs = Math.max(figures.slowestMs, Math.round(took));
    }), settings);
    parentPort.postMessage({ figures });
  } catch (error) {
    parentPort.postMessage({ failure: error.message });
  }
}

// The kind's cases in a worker, which is stopped where a case runs for ever.
function watched(name, settings, t) {
  return new Promise((resolve, reject) => {
    const worker = new Worker(new URL(import.meta.url), { workerData: { name, settings } });
    let timer;
    const fail = (error) => {
      clearTimeout(timer);
      worker.terminate();
      reject(error);
    };
    worker.on('message', (message) => {
      clearTimeout(timer);
      if (message.failure) return fail(new Error(message.failure));
      if (message.figures) {
        t.diagnostic(`seed ${settings.seed}: ${JSON.stringify(message.figures)}`);
        return resolve();
      }
      timer = setTimeout(() => fail(new Error(`Case ${message.run} has run for ${HANG_MS / 1000} s `
        + `(FUZZ_SEED=${settings.seed} FUZZ_PATH=${message.run} replays it): ${message.value}`)), HANG_MS);
    });
    worker.on('error', fail);
    worker.on('exit', (code) => code === 0 || fail(new Error(`the worker ended with ${code}`)));
  });
}

if (isMainThread) {
  const settings = {
    numRuns: Number(process.env.FUZZ_RUNS ?? DEFAULT_RUNS),
    seed: process.env.FUZZ_SEED === 'random' ? Math.floor(Math.random() * 2 ** 31) : Number(process.env.FUZZ_SEED ?? DEFAULT_SEED),
    path: process.env.FUZZ_PATH,
    verbose: fc.VerbosityLevel.Verbose,
    includeErrorInReport: true,
  };
  test('the programs to fuzz are given', () => {
    assert.equal(programs.length, 3, 'LAUNCHER_TEST_PROGRAMS names the x86, x64 and ARM64 programs');
  });
  test('files that broke the branding once are refused, and say what is broken', () => {
    for (const [file, changes, message] of FOUND) {
      const isIcon = file === '.ico file';
      const original = isIcon ? toolIcon : programsByName[file];
      const fields = isIcon ? iconFields(original) : programFields(original);
      const bytes = edited(original, changes.map(([name, value]) => {
        const field = fields.find((f) => f.name === name);
        assert.ok(field, `${file} has a field "${name}"`);
        return { field, value };
      }));
      const brand = () => (isIcon ? iconFromFile(bytes) : brandProgram(bytes, { ...branding, icon: null }));
      assert.throws(brand, (error) => error instanceof BrandingError && message.test(error.message),
        `${file}: ${JSON.stringify(changes)}`);
    }
  });
  for (const name of Object.keys(kinds)) test(`a broken ${name} is branded or refused`, (t) => watched(name, settings, t));
} else {
  runKind(workerData.name, workerData.settings);
}
