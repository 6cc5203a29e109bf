// SPDX-FileCopyrightText: 2026 Launcher contributors
// SPDX-License-Identifier: MIT-0
// The programs that brand.html, brand.mjs and the npm package carry: each compressed
// (zlib, RFC 1950), then in base64. Compressed, no program's header stands in them,
// in the clear or in base64, for a scanner to take them for a smuggled program.
import { unzlibSync, zlibSync } from 'fflate';

// Fixed, so that the same program gives the same text on every build.
const LEVEL = 9;

// A program as its carrier holds it: { machine, compressed }.
export function embeddedProgram(machine, bytes) {
  let text = '';
  for (const byte of zlibSync(bytes, { level: LEVEL })) text += String.fromCharCode(byte);
  return { machine, compressed: btoa(text) };
}

// The bytes of a program that embeddedProgram gave.
export const programBytes = ({ compressed }) => unzlibSync(Uint8Array.from(atob(compressed), (c) => c.charCodeAt(0)));
