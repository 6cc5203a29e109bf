// SPDX-FileCopyrightText: 2026 Launcher contributors
// SPDX-License-Identifier: MIT-0
// The npm package as it ships: its tarball installed into an empty folder, with npm
// offline and no registry to reach, then its command run by npx and its brand()
// imported. Both give the bytes that brand.mjs gives for the same inputs, refuse bad
// input with brand.mjs's words (an exit status and nothing written; a BrandingError),
// and its types name every field. Given by CTest:
//   NPM_PACKAGE=build/NAME-VERSION.tgz NPM=/usr/bin/npm BRAND_MJS=build/brand.mjs \
//   LAUNCHER_TEST_FIELDS=build/branding-fields.json LAUNCHER_TEST_PROGRAMS=x86.exe:x64.exe:arm64.exe \
//   node --test branding/tests/package.test.mjs
import { after, before, test } from 'node:test';
import assert from 'node:assert/strict';
import { spawnSync } from 'node:child_process';
import { copyFileSync, mkdirSync, mkdtempSync, readFileSync, readdirSync, rmSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { basename, dirname, join } from 'node:path';
import { fileURLToPath, pathToFileURL } from 'node:url';
import ts from 'typescript';
import { installOffline, offlineNpmEnvironment, packageNameOf } from './package-install.mjs';
import { keyOf } from '../src/brand-copy.js';
import { EXECUTION_LEVELS, MACHINES } from '../src/branding.js';
import { ENGLISH } from '../src/refusals.js';
import { VERSION_LANGUAGE_TAGS } from '../src/version-languages.js';

const { NPM_PACKAGE, NPM, BRAND_MJS, LAUNCHER_TEST_FIELDS, LAUNCHER_TEST_PROGRAMS } = process.env;
assert.ok(NPM_PACKAGE && NPM && BRAND_MJS && LAUNCHER_TEST_FIELDS && LAUNCHER_TEST_PROGRAMS,
  'NPM_PACKAGE, NPM, BRAND_MJS, LAUNCHER_TEST_FIELDS and LAUNCHER_TEST_PROGRAMS are given');
const { fields } = JSON.parse(readFileSync(LAUNCHER_TEST_FIELDS, 'utf8'));
const [x86Program] = LAUNCHER_TEST_PROGRAMS.split(':');
const fixture = (name) => fileURLToPath(new URL(`../../tests/fixtures/${name}`, import.meta.url));
const packageName = packageNameOf(NPM_PACKAGE);

const home = mkdtempSync(join(tmpdir(), 'npm-package-'));
after(() => rmSync(home, { recursive: true, force: true }));
const npmEnvironment = offlineNpmEnvironment(home);
let project;
const brandMjs = join(home, 'alone', 'brand.mjs');

let runs = 0;
const newFolder = (parent) => {
  const folder = join(parent, `run-${++runs}`);
  mkdirSync(folder);
  return folder;
};
// brand.mjs, alone in a folder of its own; the package's command by npx, from a folder
// in the project that installed it.
const runBrandMjs = (args) => {
  const cwd = newFolder(home);
  return { cwd, ...spawnSync(process.execPath, [brandMjs, ...args], { cwd, encoding: 'utf8' }) };
};
// What the command wrote to standard error, without npm's own warnings (of an npm newer
// than the Node.js that runs it, say).
const withoutNpmsOwn = (stderr) => stderr.replace(/^npm (warn|notice) .*\n/gim, '');
const runNpx = (args) => {
  const cwd = newFolder(project);
  const npx = join(dirname(NPM), 'npx');
  return { cwd, ...spawnSync(npx, ['--offline', packageName, ...args], { cwd, encoding: 'utf8', env: npmEnvironment }) };
};

let brandLauncher;
before(() => {
  project = installOffline(NPM, NPM_PACKAGE, home);
  mkdirSync(dirname(brandMjs));
  copyFileSync(BRAND_MJS, brandMjs);
});

// The package's module, as the project imports it: through its package.json's exports.
const importPackage = async () => {
  if (!brandLauncher) {
    const importer = join(project, 'import.mjs');
    writeFileSync(importer, `export * from '${packageName}';\n`);
    brandLauncher = await import(pathToFileURL(importer).href);
  }
  return brandLauncher;
};

test('it installs from its tarball alone: no registry, and nothing else beside it', () => {
  const modules = join(project, 'node_modules');
  assert.deepEqual(readdirSync(modules).filter((name) => !name.startsWith('.')), [packageName]);
  const manifest = JSON.parse(readFileSync(join(modules, packageName, 'package.json'), 'utf8'));
  assert.equal(manifest.dependencies, undefined);
  assert.equal(`${manifest.name}-${manifest.version}.tgz`, basename(NPM_PACKAGE));
  assert.deepEqual(readdirSync(join(modules, '.bin')), [packageName]);
});

// Every field given, with each icon, for each machine; none given; and a program of one's own.
const everyField = {
  fileName: 'Acme Tool 日本',
  productName: 'Acme "Quoted" Tool',
  fileDescription: 'Starts Acme; 100% batch',
  company: 'Ünïcode & Söhne',
  copyright: '© 2026 Acme Ltd.',
  fileVersion: '2.3.4.5',
  productVersion: '7.8',
  rights: 'requireAdministrator',
  versionLanguage: 'ja-JP',
};
const optionOf = (key) => `--${key.replace(/[A-Z]/g, (letter) => `-${letter.toLowerCase()}`)}`;
// The command line of a case, and brand()'s options: the files by their paths, or their bytes.
const argumentsOf = (options, files) => Object.entries(options).flatMap(([key, value]) => [optionOf(key), files[key] ?? value]);
const optionsOf = (options, files) => Object.fromEntries(Object.entries(options).map(([key, value]) =>
  [key, files[key] ? new Uint8Array(readFileSync(files[key])) : value]));
const goodCases = [
  ...MACHINES.flatMap((machine) => ['tool.ico', 'logo-on-transparency.png'].map((icon) => ({
    what: `${machine}, every field, ${icon}`, options: { machine, ...everyField, icon }, files: { icon: fixture(icon) },
  }))),
  { what: 'x64, no field', options: { machine: 'x64' }, files: {} },
  { what: 'a program of one\'s own, a field', options: { program: 'own', company: 'Acme' }, files: { program: x86Program } },
];

test('the keys of the options are the fields\', as brand.mjs names them', () => {
  assert.deepEqual(fields.map((field) => optionOf(keyOf(field))),
    fields.map((field) => `--${field.name.toLowerCase().replace(/ /g, '-')}`));
  // The version language beside them, which is no field of the build's.
  assert.deepEqual(Object.keys(everyField).sort(),
    [...fields.filter((field) => field.kind !== 'icon').map(keyOf), 'versionLanguage'].sort());
});

test('npx and brand() give the bytes that brand.mjs gives for the same inputs', async () => {
  const { brand } = await importPackage();
  for (const { what, options, files } of goodCases) {
    const args = argumentsOf(options, files);
    const expected = runBrandMjs(args);
    assert.equal(expected.status, 0, `${what}: ${expected.stderr}`);
    const [written] = readdirSync(expected.cwd);
    const bytes = readFileSync(join(expected.cwd, written));

    const npx = runNpx(args);
    assert.equal(withoutNpmsOwn(npx.stderr), '', what);
    assert.equal(npx.status, 0, what);
    assert.equal(npx.stdout, expected.stdout, what);
    assert.deepEqual(readdirSync(npx.cwd), [written], what);
    assert.ok(readFileSync(join(npx.cwd, written)).equals(bytes), `${what}: npx writes brand.mjs's bytes`);

    const branded = brand(optionsOf(options, files));
    assert.equal(branded.fileName, written, what);
    assert.ok(branded.bytes instanceof Uint8Array, what);
    assert.ok(Buffer.from(branded.bytes).equals(bytes), `${what}: brand() gives brand.mjs's bytes`);
  }
});

// Each bad input, as the command line gives it and as brand() is given it: a refusal's
// code and values, or a bad command line's words.
const badCases = [
  { what: 'a version of five numbers', options: { machine: 'x64', fileVersion: '1.2.3.4.5' }, files: {}, status: 1,
    code: 'badVersion', values: { version: '1.2.3.4.5' } },
  { what: 'an icon that is no picture', options: { machine: 'x86', icon: 'a program' }, files: { icon: x86Program }, status: 1,
    code: 'notAnIcon', values: {} },
  { what: 'a program that is no program', options: { program: 'an icon' }, files: { program: fixture('tool.ico') }, status: 1,
    code: 'notAWindowsProgram', values: {} },
  { what: 'a reserved file name', options: { machine: 'arm64', fileName: 'CON' }, files: {}, status: 1,
    code: 'reservedFileName', values: { name: 'CON' } },
  { what: 'a machine there is none of', options: { machine: 'sparc' }, files: {}, status: 2,
    message: `machine is one of ${MACHINES.join(', ')}, not "sparc"` },
  { what: 'two programs', options: { machine: 'x86', program: 'own' }, files: { program: x86Program }, status: 2,
    message: 'give either machine or program' },
  { what: 'a level of rights there is none of', options: { machine: 'x86', rights: 'root' }, files: {}, status: 2,
    message: `rights is one of ${EXECUTION_LEVELS.join(', ')}, not "root"` },
  { what: 'a version language there is none of', options: { machine: 'x64', versionLanguage: 'ja' }, files: {}, status: 2,
    message: `versionLanguage is one of ${VERSION_LANGUAGE_TAGS.join(', ')}, not "ja"` },
];

test('bad input gets brand.mjs\'s words and status from npx, a BrandingError from brand(), and nothing is written', async () => {
  const { brand, BrandingError } = await importPackage();
  const cwd = process.cwd();
  const quiet = newFolder(home);
  process.chdir(quiet);
  try {
    for (const { what, options, files, status, message, code, values } of badCases) {
      const args = argumentsOf(options, files);
      const expected = runBrandMjs(args);
      assert.equal(expected.status, status, `${what}: ${expected.stderr}`);
      const npx = runNpx(args);
      assert.equal(npx.status, status, `${what}: ${npx.stderr}`);
      assert.equal(npx.stdout, '', what);
      assert.deepEqual(readdirSync(npx.cwd), [], `${what}: npx writes nothing`);
      const stderr = withoutNpmsOwn(npx.stderr);
      if (status === 1) assert.equal(stderr, expected.stderr, what);
      else assert.equal(stderr.split('\n')[0], expected.stderr.split('\n')[0].replace(/^brand\.mjs:/, `${packageName}:`), what);

      assert.throws(() => brand(optionsOf(options, files)), (error) => {
        if (status === 1) {
          assert.ok(error instanceof BrandingError, `${what}: ${error}`);
          assert.equal(`${error.message}\n`, expected.stderr, what);
          assert.equal(error.name, 'BrandingError', what);
          assert.equal(error.code, code, what);
          assert.deepEqual(error.values, values, what);
        } else {
          assert.ok(error instanceof TypeError && !(error instanceof BrandingError), `${what}: ${error}`);
          assert.equal(error.message, message, what);
        }
        return true;
      }, what);
    }
    for (const [what, options] of [
      ['an option there is none of', { machine: 'x86', colour: 'red' }],
      ['an icon given by its path', { machine: 'x86', icon: fixture('tool.ico') }],
      ['a version given as a number', { machine: 'x86', fileVersion: 2 }],
      ['no options', undefined],
    ]) {
      assert.throws(() => brand(options), (error) => error instanceof TypeError && !(error instanceof BrandingError), what);
    }
    assert.deepEqual(readdirSync(quiet), [], 'brand() writes nothing');
  } finally {
    process.chdir(cwd);
  }
});

test('npx ... --help is brand.mjs\'s help, under the package\'s name', () => {
  const npx = runNpx(['--help']);
  const expected = runBrandMjs(['--help']);
  assert.equal(npx.status, 0);
  const options = (help) => help.slice(help.indexOf('\n\n'));
  assert.equal(options(npx.stdout), options(expected.stdout).replace('which brand.mjs holds', `which ${packageName} holds`));
  assert.match(npx.stdout, new RegExp(`^Usage: npx ${packageName} \\(--machine ${MACHINES.join('\\|')} \\| --program FILE\\)`));
});

test('its types name every field\'s option and no other, each of its kind, every machine, level of rights and '
  + 'version language and no other, and every refusal\'s code and no other', () => {
  const fileKeys = ['program', ...fields.filter((field) => field.kind === 'icon').map(keyOf)];
  const keys = ['machine', 'program', 'versionLanguage', ...fields.map(keyOf)];
  const levelKey = keyOf(fields.find((field) => field.kind === 'level'));
  const valueOf = (key) => (fileKeys.includes(key) ? 'new Uint8Array()'
    : { machine: '\'x64\'', [levelKey]: `'${EXECUTION_LEVELS[0]}'`, versionLanguage: '\'ja-JP\'' }[key] ?? '\'text\'');
  const consumer = join(project, 'consumer.mts');
  writeFileSync(consumer, [
    `import { brand, BrandingError, type BrandOptions, type RefusalCode } from '${packageName}';`,
    `const everyKey: Record<keyof BrandOptions, true> = { ${keys.map((key) => `${key}: true`).join(', ')} };`,
    `const options: Required<BrandOptions> = { ${keys.map((key) => `${key}: ${valueOf(key)}`).join(', ')} };`,
    'const { bytes, fileName }: { bytes: Uint8Array; fileName: string } = brand(options);',
    'const error: Error = new BrandingError(\'badVersion\', { version: \'1.2.3.4.5\' });',
    'const refusal = new BrandingError(\'reservedFileName\', { name: \'CON\' });',
    'const code: RefusalCode = refusal.code;',
    'const values: Readonly<Record<string, unknown>> = refusal.values;',
    // A code missing from the types, or one the catalogue lacks, fails to compile.
    `const everyCode: Record<RefusalCode, true> = { ${Object.keys(ENGLISH.refusals).map((code) => `${code}: true`).join(', ')} };`,
    // Likewise a version language, a machine or a level of rights missing from the types,
    // or one that its list lacks.
    ...[['everyLanguage', 'versionLanguage', VERSION_LANGUAGE_TAGS], ['everyMachine', 'machine', MACHINES],
      ['everyLevel', levelKey, EXECUTION_LEVELS]].map(([name, key, list]) =>
      `const ${name}: Record<NonNullable<BrandOptions['${key}']>, true> = { ${list.map((value) => `'${value}': true`).join(', ')} };`),
    '// @ts-expect-error: no such code',
    'new BrandingError(\'words\');',
    '// @ts-expect-error: no such machine',
    'brand({ machine: \'sparc\' });',
    '// @ts-expect-error: no such level of rights',
    `brand({ machine: 'x64', ${levelKey}: 'root' });`,
    '// @ts-expect-error: no such version language',
    'brand({ machine: \'x64\', versionLanguage: \'ja\' });',
    '// @ts-expect-error: no such option',
    'brand({ machine: \'x64\', colour: \'red\' });',
    '// @ts-expect-error: a file is given as its bytes',
    'brand({ machine: \'x64\', icon: \'tool.png\' });',
    '// @ts-expect-error: an option is given as a string',
    'brand({ machine: \'x64\', fileVersion: 2 });',
    'export { everyKey, bytes, fileName, error, code, values, everyCode, everyLanguage, everyMachine, everyLevel };',
    '',
  ].join('\n'));
  const program = ts.createProgram([consumer], {
    strict: true, noEmit: true, types: [], lib: ['lib.es2022.d.ts'],
    module: ts.ModuleKind.NodeNext, moduleResolution: ts.ModuleResolutionKind.NodeNext,
  });
  const problems = ts.getPreEmitDiagnostics(program).map((d) => ts.flattenDiagnosticMessageText(d.messageText, '\n'));
  assert.deepEqual(problems, []);
});
