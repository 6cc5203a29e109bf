// SPDX-FileCopyrightText: 2026 Launcher contributors
// SPDX-License-Identifier: MIT-0
// brand.mjs, the npm package's command and its brand(), imported, run by another Node.js
// than this machine's (a build of scripts/lib/node-builds: the oldest that the package
// allows, or the newest LTS), each give what brand.mjs gives on this machine's Node for
// the same inputs: the same file, byte for byte, the same words and the same exit status.
// The package is installed from its tarball with this machine's npm, offline. Given by
// CTest:
//   NODE_UNDER_TEST=FOLDER/bin/node NODE_VERSION_UNDER_TEST=VERSION NPM_PACKAGE=build/NAME-VERSION.tgz \
//   NPM=/usr/bin/npm BRAND_MJS=build/brand.mjs node --test branding/tests/package-node-versions.test.mjs
import { after, before, test } from 'node:test';
import assert from 'node:assert/strict';
import { spawnSync } from 'node:child_process';
import { mkdirSync, mkdtempSync, readFileSync, readdirSync, rmSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { fileURLToPath } from 'node:url';
import { installOffline, packageNameOf } from './package-install.mjs';

const { NODE_UNDER_TEST, NODE_VERSION_UNDER_TEST, NPM_PACKAGE, NPM, BRAND_MJS } = process.env;
assert.ok(NODE_UNDER_TEST && NODE_VERSION_UNDER_TEST && NPM_PACKAGE && NPM && BRAND_MJS,
  'NODE_UNDER_TEST, NODE_VERSION_UNDER_TEST, NPM_PACKAGE, NPM and BRAND_MJS are given');
const fixture = (name) => fileURLToPath(new URL(`../../tests/fixtures/${name}`, import.meta.url));
const packageName = packageNameOf(NPM_PACKAGE);

const home = mkdtempSync(join(tmpdir(), 'node-versions-'));
after(() => rmSync(home, { recursive: true, force: true }));
let runs = 0;
const newFolder = () => {
  const folder = join(home, `run-${++runs}`);
  mkdirSync(folder);
  return folder;
};

// brand() as a script calls it, given { options, files } as JSON: the files read into
// the options, the program written into the current folder under its own file name, and
// a BrandingError's words on standard error with status 1, as brand.mjs says them.
const importer = `import { readFileSync, writeFileSync } from 'node:fs';
import { brand, BrandingError } from '${packageName}';
const { options, files } = JSON.parse(process.argv[2]);
for (const [key, path] of Object.entries(files)) options[key] = new Uint8Array(readFileSync(path));
try {
  const { bytes, fileName } = brand(options);
  writeFileSync(fileName, bytes);
} catch (error) {
  if (!(error instanceof BrandingError)) throw error;
  console.error(error.message);
  process.exitCode = 1;
}
`;

let packageCommand;
let importScript;
before(() => {
  const project = installOffline(NPM, NPM_PACKAGE, home);
  const installed = join(project, 'node_modules', packageName);
  const { bin } = JSON.parse(readFileSync(join(installed, 'package.json'), 'utf8'));
  packageCommand = join(installed, bin[packageName]);
  importScript = join(project, 'brand-by-import.mjs');
  writeFileSync(importScript, importer);
});

const optionOf = (key) => `--${key.replace(/[A-Z]/g, (letter) => `-${letter.toLowerCase()}`)}`;
const argumentsOf = ({ options, files }) =>
  Object.entries({ ...options, ...files }).flatMap(([key, value]) => [optionOf(key), value]);

// A Node run in a folder of its own: its status, what it said and the files it wrote there.
const run = (node, args) => {
  const cwd = newFolder();
  const { status, stdout, stderr, error } = spawnSync(node, args, { cwd, encoding: 'utf8' });
  assert.equal(error, undefined, `${node} cannot run (scripts/setup fetches the Node builds): ${error?.message}`);
  const files = Object.fromEntries(readdirSync(cwd).map((name) => [name, readFileSync(join(cwd, name))]));
  return { status, stdout, stderr, files };
};
// What a Node that cannot run it says, such as "SyntaxError: The requested module
// 'node:util' does not provide an export named 'parseArgs'", without the line of minified
// code that it quotes or the stack's frames.
const shortLines = (text) => text.split('\n').filter((line) => line.length < 200 && !/^\s+at /.test(line)).join('\n');
// The three ways in, for the Node under test. The commands print what brand.mjs prints;
// the import script prints nothing but brand.mjs's words of refusal.
const ways = [
  { way: 'brand.mjs', args: (inputs) => [BRAND_MJS, ...argumentsOf(inputs)], printsAsBrandMjs: true },
  { way: 'the package\'s command', args: (inputs) => [packageCommand, ...argumentsOf(inputs)], printsAsBrandMjs: true },
  { way: 'import { brand }', args: (inputs) => [importScript, JSON.stringify(inputs)], printsAsBrandMjs: false },
];

// A machine each, the icon from an .ico and from a PNG picture, and input refused.
const cases = [
  { what: 'x86, every text field, the icon of an .ico', refused: false, inputs: {
    options: {
      machine: 'x86', fileName: 'Acme Tool 日本', productName: 'Acme "Quoted" Tool', fileDescription: 'Starts Acme; 100% batch',
      company: 'Ünïcode & Söhne', copyright: '© 2026 Acme Ltd.', fileVersion: '2.3.4.5', productVersion: '7.8',
      rights: 'requireAdministrator',
    },
    files: { icon: fixture('tool.ico') },
  } },
  { what: 'arm64, some fields, the icon made of a PNG picture', refused: false, inputs: {
    options: { machine: 'arm64', fileName: 'Detailed', fileVersion: '1.0', rights: 'highestAvailable' },
    files: { icon: fixture('detailed-picture.png') },
  } },
  { what: 'x64, a wide PNG picture centred', refused: false, inputs: {
    options: { machine: 'x64', company: 'Acme' }, files: { icon: fixture('wide-logo.png') },
  } },
  { what: 'x64, a version of five numbers, refused', refused: true, inputs: {
    options: { machine: 'x64', fileVersion: '1.2.3.4.5' }, files: {},
  } },
];

test(`the Node.js under test is ${NODE_VERSION_UNDER_TEST}`, () => {
  const { status, stdout } = run(NODE_UNDER_TEST, ['--version']);
  assert.equal(status, 0);
  assert.equal(stdout, `v${NODE_VERSION_UNDER_TEST}\n`);
});

for (const { what, refused, inputs } of cases) {
  test(`${what}: as brand.mjs on this machine's Node ${process.version}`, () => {
    const expected = run(process.execPath, [BRAND_MJS, ...argumentsOf(inputs)]);
    assert.equal(expected.status, refused ? 1 : 0, expected.stderr);
    assert.equal(Object.keys(expected.files).length, refused ? 0 : 1, 'brand.mjs writes one program, or nothing');
    for (const { way, args, printsAsBrandMjs } of ways) {
      const got = run(NODE_UNDER_TEST, args(inputs));
      assert.equal(got.status, expected.status, `${way}: its exit status, having said:\n${shortLines(got.stderr)}`);
      assert.equal(got.stderr, expected.stderr, `${way}: its words`);
      assert.equal(got.stdout, printsAsBrandMjs ? expected.stdout : '', `${way}: its output`);
      assert.deepEqual(Object.keys(got.files), Object.keys(expected.files), `${way}: the files it writes`);
      for (const [name, bytes] of Object.entries(expected.files)) {
        assert.ok(got.files[name].equals(bytes), `${way}: ${name} has brand.mjs's bytes`);
      }
    }
  });
}
