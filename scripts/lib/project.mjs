// SPDX-FileCopyrightText: 2026 Launcher contributors
// SPDX-License-Identifier: MIT-0
// The project's own facts, for the scripts that run before anything is built (the
// release's first check, the GitHub Action): its version and where it is hosted, read
// from project() in CMakeLists.txt, the one place that states them. CMake reads the same
// call as PROJECT_VERSION and PROJECT_HOMEPAGE_URL; the build writes them into each
// tree's build-facts.txt, against which a test checks this reader.
import { readFileSync } from 'node:fs';
import { join } from 'node:path';

// { version, homepage } of the checkout at ROOT; homepage is '' where none is set. A
// version that npm could not take (three numbers) is an error, never an empty string.
export function readProject(root) {
  const file = join(root, 'CMakeLists.txt');
  const call = /^project\(([^)]*)\)/m.exec(readFileSync(file, 'utf8'))?.[1];
  if (call === undefined) throw new Error(`${file} has no project() call`);
  const version = /\bVERSION\s+(\S+)/.exec(call)?.[1];
  if (!version || !/^\d+\.\d+\.\d+$/.test(version)) {
    throw new Error(`${file}'s project() names no version of three numbers, such as VERSION 1.2.3`);
  }
  const homepage = /\bHOMEPAGE_URL\s+"([^"]*)"/.exec(call)?.[1] ?? '';
  return { version, homepage };
}
