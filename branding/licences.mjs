// SPDX-FileCopyrightText: 2026 Launcher contributors
// SPDX-License-Identifier: MIT-0
// The packages that esbuild bundled, each with its licence notice, so that what carries
// them (brand.html, brand.mjs) carries their notices too.
import { readFileSync, readdirSync } from 'node:fs';
import { join, resolve } from 'node:path';

// A package's folder: the path up to the last node_modules, and the package's name there
// (with its scope, if any).
const PACKAGE_FOLDER = /^(.*[\\/]node_modules[\\/](?:@[^\\/]+[\\/])?[^\\/]+)[\\/]/;
const LICENCE_FILE = /^(?:licen[cs]e|copying)(?:[.-][\w.-]*)?$/i;

// The licence text that a package ships: every licence file at its top, in name order.
function licenceOf(folder, name, version) {
  const files = readdirSync(folder, { withFileTypes: true })
    .filter((entry) => entry.isFile() && LICENCE_FILE.test(entry.name))
    .map((entry) => entry.name)
    .sort();
  if (files.length === 0) {
    throw new Error(`${name} ${version} is bundled, but ships no licence file (LICENSE, LICENCE, COPYING...) in ${folder}`);
  }
  return files.map((file) => readFileSync(join(folder, file), 'utf8').trim()).join('\n\n');
}

// [{ name, version, licence }] of every package with a file among the metafile's inputs,
// whose paths are relative to WORKING_DIR (esbuild's absWorkingDir), sorted by name and
// version so that the same inputs give the same list.
export function bundledPackages(metafile, workingDir) {
  const folders = new Set();
  for (const input of Object.keys(metafile.inputs)) {
    const found = PACKAGE_FOLDER.exec(resolve(workingDir, input));
    if (found) folders.add(found[1]);
  }
  const packages = [...folders].map((folder) => {
    const { name, version } = JSON.parse(readFileSync(join(folder, 'package.json'), 'utf8'));
    return { name, version, licence: licenceOf(folder, name, version) };
  });
  const byNameAndVersion = (a, b) => (a.name === b.name ? compare(a.version, b.version) : compare(a.name, b.name));
  return packages.sort(byNameAndVersion);
}

// In UTF-16 code units, the same on every system, unlike localeCompare.
const compare = (a, b) => (a < b ? -1 : a > b ? 1 : 0);
