// SPDX-FileCopyrightText: 2026 Launcher contributors
// SPDX-License-Identifier: MIT-0
// Unpacks a zip file into a folder with Node and the page's fflate alone, so that the
// same step runs wherever Node does: Git Bash on Windows has no unzip to count on, and
// its tar reads no zip.
// Usage: node unpack_zip.mjs ZIP DEST
import { createRequire } from 'node:module';
import { mkdirSync, readFileSync, writeFileSync } from 'node:fs';
import { dirname, isAbsolute, join } from 'node:path';

const require = createRequire(new URL('../../branding/package.json', import.meta.url));
const { unzipSync } = require('fflate');

const [zip, dest, ...rest] = process.argv.slice(2);
if (!dest || rest.length > 0) {
  console.error('usage: node unpack_zip.mjs ZIP DEST');
  process.exit(2);
}
for (const [name, bytes] of Object.entries(unzipSync(new Uint8Array(readFileSync(zip))))) {
  if (isAbsolute(name) || name.split(/[\\/]/).includes('..')) throw new Error(`the zip's entry ${name} lies outside its folder`);
  const path = join(dest, name);
  if (name.endsWith('/')) {
    mkdirSync(path, { recursive: true });
  } else {
    mkdirSync(dirname(path), { recursive: true });
    writeFileSync(path, bytes);
  }
}
