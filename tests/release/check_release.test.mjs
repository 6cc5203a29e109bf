// SPDX-FileCopyrightText: 2026 Launcher contributors
// SPDX-License-Identifier: MIT-0
// The release's first check, run as the release workflow runs it, with GitHub's variables
// as GitHub sets them for a tag's push and for a run by hand, against checkouts whose
// project() says one thing or another: it lets a release through only where the tag is v
// and the version and the project is hosted in the repository that runs it, and names
// what to change otherwise. And the reader of project() that it shares with the Action
// reads what CMake reads, as the build tree's facts say. Given by CTest:
//   BUILD_FACTS=build/build-facts.txt node --test tests/release/check_release.test.mjs
import { after, test } from 'node:test';
import assert from 'node:assert/strict';
import { spawnSync } from 'node:child_process';
import { mkdirSync, mkdtempSync, readFileSync, rmSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { fileURLToPath } from 'node:url';
import { readProject } from '../../scripts/lib/project.mjs';

const source = (path) => fileURLToPath(new URL(`../../${path}`, import.meta.url));
const work = mkdtempSync(join(tmpdir(), 'check-release-'));
after(() => rmSync(work, { recursive: true, force: true }));

let checkouts = 0;
// A checkout whose CMakeLists.txt holds PROJECT, the call's arguments.
const checkout = (project) => {
  const folder = join(work, `checkout-${++checkouts}`);
  mkdirSync(folder);
  writeFileSync(join(folder, 'CMakeLists.txt'), `cmake_minimum_required(VERSION 3.25)\nproject(launcher\n${project})\n`);
  return folder;
};

// What GitHub sets for a push of TAG, or for a run by hand on a branch (TAG undefined).
const pushOf = (tag) => ({ GITHUB_EVENT_NAME: 'push', GITHUB_REF_TYPE: 'tag', GITHUB_REF_NAME: tag, GITHUB_REF: `refs/tags/${tag}` });
const byHand = { GITHUB_EVENT_NAME: 'workflow_dispatch', GITHUB_REF_TYPE: 'branch', GITHUB_REF_NAME: 'main', GITHUB_REF: 'refs/heads/main' };
const inRepository = (repository) => ({ GITHUB_SERVER_URL: 'https://github.com', GITHUB_REPOSITORY: repository });

const hosted = '  VERSION 1.2.3\n  HOMEPAGE_URL "https://github.com/Example-Org/launcher"\n  LANGUAGES CXX';
const cases = [
  { what: 'a tag of the version, in the repository named', project: hosted, run: { ...pushOf('v1.2.3'), ...inRepository('Example-Org/launcher') },
    status: 0, says: ['release v1.2.3'] },
  { what: 'a rehearsal by hand on a branch', project: hosted, run: { ...byHand, ...inRepository('Example-Org/launcher') },
    status: 0, says: ['rehearsal of 1.2.3, which publishes nothing'] },
  { what: 'a tag of another version', project: hosted, run: { ...pushOf('v1.3.0'), ...inRepository('Example-Org/launcher') },
    status: 1, says: ['check-release: The tag v1.3.0 is not v and the project\'s version, 1.2.3 (project() in CMakeLists.txt): '
      + 'set VERSION 1.3.0 there and tag that commit, or tag v1.2.3.'] },
  { what: 'the version without its v', project: hosted, run: { ...pushOf('1.2.3'), ...inRepository('Example-Org/launcher') },
    status: 1, says: [/^check-release: The tag 1\.2\.3 is not v and the project's version, 1\.2\.3 /] },
  { what: 'a fork, which the project does not name', project: hosted, run: { ...pushOf('v1.2.3'), ...inRepository('someone/launcher') },
    status: 1, says: ['check-release: CMakeLists.txt\'s project() says that the project is hosted at https://github.com/Example-Org/launcher, '
      + 'but this workflow runs in https://github.com/someone/launcher, and npm takes a package only from its own repository: '
      + 'set HOMEPAGE_URL "https://github.com/someone/launcher".'] },
  { what: 'the repository in other letters, which npm tells apart', project: hosted,
    run: { ...pushOf('v1.2.3'), ...inRepository('example-org/launcher') }, status: 1, says: [/hosted at https:\/\/github\.com\/Example-Org\/launcher, but/] },
  { what: 'no home, and a rehearsal refused for it too', project: '  VERSION 1.2.3\n  HOMEPAGE_URL ""', run: { ...byHand, ...inRepository('Example-Org/launcher') },
    status: 1, says: ['check-release: CMakeLists.txt\'s project() says nowhere that the project is hosted: '
      + 'set HOMEPAGE_URL "https://github.com/Example-Org/launcher", which becomes the npm package\'s repository.'] },
  { what: 'no home and another tag: both named', project: '  VERSION 1.2.3', run: { ...pushOf('v2.0.0'), ...inRepository('Example-Org/launcher') },
    status: 1, says: [/says nowhere that the project is hosted/, /The tag v2\.0\.0 is not v and the project's version, 1\.2\.3/] },
  { what: 'a version that npm cannot take', project: '  VERSION 1.2\n  HOMEPAGE_URL "https://github.com/Example-Org/launcher"',
    run: { ...pushOf('v1.2'), ...inRepository('Example-Org/launcher') },
    status: 1, says: [/CMakeLists\.txt's project\(\) names no version of three numbers, such as VERSION 1\.2\.3$/] },
  { what: 'outside GitHub Actions', project: hosted, run: {}, status: 2,
    says: ['check-release: runs in GitHub Actions, which sets GITHUB_EVENT_NAME, GITHUB_SERVER_URL, GITHUB_REPOSITORY'] },
];

for (const { what, project, run, status, says } of cases) {
  test(`the release's check: ${what}`, () => {
    const { PATH } = process.env;
    const result = spawnSync(process.execPath, [source('scripts/release/check-release.mjs'), checkout(project)],
      { env: { PATH, ...run }, encoding: 'utf8' });
    assert.equal(result.status, status, result.stderr);
    const lines = (status === 0 ? result.stdout : result.stderr).trimEnd().split('\n');
    assert.equal(lines.length, says.length, lines.join('\n'));
    says.forEach((said, index) => (typeof said === 'string' ? assert.equal(lines[index], said) : assert.match(lines[index], said)));
    if (status !== 0) assert.equal(result.stdout, '');
  });
}

test('project() read as CMake reads it: the build tree\'s facts hold the same version and home', () => {
  const facts = Object.fromEntries(readFileSync(process.env.BUILD_FACTS, 'utf8').trimEnd().split('\n')
    .map((line) => line.split(/=(.*)/s).slice(0, 2)));
  assert.deepEqual(readProject(source('.')), { version: facts.version, homepage: facts.homepage });
  assert.match(facts.version, /^\d+\.\d+\.\d+$/);
});
