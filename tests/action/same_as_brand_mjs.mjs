// SPDX-FileCopyrightText: 2026 Launcher contributors
// SPDX-License-Identifier: MIT-0
// Whether PROGRAM, which the action branded, holds the bytes that BRAND_MJS writes for
// the same options, as the action's test here and CI's action job on every GitHub
// runner check it. Prints what it found; ends with 1 where they differ.
// Usage: node tests/action/same_as_brand_mjs.mjs PROGRAM BRAND_MJS OPTION...   (no --out)
import { execFileSync } from 'node:child_process';
import { mkdtempSync, readFileSync, rmSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';

const [program, brandMjs, ...options] = process.argv.slice(2);
if (!brandMjs || options.some((option) => option.startsWith('--out'))) {
  console.error('usage: node tests/action/same_as_brand_mjs.mjs PROGRAM BRAND_MJS OPTION...   (no --out)');
  process.exit(2);
}
const folder = mkdtempSync(join(tmpdir(), 'brand-mjs-'));
try {
  const expected = join(folder, 'expected.exe');
  execFileSync(process.execPath, [brandMjs, ...options, '--out', expected], { stdio: ['ignore', 'ignore', 'inherit'] });
  const same = readFileSync(program).equals(readFileSync(expected));
  console.log(`${program} ${same ? 'holds' : 'does not hold'} the bytes that brand.mjs writes for ${options.join(' ')}`);
  process.exitCode = same ? 0 : 1;
} finally {
  rmSync(folder, { recursive: true, force: true });
}
