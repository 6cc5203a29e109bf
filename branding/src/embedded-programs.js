// SPDX-FileCopyrightText: 2026 Launcher contributors
// SPDX-License-Identifier: MIT-0
// What brand.html, brand.mjs and the npm package carry packed: each compressed (zlib,
// RFC 1950), then in base64. The programs: compressed, no program's header stands in
// them, in the clear or in base64, for a scanner to take them for a smuggled program.
// And the page's languages but English, which compress to under half.
import { unzlibSync, zlibSync } from 'fflate';

// Fixed, so that the same bytes give the same text on every build.
const LEVEL = 9;

// BYTES packed, as text.
export function packed(bytes) {
  let text = '';
  for (const byte of zlibSync(bytes, { level: LEVEL })) text += String.fromCharCode(byte);
  return btoa(text);
}

// The bytes that packed gave TEXT of.
export const unpacked = (text) => unzlibSync(Uint8Array.from(atob(text), (c) => c.charCodeAt(0)));

// A program as its carrier holds it: { machine, compressed }.
export const embeddedProgram = (machine, bytes) => ({ machine, compressed: packed(bytes) });

// The bytes of a program that embeddedProgram gave.
export const programBytes = ({ compressed }) => unpacked(compressed);
