// SPDX-FileCopyrightText: 2026 Launcher contributors
// SPDX-License-Identifier: MIT-0
// Makes brand.html: one file that brands the program in a browser, offline. It bundles
// page.js (and resedit) with esbuild, and carries the branding fields that CMake wrote,
// each execution level's sentence from the user guide, and the programs of the release
// as base64, and at its foot the project's licence and that of every package bundled.
// Its Content-Security-Policy allows its own script and style by their hashes and
// nothing else: no connection, no other script. --metafile writes esbuild's account of
// the bundle's inputs too.
// With --cli-out, it makes brand.mjs too: the page's twin for the command line, with the
// notice of each package it bundles in its leading comment.
// Usage: node build.mjs --fields FIELDS.json --guide README.txt --out brand.html
//          [--cli-out brand.mjs] [--metafile META.json] PROGRAM...
import { createHash } from 'node:crypto';
import { existsSync, readFileSync, writeFileSync } from 'node:fs';
import { dirname, join } from 'node:path';
import { fileURLToPath } from 'node:url';
import { parseArgs } from 'node:util';
import { build } from 'esbuild';
import { bundledPackages } from './licences.mjs';
import { programMachine } from './src/branding.js';

const here = dirname(fileURLToPath(import.meta.url));
const { values: options, positionals: programs } = parseArgs({
  options: {
    fields: { type: 'string' }, guide: { type: 'string' }, out: { type: 'string' }, metafile: { type: 'string' },
    'cli-out': { type: 'string' },
  },
  allowPositionals: true,
});
if (!options.fields || !options.guide || !options.out || programs.length === 0) {
  console.error('usage: node build.mjs --fields FIELDS.json --guide README.txt --out brand.html PROGRAM...');
  process.exit(2);
}

const { fields, executionLevels } = JSON.parse(readFileSync(options.fields, 'utf8'));

// The guide lists each level as "    LEVEL[, the default]: sentence", continued on lines
// indented further.
const guide = readFileSync(options.guide, 'utf8').replace(/\r/g, '');
const levels = executionLevels.map((level) => {
  const found = new RegExp(`^ {4}${level}(?:, the default)?: (.*(?:\\n {6}.*)*)`, 'm').exec(guide);
  if (!found) throw new Error(`${options.guide} says nothing of the execution level ${level}`);
  const sentence = found[1].replace(/\s+/g, ' ');
  return { level, sentence: sentence[0].toUpperCase() + sentence.slice(1) };
});

for (const path of programs) {
  if (!existsSync(path)) {
    console.error(`build.mjs: ${path} is missing: build its tree first (scripts/package builds every tree the zip holds)`);
    process.exit(1);
  }
}
const machineOrder = ['x86', 'x64', 'arm64'];
const embedded = programs
  .map((path) => {
    const bytes = new Uint8Array(readFileSync(path));
    return { machine: programMachine(bytes), base64: Buffer.from(bytes).toString('base64') };
  })
  .sort((a, b) => machineOrder.indexOf(a.machine) - machineOrder.indexOf(b.machine));

const bundle = await build({
  entryPoints: [join(here, 'src/page.js')],
  bundle: true,
  write: false,
  format: 'iife',
  minify: true,
  target: 'es2020',
  logLevel: 'warning',
  metafile: true,
  absWorkingDir: here,
});
if (options.metafile) writeFileSync(options.metafile, JSON.stringify(bundle.metafile, null, 2));
let packages;
try {
  packages = bundledPackages(bundle.metafile, here);
} catch (error) {
  console.error(`build.mjs: ${error.message}`);
  process.exit(1);
}
// A script element ends at the first "</script": none may stand inside it.
const script = bundle.outputFiles[0].text.replace(/<\/(script)/gi, '<\\/$1');
const style = readFileSync(join(here, 'src/page.css'), 'utf8');
const data = JSON.stringify({ fields, levels, programs: embedded }).replace(/</g, '\\u003c');
const hash = (text) => `'sha256-${createHash('sha256').update(text, 'utf8').digest('base64')}'`;
const policy = [
  "default-src 'none'",
  `script-src ${hash(script)}`,
  `style-src ${hash(style)}`,
  'img-src blob:',
  "form-action 'none'",
  "base-uri 'none'",
].join('; ');

const escapeHtml = (text) => text.replace(/&/g, '&amp;').replace(/</g, '&lt;').replace(/>/g, '&gt;');
const notice = (title, licence) =>
  `<details><summary>${escapeHtml(title)}</summary><pre>${escapeHtml(licence)}</pre></details>`;
const licences = [
  notice('This page and the launcher: MIT No Attribution', readFileSync(join(here, '../LICENSE'), 'utf8').trim()),
  '<p>The page carries these packages, each under its own licence:</p>',
  ...packages.map(({ name, version, licence }) => notice(`${name} ${version}`, licence)),
].join('\n');

const page = readFileSync(join(here, 'src/brand.html'), 'utf8')
  .replace('{{policy}}', () => policy)
  .replace('{{style}}', () => style)
  .replace('{{data}}', () => data)
  .replace('{{script}}', () => script)
  .replace('{{licences}}', () => licences);
writeFileSync(options.out, page);

// brand.mjs: src/cli.js with the page's data, for Node 18 or later alone.
if (options['cli-out']) {
  const cli = await build({
    stdin: {
      contents: `import { main } from './cli.js';\nprocess.exitCode = main(${data}, process.argv.slice(2));\n`,
      resolveDir: join(here, 'src'),
      sourcefile: 'brand.mjs',
    },
    bundle: true,
    write: false,
    platform: 'node',
    format: 'esm',
    target: 'node18',
    minify: true,
    metafile: true,
    absWorkingDir: here,
    logLevel: 'warning',
  });
  const comment = [
    'brand.mjs: brands a copy of the launcher, as brand.html does. node brand.mjs --help says how.',
    'Its own code is under the MIT No Attribution licence (LICENSE). It holds these packages,',
    'each under its licence:',
    ...bundledPackages(cli.metafile, here).flatMap(({ name, version, licence }) =>
      ['', `${name} ${version}`, '', ...licence.replace(/\r/g, '').trim().split('\n')]),
  ].map((line) => `// ${line}`.trimEnd()).join('\n');
  writeFileSync(options['cli-out'], `${comment}\n${cli.outputFiles[0].text}`);
}
