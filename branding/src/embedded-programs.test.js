// SPDX-FileCopyrightText: 2026 Launcher contributors
// SPDX-License-Identifier: MIT-0
// The programs that brand.html and brand.mjs carry: whole, and with no program's header
// in them, in the clear or in base64 at any of its three alignments, which scanners take
// for a smuggled program. Given by CTest: the programs, and the files (or folders of
// files) that carry them:
//   LAUNCHER_TEST_PROGRAMS=x86.exe:x64.exe:arm64.exe \
//   LAUNCHER_TEST_CARRIERS=build/brand.html:build/brand.mjs node --test branding/src/embedded-programs.test.js
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { readFileSync, readdirSync, statSync } from 'node:fs';
import { join } from 'node:path';
import { programMachine } from './branding.js';
import { embeddedProgram, programBytes } from './embedded-programs.js';

const paths = (name) => (process.env[name] ?? '').split(':').filter(Boolean);
const programs = paths('LAUNCHER_TEST_PROGRAMS').map((path) => {
  const bytes = new Uint8Array(readFileSync(path));
  return { path, bytes, machine: programMachine(bytes) };
});
const filesOf = (path) => (statSync(path).isDirectory()
  ? readdirSync(path).sort().flatMap((name) => filesOf(join(path, name)))
  : [path]);
const carriers = paths('LAUNCHER_TEST_CARRIERS').flatMap(filesOf);

test('the programs and the files that carry them are given', () => {
  assert.deepEqual(programs.map((p) => p.machine).sort(), ['arm64', 'x64', 'x86']);
  assert.ok(carriers.some((path) => path.endsWith('brand.html')) && carriers.some((path) => path.endsWith('brand.mjs')),
    carriers.join(', '));
});

test('each program comes back whole, and is stored the same way on every build', () => {
  for (const { machine, bytes } of programs) {
    const stored = embeddedProgram(machine, bytes);
    assert.deepEqual(programBytes(stored), bytes, machine);
    assert.deepEqual(embeddedProgram(machine, bytes.slice()), stored, machine);
    assert.ok(stored.compressed.length < bytes.length, `${machine}: ${stored.compressed.length} characters`);
  }
});

const ascii = (text) => new TextEncoder().encode(text);
const u32 = (bytes, at) => new DataView(bytes.buffer, bytes.byteOffset).getUint32(at, true);

// What marks a program: the start of the DOS header that every Windows program opens
// with, its DOS stub's message, and each real program's first bytes, DOS stub, and PE
// signature with the file header after it.
const HEADER_PATTERNS = [
  { what: 'the DOS header\'s start', bytes: Uint8Array.of(0x4d, 0x5a, 0x90, 0x00, 0x03, 0x00, 0x00, 0x00) },
  { what: 'the DOS stub\'s message', bytes: ascii('This program cannot be run in DOS mode') },
  ...programs.flatMap(({ machine, bytes }) => [
    { what: `the ${machine} program's first bytes`, bytes: bytes.subarray(0, 24) },
    { what: `the ${machine} program's DOS stub`, bytes: bytes.subarray(0x40, 0x78) },
    { what: `the ${machine} program's PE header`, bytes: bytes.subarray(u32(bytes, 0x3c), u32(bytes, 0x3c) + 24) },
  ]),
];

// The base64 text of BYTES wherever they stand in a longer text: at an offset of 0, 1 or
// 2 bytes from a group of three, without the characters that the bytes around share.
function base64Forms(bytes) {
  return [0, 1, 2].map((offset) => {
    const padded = new Uint8Array(offset + bytes.length);
    padded.set(bytes, offset);
    const whole = padded.subarray(0, padded.length - (padded.length % 3));
    return Buffer.from(whole).toString('base64').slice([0, 2, 3][offset]);
  });
}

test('the ways of writing a header that the search looks for are found where they stand', () => {
  const header = programs[0].bytes.subarray(0, 24);
  for (let offset = 0; offset < 3; ++offset) {
    const text = Buffer.from([...Array(offset).fill(0x41), ...programs[0].bytes]).toString('base64');
    assert.ok(base64Forms(header).some((form) => text.includes(form)), `at offset ${offset}`);
  }
});

test('no file that carries the programs holds a program\'s header, in the clear or in base64', () => {
  for (const path of carriers) {
    const content = readFileSync(path);
    const text = content.toString('latin1');
    for (const { what, bytes } of HEADER_PATTERNS) {
      assert.equal(content.indexOf(bytes), -1, `${path} holds ${what}`);
      for (const [offset, form] of base64Forms(bytes).entries()) {
        assert.ok(!text.includes(form), `${path} holds ${what} in base64, at offset ${offset}: ${form}`);
      }
    }
  }
});
