// SPDX-FileCopyrightText: 2026 Launcher contributors
// SPDX-License-Identifier: MIT-0
// The npm package's tarball as it ships: publint finds nothing wrong with it, nor does
// arethetypeswrong with its types, and build.mjs and npm make the same bytes again from
// the same inputs. arethetypeswrong checks it with its esm-only profile: the package is
// an ES module alone (no require condition), which CommonJS and Node 10's resolution
// cannot load but by import(), as they cannot load any ES module. Given by CTest:
//   NPM_PACKAGE=build/NAME-VERSION.tgz NPM=/usr/bin/npm LAUNCHER_TEST_FIELDS=build/branding-fields.json \
//   LAUNCHER_PAGE_PROGRAMS=x86.exe:x64.exe:arm64.exe PROJECT_VERSION=1.0.0 PROJECT_HOMEPAGE_URL= \
//   node --test branding/tests/package-tarball.test.mjs
import { after, test } from 'node:test';
import assert from 'node:assert/strict';
import { execFileSync, spawnSync } from 'node:child_process';
import { mkdirSync, mkdtempSync, readFileSync, readdirSync, rmSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { basename, join } from 'node:path';
import { fileURLToPath } from 'node:url';
import { publint } from 'publint';

const { NPM_PACKAGE, NPM, LAUNCHER_TEST_FIELDS, LAUNCHER_PAGE_PROGRAMS, PROJECT_VERSION, PROJECT_HOMEPAGE_URL } = process.env;
assert.ok(NPM_PACKAGE && NPM && LAUNCHER_TEST_FIELDS && LAUNCHER_PAGE_PROGRAMS && PROJECT_VERSION
  && PROJECT_HOMEPAGE_URL !== undefined,
  'NPM_PACKAGE, NPM, LAUNCHER_TEST_FIELDS, LAUNCHER_PAGE_PROGRAMS, PROJECT_VERSION and PROJECT_HOMEPAGE_URL are given');
const branding = (path) => fileURLToPath(new URL(`../${path}`, import.meta.url));
const tarball = readFileSync(NPM_PACKAGE);
const work = mkdtempSync(join(tmpdir(), 'npm-tarball-'));
after(() => rmSync(work, { recursive: true, force: true }));

test('publint finds nothing to say of it, even in strict mode', async () => {
  const { messages, pkg } = await publint({ pack: { tarball: new Uint8Array(tarball).buffer }, strict: true, level: 'suggestion' });
  assert.equal(`${pkg.name}-${pkg.version}.tgz`, basename(NPM_PACKAGE));
  assert.deepEqual(messages, []);
});

test('arethetypeswrong finds its types, and them right, for an ES module', () => {
  const { status, stdout, stderr } = spawnSync(branding('node_modules/.bin/attw'),
    [NPM_PACKAGE, '--profile', 'esm-only', '--format', 'json'], { encoding: 'utf8' });
  assert.equal(status, 0, `${stdout}${stderr}`);
  const { analysis, problems } = JSON.parse(stdout);
  assert.equal(analysis.types.kind, 'included');
  const [entrypoint] = Object.values(analysis.entrypoints);
  for (const resolution of ['node16-esm', 'bundler']) {
    const resolved = entrypoint.resolutions[resolution];
    assert.match(resolved.resolution.fileName, /\/index\.d\.ts$/, resolution);
    assert.equal(resolved.implementationResolution.fileName.replace(/^.*\//, ''), 'index.js', resolution);
  }
  // What it finds wrong, if anything, where an ES module alone is wrong: for require().
  for (const problem of Object.values(problems ?? {}).flat()) {
    assert.equal(problem.resolutionKind, 'node16-cjs', JSON.stringify(problem));
  }
});

// The package's folder, made by build.mjs from the build's inputs, with the project's
// home as given.
const makePackage = (folder, homepage) => execFileSync(process.execPath, [branding('build.mjs'),
  '--fields', LAUNCHER_TEST_FIELDS, '--guide', branding('../zip/README.txt'), '--out', join(work, 'brand.html'),
  '--package-out', folder, '--package-version', PROJECT_VERSION, `--package-homepage=${homepage}`,
  ...LAUNCHER_PAGE_PROGRAMS.split(':')], { cwd: work });

test('the project\'s home gives the package its repository, as npm\'s provenance needs it, its homepage and issues', () => {
  const manifestOf = (homepage) => {
    const folder = join(work, `hosted-${homepage.length}`);
    makePackage(folder, homepage);
    return JSON.parse(readFileSync(join(folder, 'package.json'), 'utf8'));
  };
  const hosted = manifestOf('https://github.com/Example-Org/launcher');
  assert.deepEqual([hosted.repository, hosted.homepage, hosted.bugs], [
    { type: 'git', url: 'git+https://github.com/Example-Org/launcher.git' },
    'https://github.com/Example-Org/launcher#readme',
    { url: 'https://github.com/Example-Org/launcher/issues' },
  ]);
  const unhosted = manifestOf('');
  assert.deepEqual([unhosted.repository, unhosted.homepage, unhosted.bugs], [undefined, undefined, undefined]);
});

test('the same inputs make the same tarball, and npm packs the same bytes twice', () => {
  const folder = join(work, 'package');
  makePackage(folder, PROJECT_HOMEPAGE_URL);
  for (const pack of ['first', 'second']) {
    const into = join(work, pack);
    mkdirSync(into);
    execFileSync(NPM, ['pack', folder, '--pack-destination', into, '--ignore-scripts', '--loglevel=error'],
      { cwd: work, env: { ...process.env, npm_config_update_notifier: 'false' } });
    assert.deepEqual(readdirSync(into), [basename(NPM_PACKAGE)], pack);
    assert.ok(readFileSync(join(into, basename(NPM_PACKAGE))).equals(tarball), `the ${pack} pack is the build's tarball`);
  }
});
