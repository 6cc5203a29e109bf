// SPDX-FileCopyrightText: 2026 Launcher contributors
// SPDX-License-Identifier: MIT-0
// For the npm package's tests: its tarball installed into an empty project as a user's
// project installs it, with npm offline, a cache of its own and a registry that nothing
// answers at, so that nothing but the tarball can be installed.
import assert from 'node:assert/strict';
import { spawnSync } from 'node:child_process';
import { copyFileSync, mkdirSync, writeFileSync } from 'node:fs';
import { basename, join } from 'node:path';

// The package's name, from its tarball's: NAME-VERSION.tgz.
export const packageNameOf = (tarball) => basename(tarball).replace(/-\d+\.\d+\.\d+\.tgz$/, '');

// The environment in which npm works offline, its cache in HOME.
export const offlineNpmEnvironment = (home) => ({
  ...process.env,
  npm_config_registry: 'http://127.0.0.1:9/',
  npm_config_cache: join(home, 'npm-cache'),
  npm_config_offline: 'true',
  npm_config_update_notifier: 'false',
});

// Installs the tarball, copied into HOME, into the new folder HOME/project with the npm
// at NPM; returns the project's folder.
export function installOffline(npm, tarball, home) {
  const project = join(home, 'project');
  mkdirSync(project);
  // A project of its own: without a package.json, npm installs into the nearest folder
  // above that has one or a node_modules, such as /tmp's.
  writeFileSync(join(project, 'package.json'), '{ "private": true }\n');
  const copy = join(home, basename(tarball));
  copyFileSync(tarball, copy);
  const install = spawnSync(npm, ['install', '--offline', '--no-audit', '--no-fund', copy],
    { cwd: project, encoding: 'utf8', env: offlineNpmEnvironment(home) });
  assert.equal(install.status, 0, install.stderr);
  return project;
}
