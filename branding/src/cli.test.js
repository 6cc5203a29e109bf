// SPDX-FileCopyrightText: 2026 Launcher contributors
// SPDX-License-Identifier: MIT-0
// brand.mjs as the build made it, copied alone into a folder of its own and run by this
// node: the bytes it writes are brandProgram's for the same inputs, a field not given
// keeps the program's own, bad input and a bad command line end as they should and
// write nothing, and it carries the notice of every package it bundles. Given by CTest:
//   BRAND_MJS=build/brand.mjs LAUNCHER_TEST_FIELDS=build/branding-fields.json \
//   LAUNCHER_TEST_PROGRAMS=x86.exe:x64.exe:arm64.exe node --test branding/src/cli.test.js
import { after, test } from 'node:test';
import assert from 'node:assert/strict';
import { spawnSync } from 'node:child_process';
import { copyFileSync, mkdirSync, mkdtempSync, readFileSync, readdirSync, rmSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { fileURLToPath } from 'node:url';
import { build } from 'esbuild';
import { brandProgram, checkFileName, iconFromFile, parseVersion, programMachine, readProgram } from './branding.js';
import { VERSION_LANGUAGE_TAGS } from './version-languages.js';
import { asLibrary, withSymbolTable } from '../../tests/page/other-programs.mjs';

const { BRAND_MJS, LAUNCHER_TEST_FIELDS, LAUNCHER_TEST_PROGRAMS } = process.env;
assert.ok(BRAND_MJS && LAUNCHER_TEST_FIELDS, 'BRAND_MJS and LAUNCHER_TEST_FIELDS name the build\'s files');
const programs = (LAUNCHER_TEST_PROGRAMS ?? '').split(':').filter(Boolean).map((path) => {
  const bytes = new Uint8Array(readFileSync(path));
  return { path, bytes, machine: programMachine(bytes) };
});
const fixturePath = (name) => fileURLToPath(new URL(`../../tests/fixtures/${name}`, import.meta.url));
const { fields } = JSON.parse(readFileSync(LAUNCHER_TEST_FIELDS, 'utf8'));

// brand.mjs alone, where no node_modules lies on the way up.
const home = mkdtempSync(join(tmpdir(), 'brand-mjs-'));
const brandMjs = join(home, 'brand.mjs');
copyFileSync(BRAND_MJS, brandMjs);
after(() => rmSync(home, { recursive: true }));

// A folder of its own for a run.
let runs = 0;
const newFolder = () => {
  const folder = join(home, `run-${++runs}`);
  mkdirSync(folder);
  return folder;
};
const run = (args, cwd = newFolder()) => ({ cwd, ...spawnSync(process.execPath, [brandMjs, ...args], { cwd, encoding: 'utf8' }) });

test('the programs and the fields are given', () => {
  assert.deepEqual(programs.map((p) => p.machine).sort(), ['arm64', 'x64', 'x86']);
  assert.ok(fields.length > 0);
});

const branding = {
  name: 'Acme Tool 日本',
  strings: {
    ProductName: 'Acme "Quoted" Tool',
    FileDescription: 'Starts Acme; 100% batch',
    CompanyName: 'Ünïcode & Söhne',
    LegalCopyright: '© 2026 Acme Ltd.',
  },
  fileVersion: '2.3.4.5',
  productVersion: '7.8',
  level: 'requireAdministrator',
  versionLanguage: 'zh-CN',
};
const brandingArgs = [
  '--file-name', branding.name, '--product-name', branding.strings.ProductName,
  '--file-description', branding.strings.FileDescription, '--company', branding.strings.CompanyName,
  '--copyright', branding.strings.LegalCopyright, '--file-version', branding.fileVersion,
  '--product-version', branding.productVersion, '--rights', branding.level,
  '--version-language', branding.versionLanguage,
];

for (const { machine, bytes } of programs) {
  for (const icon of ['tool.ico', 'wide-logo.png']) {
    test(`${machine}, ${icon}: brand.mjs writes what brandProgram gives for the same inputs`, () => {
      const expected = brandProgram(bytes, { ...branding, icon: iconFromFile(new Uint8Array(readFileSync(fixturePath(icon)))) });
      const { status, stdout, stderr, cwd } = run(['--machine', machine, ...brandingArgs, '--icon', fixturePath(icon),
        '--out', 'branded.exe']);
      assert.equal(stderr, '');
      assert.equal(status, 0);
      assert.equal(stdout, `branded.exe is branded: ${expected.length} bytes.\n`);
      assert.deepEqual(new Uint8Array(readFileSync(join(cwd, 'branded.exe'))), expected);
    });
  }

  test(`${machine}: with no field given, the program keeps its own, in <file name>.exe`, () => {
    const { status, stdout, cwd } = run(['--machine', machine]);
    assert.equal(status, 0);
    const own = readProgram(bytes);
    assert.deepEqual(readdirSync(cwd), [`${own.name}.exe`]);
    assert.match(stdout, new RegExp(`^${own.name}\\.exe is branded`));
    const written = readProgram(new Uint8Array(readFileSync(join(cwd, `${own.name}.exe`))));
    // Branding writes the version strings with four numbers, as the page does.
    const withoutVersions = ({ FileVersion, ProductVersion, ...strings }) => strings;
    assert.deepEqual({ ...written, strings: withoutVersions(written.strings) },
      { ...own, strings: withoutVersions(own.strings) });
  });
}

test('--program brands that file as --machine brands the one it holds', () => {
  const { path, machine } = programs[1];
  const given = run(['--program', path, ...brandingArgs, '--out', 'given.exe']);
  const held = run(['--machine', machine, ...brandingArgs, '--out', 'held.exe']);
  assert.equal(given.status, 0);
  assert.deepEqual(readFileSync(join(given.cwd, 'given.exe')), readFileSync(join(held.cwd, 'held.exe')));
});

// What each input's error says, as branding.js says it to the page.
function messageOf(fails) {
  try {
    fails();
  } catch (error) {
    return error.message;
  }
  throw new Error('it does not fail');
}

test('exit status and messages: 0 for help, 1 for bad input, 2 for a bad command line', () => {
  const notAFolder = join(home, 'not-a-folder');
  writeFileSync(notAFolder, 'a file');
  const usage = /^brand\.mjs: .*\n\nUsage: node brand\.mjs \(--machine x86\|x64\|arm64 \| --program FILE\)/;
  for (const [args, status, stderr] of [
    [['--machine', 'x86', '--file-version', '1.2.3.65536'], 1, messageOf(() => parseVersion('1.2.3.65536'))],
    [['--machine', 'x64', '--product-version', 'v2'], 1, messageOf(() => parseVersion('v2'))],
    [['--machine', 'x86', '--file-name', 'CON'], 1, messageOf(() => checkFileName('CON'))],
    [['--machine', 'x86', '--file-name', ''], 1, messageOf(() => checkFileName(''))],
    [['--machine', 'arm64', '--icon', fixturePath('tool.ico').replace('.ico', '.gif')], 1,
      `The icon "${fixturePath('tool.ico').replace('.ico', '.gif')}" cannot be read: there is no such file or folder.`],
    [['--machine', 'x86', '--icon', programs[0].path], 1, messageOf(() => iconFromFile(programs[0].bytes))],
    [['--program', fixturePath('tool.ico')], 1, messageOf(() => readProgram(readFileSync(fixturePath('tool.ico'))))],
    [['--program', home], 1, `The program "${home}" cannot be read: it is a folder.`],
    [['--machine', 'x86', '--out', join(notAFolder, 'tool.exe')], 1, /^".*tool\.exe" cannot be written: /],
    [['--machine', 'x86', '--colour', 'red'], 2, /^brand\.mjs: Unknown option '--colour'/],
    [['--machine'], 2, /^brand\.mjs: Option '--machine <value>' argument missing/],
    [['--machine', 'x86', 'tool.exe'], 2, /^brand\.mjs: Unexpected argument 'tool\.exe'/],
    [[], 2, /^brand\.mjs: give either --machine or --program/],
    [['--machine', 'x86', '--program', programs[0].path], 2, /^brand\.mjs: give either --machine or --program/],
    [['--machine', 'sparc'], 2, /^brand\.mjs: --machine is one of x86, x64, arm64, not "sparc"/],
    // The choices are checked as the command line is read, before any file is.
    [['--machine', 'sparc', '--icon', join(home, 'missing.ico')], 2, /^brand\.mjs: --machine is one of x86, x64, arm64, not "sparc"/],
    [['--machine', 'x86', '--program', join(home, 'missing.exe')], 2, /^brand\.mjs: give either --machine or --program/],
    [['--machine', 'x86', '--rights', 'root'], 2, /^brand\.mjs: --rights is one of asInvoker, highestAvailable, requireAdministrator/],
    [['--machine', 'x64', '--version-language', 'zh'], 2,
      new RegExp(`^brand\\.mjs: --version-language is one of ${VERSION_LANGUAGE_TAGS.join(', ')}, not "zh"\n`)],
  ]) {
    const result = run(args);
    const what = JSON.stringify(args);
    assert.equal(result.status, status, `${what}: ${result.stderr}`);
    if (typeof stderr === 'string') assert.equal(result.stderr, `${stderr}\n`, what);
    else assert.match(result.stderr, stderr, what);
    if (status === 2) assert.match(result.stderr, usage, what);
    assert.equal(result.stdout, '', what);
    assert.deepEqual(readdirSync(result.cwd), [], `${what} writes nothing`);
  }
});

test('a program that was not stripped, and a library, are refused for what they are', () => {
  for (const [name, make, message] of [
    ['unstripped.exe', withSymbolTable, /^This program still carries its symbol table, .* Strip it .*, then brand it\.\n$/],
    ['library.dll', asLibrary, /^This file is a library \(a DLL\), not a program/],
  ]) {
    const path = join(home, name);
    writeFileSync(path, make(programs[1].bytes));
    const result = run(['--program', path, '--out', 'branded.exe']);
    assert.equal(result.status, 1, name);
    assert.match(result.stderr, message, name);
    assert.equal(result.stdout, '', name);
    assert.deepEqual(readdirSync(result.cwd), [], `${name} writes nothing`);
  }
});

test('--help lists every field\'s option with its help, and exits 0', () => {
  const { status, stdout, stderr } = run(['--help']);
  assert.equal(status, 0);
  assert.equal(stderr, '');
  for (const option of ['--machine x86|x64|arm64', '--program FILE', '--out FILE']) assert.ok(stdout.includes(option), option);
  for (const field of fields) {
    const option = `--${field.id} `;
    assert.ok(stdout.includes(`\n  ${option}`), option);
    assert.ok(stdout.includes(`\n      ${field.help}\n`), field.help);
  }
  // The version language, with every tag there is.
  const language = /\n {2}--version-language TAG\n((?: {6}.*\n)+)/.exec(stdout);
  assert.ok(language, 'the version language\'s option');
  assert.deepEqual(language[1].split(': ').at(-1).split(/,\s+/).map((tag) => tag.trim()), VERSION_LANGUAGE_TAGS);
});

test('a failure leaves the file --out names as it was, and no other file', () => {
  const cwd = newFolder();
  writeFileSync(join(cwd, 'tool.exe'), 'the program before');
  for (const args of [['--file-version', '1.2.3.4.5'], ['--icon', fixturePath('wide-logo.png').replace('.png', '.txt')],
    ['--program', fixturePath('wide-logo.png')], ['--out', join(cwd, 'tool.exe', 'inside')]]) {
    const result = run([...(args[0] === '--program' ? [] : ['--machine', 'x64']), '--out', 'tool.exe', ...args], cwd);
    assert.equal(result.status, 1, JSON.stringify(args));
    assert.deepEqual(readdirSync(cwd), ['tool.exe']);
    assert.equal(readFileSync(join(cwd, 'tool.exe'), 'utf8'), 'the program before');
  }
  // Where it succeeds, the file is replaced.
  assert.equal(run(['--machine', 'x64', '--out', 'tool.exe'], cwd).status, 0);
  assert.equal(readProgram(new Uint8Array(readFileSync(join(cwd, 'tool.exe')))).machine, 'x64');
  assert.deepEqual(readdirSync(cwd), ['tool.exe']);
});

// Every file and folder under FOLDER, sorted, a folder's path with a trailing slash.
const treeOf = (folder, under = '') => readdirSync(join(folder, under), { withFileTypes: true })
  .flatMap((entry) => {
    const path = `${under}${entry.name}`;
    return entry.isDirectory() ? [`${path}/`, ...treeOf(folder, `${path}/`)] : [path];
  }).sort();

test('--out makes the folders it names that are missing, and where it cannot, writes nothing', () => {
  const inTheWay = 'cannot be written: a file stands in its path where a folder should be.';
  const longName = `${'x'.repeat(300)}.exe`;
  // --out, the exit status, standard error, and what the folder then holds beside a-file.
  for (const [out, status, stderr, made] of [
    ['dist/tool.exe', 0, '', ['dist/', 'dist/tool.exe']],
    ['dist/x64/tool.exe', 0, '', ['dist/', 'dist/x64/', 'dist/x64/tool.exe']],
    ['a-file/tool.exe', 1, `"a-file/tool.exe" ${inTheWay}\n`, []],
    ['a-file/x64/tool.exe', 1, `"a-file/x64/tool.exe" ${inTheWay}\n`, []],
    // A folder made for a file that then cannot be written is taken away again.
    [`dist/${longName}`, 1, `"dist/${longName}" cannot be written: its name is too long.\n`, []],
  ]) {
    const cwd = newFolder();
    writeFileSync(join(cwd, 'a-file'), 'a file');
    const result = run(['--machine', 'x64', '--out', out], cwd);
    assert.equal(result.status, status, `${out}: ${result.stderr}`);
    assert.equal(result.stderr, stderr, out);
    assert.deepEqual(treeOf(cwd), ['a-file', ...made].sort(), out);
    assert.equal(readFileSync(join(cwd, 'a-file'), 'utf8'), 'a file', out);
    if (status !== 0) continue;
    const written = new Uint8Array(readFileSync(join(cwd, out)));
    assert.equal(result.stdout, `${out} is branded: ${written.length} bytes.\n`);
    assert.equal(readProgram(written).machine, 'x64', out);
  }
});

test('build.mjs makes the same brand.mjs again from the same inputs, wherever it runs', () => {
  const cwd = newFolder();
  const buildMjs = fileURLToPath(new URL('../build.mjs', import.meta.url));
  const guide = fileURLToPath(new URL('../../zip/README.txt', import.meta.url));
  const { status, stderr } = spawnSync(process.execPath, [buildMjs, '--fields', LAUNCHER_TEST_FIELDS, '--guide', guide,
    '--out', 'brand.html', '--cli-out', 'brand.mjs', ...programs.map((p) => p.path)], { cwd, encoding: 'utf8' });
  assert.equal(status, 0, stderr);
  assert.deepEqual(readFileSync(join(cwd, 'brand.mjs')), readFileSync(BRAND_MJS));
});

test('brand.mjs opens with the notice of every package it bundles', async () => {
  const { metafile } = await build({
    entryPoints: [fileURLToPath(new URL('cli.js', import.meta.url))],
    bundle: true, write: false, platform: 'node', format: 'esm', metafile: true, logLevel: 'silent',
  });
  const bundled = new Set(Object.keys(metafile.inputs)
    .map((input) => /node_modules\/((?:@[^/]+\/)?[^/]+)\/[^]*$/.exec(input)?.[1]).filter(Boolean));
  assert.ok(bundled.has('resedit') && bundled.has('pe-library'), [...bundled].join(', '));
  const text = readFileSync(brandMjs, 'utf8');
  const comment = text.slice(0, text.search(/^[^/]/m)).replace(/^\/\/ ?/gm, '');
  const modules = new URL('../node_modules/', import.meta.url);
  for (const name of bundled) {
    const { version } = JSON.parse(readFileSync(new URL(`${name}/package.json`, modules), 'utf8'));
    assert.ok(comment.includes(`\n${name} ${version}\n`), `${name} ${version} is named`);
    const licenceFile = readdirSync(new URL(`${name}/`, modules)).find((file) => /^licen[cs]e/i.test(file));
    const licence = readFileSync(new URL(`${name}/${licenceFile}`, modules), 'utf8').replace(/\r/g, '').trim();
    assert.ok(comment.includes(licence), `${name}'s licence is there in full`);
  }
});
