// SPDX-FileCopyrightText: 2026 Launcher contributors
// SPDX-License-Identifier: MIT-0
// brand.html carries the licence notice of every package bundled into it: the packages
// that esbuild's own account of the bundle names (build.mjs --metafile), against the
// page's Licences section. The page is built from the programs and fields given by CTest:
//   LAUNCHER_TEST_PROGRAMS=x86.exe:x64.exe:arm64.exe \
//   LAUNCHER_TEST_FIELDS=build/branding-fields.json node --test branding/tests/licences.test.mjs
import { after, test } from 'node:test';
import assert from 'node:assert/strict';
import { execFileSync, spawnSync } from 'node:child_process';
import { mkdirSync, mkdtempSync, readFileSync, readdirSync, rmSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { dirname, join } from 'node:path';
import { fileURLToPath } from 'node:url';
import { bundledPackages } from '../licences.mjs';

// The folder of the page, the command line and the package, which these tests build.
const here = dirname(dirname(fileURLToPath(import.meta.url)));
const programs = (process.env.LAUNCHER_TEST_PROGRAMS ?? '').split(':').filter(Boolean);
const fields = process.env.LAUNCHER_TEST_FIELDS;
const work = mkdtempSync(join(tmpdir(), 'page-licences-'));
after(() => rmSync(work, { recursive: true, force: true }));

// A package in node_modules under ROOT: its package.json and FILES ({ name: text }).
function writePackage(root, path, version, files) {
  const folder = join(root, 'node_modules', ...path.split('/'));
  mkdirSync(folder, { recursive: true });
  const name = path.split('/node_modules/').at(-1);
  writeFileSync(join(folder, 'package.json'), JSON.stringify({ name, version }));
  for (const [file, text] of Object.entries({ 'index.js': '', ...files })) writeFileSync(join(folder, file), text);
}

test('each bundled package is found with its version and every licence file it ships', () => {
  const root = join(work, 'packages');
  writePackage(root, 'plain', '1.0.0', { LICENSE: 'Plain licence\n' });
  writePackage(root, '@scope/scoped', '2.0.0', { 'LICENCE.md': 'Scoped licence' });
  writePackage(root, 'outer', '3.0.0', { COPYING: 'Outer licence' });
  writePackage(root, 'outer/node_modules/inner', '4.0.0', { 'license.txt': 'Inner licence' });
  writePackage(root, 'dual', '5.0.0', { 'LICENSE-MIT': 'MIT part', 'LICENSE-APACHE': 'Apache part', 'README.md': 'Not a licence' });
  writePackage(root, 'unlicensed', '6.0.0', { 'README.md': 'No licence here' });
  mkdirSync(join(root, 'work'));
  // esbuild's input paths are relative to its working folder.
  const input = (path) => `../node_modules/${path}`;
  const cases = [
    { what: 'a package, from two of its files', inputs: [input('plain/index.js'), input('plain/lib/more.js')],
      packages: [{ name: 'plain', version: '1.0.0', licence: 'Plain licence' }] },
    { what: 'a scoped package', inputs: [input('@scope/scoped/index.js')],
      packages: [{ name: '@scope/scoped', version: '2.0.0', licence: 'Scoped licence' }] },
    { what: 'a package inside another', inputs: [input('outer/node_modules/inner/index.js')],
      packages: [{ name: 'inner', version: '4.0.0', licence: 'Inner licence' }] },
    { what: 'two licence files, in name order', inputs: [input('dual/index.js')],
      packages: [{ name: 'dual', version: '5.0.0', licence: 'Apache part\n\nMIT part' }] },
    { what: 'the project\'s own files, which are no package', inputs: ['src/page.js', '../src/branding.js'], packages: [] },
    { what: 'several, sorted by name', inputs: [input('plain/index.js'), input('outer/index.js'), input('@scope/scoped/index.js')],
      packages: [
        { name: '@scope/scoped', version: '2.0.0', licence: 'Scoped licence' },
        { name: 'outer', version: '3.0.0', licence: 'Outer licence' },
        { name: 'plain', version: '1.0.0', licence: 'Plain licence' },
      ] },
    { what: 'a package without a licence file', inputs: [input('plain/index.js'), input('unlicensed/index.js')],
      error: /unlicensed 6\.0\.0 is bundled, but ships no licence file/ },
  ];
  for (const { what, inputs, packages, error } of cases) {
    const metafile = { inputs: Object.fromEntries(inputs.map((path) => [path, { bytes: 1, imports: [] }])) };
    const found = () => bundledPackages(metafile, join(root, 'work'));
    if (error) assert.throws(found, error, what);
    else assert.deepEqual(found(), packages, what);
  }
});

// The page built from the real inputs into OUT, and esbuild's metafile of its bundle.
function buildPage(out) {
  assert.equal(programs.length, 3, 'LAUNCHER_TEST_PROGRAMS names the x86, x64 and ARM64 programs');
  assert.ok(fields, 'LAUNCHER_TEST_FIELDS names the branding fields that CMake wrote');
  const metafile = `${out}.meta.json`;
  execFileSync(process.execPath, [join(here, 'build.mjs'), '--fields', fields, '--guide', join(here, '../zip/README.txt'),
    '--out', out, '--metafile', metafile, ...programs]);
  return { page: readFileSync(out, 'utf8'), metafile: JSON.parse(readFileSync(metafile, 'utf8')) };
}

const unescape = (html) => html.replace(/&lt;/g, '<').replace(/&gt;/g, '>').replace(/&quot;/g, '"').replace(/&amp;/g, '&');

// The folder of each package that has a file among the metafile's inputs, by the path
// after its last node_modules.
function bundledFolders(metafile) {
  const folders = new Set();
  for (const path of Object.keys(metafile.inputs)) {
    const at = path.lastIndexOf('node_modules/');
    if (at < 0) continue;
    const [first, second] = path.slice(at + 'node_modules/'.length).split('/');
    folders.add(join(here, path.slice(0, at), 'node_modules', first, first.startsWith('@') ? second : ''));
  }
  return [...folders];
}

// A licence's first lines, as they stand in it.
function openingLines(folder) {
  const file = readdirSync(folder).find((name) => /^(licen[cs]e|copying)/i.test(name));
  assert.ok(file, `${folder} ships a licence file`);
  return readFileSync(join(folder, file), 'utf8').replace(/\r/g, '').trim().split('\n').slice(0, 4).join('\n');
}

test('the page\'s Licences section carries the notice of every package bundled into it', () => {
  const { page, metafile } = buildPage(join(work, 'brand.html'));
  const footer = /<footer\b[^>]*>([\s\S]*)<\/footer>/.exec(page)?.[1];
  assert.ok(footer, 'the page has a footer');
  assert.match(footer, /<h2\b[^>]*>Licences<\/h2>/);
  // Each notice: the title, then the licence's text.
  const notices = [...footer.matchAll(/<summary\b[^>]*>([^<]*)<\/summary><pre>([^<]*)<\/pre>/g)]
    .map(([, title, text]) => ({ title: unescape(title), text: unescape(text) }));
  const [project, ...packages] = notices;
  assert.match(project.title, /MIT No Attribution/);
  assert.ok(project.text.startsWith(openingLines(join(here, '..'))), 'the project\'s own licence');

  const expected = bundledFolders(metafile).map((folder) => {
    const { name, version } = JSON.parse(readFileSync(join(folder, 'package.json'), 'utf8'));
    return { title: `${name} ${version}`, name, opening: openingLines(folder) };
  }).sort((a, b) => (a.name < b.name ? -1 : 1));
  for (const name of ['pe-library', 'resedit']) {
    assert.ok(expected.some((entry) => entry.name === name), `esbuild bundled ${name}`);
  }
  assert.deepEqual(packages.map(({ title }) => title), expected.map(({ title }) => title),
    'a notice for each bundled package, and no other, sorted by name');
  for (const { title, opening } of expected) {
    const notice = packages.find((entry) => entry.title === title);
    assert.ok(notice.text.includes(opening), `the notice of ${title} holds its licence's first lines`);
  }
});

test('the page built twice is the same bytes', () => {
  const first = buildPage(join(work, 'first.html')).page;
  const second = buildPage(join(work, 'second.html')).page;
  assert.ok(first === second, 'two builds of the page differ');
});

test('build.mjs says what is wrong with its command line or its input, and how it ends', () => {
  const guide = join(here, '../zip/README.txt');
  const out = join(work, 'refused.html');
  const usage = '\nusage: node build.mjs --fields FIELDS.json --guide README.txt --out brand.html';
  // The arguments, the exit status, and what standard error starts with: parseArgs' own
  // message and the usage for a bad command line (2), the input's error alone for bad input (1).
  for (const [args, status, stderr] of [
    [['--colour', 'red'], 2, `build.mjs: Unknown option '--colour'.`],
    [['--fields'], 2, `build.mjs: Option '--fields <value>' argument missing`],
    [['--fields', fields, ...programs], 2, 'build.mjs: --guide and --out are missing\n'],
    [['--fields', fields, '--guide', guide, '--out', out], 2, 'build.mjs: no PROGRAM is given\n'],
    [['--fields', fields, '--guide', guide, '--out', out, '--package-out', work, ...programs], 2,
      'build.mjs: --package-out and --package-version go together\n'],
    [['--fields', fields, '--guide', guide, '--out', out, join(work, 'missing.exe')], 1,
      `build.mjs: ${join(work, 'missing.exe')} is missing: build its tree first`],
    [['--fields', fields, '--guide', join(here, '../LICENSE'), '--out', out, ...programs], 1,
      `build.mjs: ${join(here, '../LICENSE')} says nothing of the execution level `],
  ]) {
    const what = JSON.stringify(args);
    const result = spawnSync(process.execPath, [join(here, 'build.mjs'), ...args], { encoding: 'utf8' });
    assert.equal(result.status, status, `${what}: ${result.stderr}`);
    assert.ok(result.stderr.startsWith(stderr), `${what}: ${result.stderr}`);
    assert.equal(result.stderr.includes(usage), status === 2, `${what}: the usage, for a bad command line alone`);
    assert.doesNotMatch(result.stderr, /\n {4}at /, `${what}: no stack, for what is no fault`);
    assert.equal(result.stdout, '', what);
  }
  assert.deepEqual(readdirSync(work).filter((file) => file.startsWith('refused')), [], 'nothing is written');
});
