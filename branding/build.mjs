// SPDX-FileCopyrightText: 2026 Launcher contributors
// SPDX-License-Identifier: MIT-0
// Makes brand.html: one file that brands the program in a browser, offline. It bundles
// page.js (and resedit) with esbuild, and carries the page's data (the branding fields
// that CMake wrote, each execution level's sentence from the user guide, and the
// programs of the release, compressed: src/embedded-programs.js) and at its foot the
// project's licence and that of every package bundled. Its Content-Security-Policy
// allows its own script and style by their hashes and nothing else: no connection, no
// other script.
// With --cli-out, it makes brand.mjs too: the page's twin for the command line, with the
// notice of each package it bundles in its leading comment. With --package-out, it makes
// the npm package's folder (npm/ says what it holds): its module (src/package-main.js)
// and its command (src/cli.js), their shared code and data in lib/, and the types that
// TypeScript makes of the module's comments; with --package-homepage, the project's
// home (https://github.com/OWNER/NAME), its repository, homepage and issues. --metafile
// writes esbuild's account of the page's inputs.
import { createHash } from 'node:crypto';
import { chmodSync, existsSync, mkdirSync, readFileSync, rmSync, writeFileSync } from 'node:fs';
import { basename, dirname, join, relative } from 'node:path';
import { fileURLToPath } from 'node:url';
import { parseArgs } from 'node:util';
import { build, transform } from 'esbuild';
import { languageFiles } from './language-files.mjs';
import { bundledPackages } from './licences.mjs';
import { EXECUTION_LEVELS, MACHINES, programMachine } from './src/branding.js';
import { BrandingError } from './src/branding-error.js';
import { embeddedProgram, packed } from './src/embedded-programs.js';
import { WORDED_ELEMENT, dataValues, wordsOf } from './src/languages.js';
import english from './src/languages/en.js';

const here = dirname(fileURLToPath(import.meta.url));
const USAGE = 'usage: node build.mjs --fields FIELDS.json --guide README.txt --out brand.html [--cli-out brand.mjs]\n'
  + '         [--package-out FOLDER --package-version VERSION [--package-homepage URL]] [--metafile META.json]\n'
  + '         PROGRAM...';
const OPTIONS = {
  fields: { type: 'string' }, guide: { type: 'string' }, out: { type: 'string' }, 'cli-out': { type: 'string' },
  'package-out': { type: 'string' }, 'package-version': { type: 'string' }, 'package-homepage': { type: 'string' },
  metafile: { type: 'string' },
};
const npmPackage = JSON.parse(readFileSync(join(here, 'npm/package.json'), 'utf8'));
const [[commandName, commandFile]] = Object.entries(npmPackage.bin);
const ownLicence = () => readFileSync(join(here, '../LICENSE'), 'utf8');

// A command line that makes no build: its message says why, above the usage.
class UsageError extends Error {}
// A build's input that is wrong (a program missing, a guide that lacks a level): its
// message says all there is to say. Any other error is a fault, whose stack says where.
class InputError extends Error {}

// The options and programs of the command line; throws a UsageError where they do not
// make a build.
function readOptions(args) {
  let parsed;
  try {
    parsed = parseArgs({ args, options: OPTIONS, allowPositionals: true });
  } catch (error) {
    if (!error.code?.startsWith('ERR_PARSE_ARGS_')) throw error;
    throw new UsageError(error.message);
  }
  const { values, positionals } = parsed;
  const missing = ['fields', 'guide', 'out'].filter((option) => !values[option]).map((option) => `--${option}`);
  if (missing.length > 0) throw new UsageError(`${missing.join(' and ')} ${missing.length > 1 ? 'are' : 'is'} missing`);
  if (positionals.length === 0) throw new UsageError('no PROGRAM is given');
  if ((values['package-out'] === undefined) !== (values['package-version'] === undefined)) {
    throw new UsageError('--package-out and --package-version go together');
  }
  return { ...values, programs: positionals };
}

// What every output carries: the branding fields, each level with its sentence from the
// guide, and the programs.
function pageData({ fields: fieldsFile, guide, programs }) {
  const { fields } = JSON.parse(readFileSync(fieldsFile, 'utf8'));
  return { fields, levels: levelsFromGuide(guide, EXECUTION_LEVELS), programs: embeddedPrograms(programs) };
}

// DATA as JSON, with "<" escaped, since the page holds its data inside a script element.
const dataJson = (data) => JSON.stringify(data).replace(/</g, '\\u003c');

// The page's languages but English, which its code holds. Together they compress to
// under half.
async function packedLanguages() {
  const [, ...others] = await languageFiles();
  return packed(new TextEncoder().encode(JSON.stringify(others.map(({ catalogue }) => catalogue))));
}

// The guide lists each level as "    LEVEL[, the default]: sentence", continued on lines
// indented further.
function levelsFromGuide(path, levels) {
  const guide = readFileSync(path, 'utf8').replace(/\r/g, '');
  return levels.map((level) => {
    const found = new RegExp(`^ {4}${level}(?:, the default)?: (.*(?:\\n {6}.*)*)`, 'm').exec(guide);
    if (!found) throw new InputError(`${path} says nothing of the execution level ${level}`);
    const sentence = found[1].replace(/\s+/g, ' ');
    return { level, sentence: sentence[0].toUpperCase() + sentence.slice(1) };
  });
}

// The programs, compressed, in the order of MACHINES whatever the command line's.
function embeddedPrograms(paths) {
  return paths
    .map((path) => {
      if (!existsSync(path)) {
        throw new InputError(`${path} is missing: build its tree first (scripts/package builds every tree the zip holds)`);
      }
      const bytes = new Uint8Array(readFileSync(path));
      return embeddedProgram(programMachine(bytes), bytes);
    })
    .sort((a, b) => MACHINES.indexOf(a.machine) - MACHINES.indexOf(b.machine));
}

// What runs each output: the page in browsers, brand.mjs and the package in Node 18.3 or later.
const TARGETS = {
  // UTF-8, not escapes: the page's Chinese and Japanese take half the bytes.
  browser: { platform: 'browser', format: 'iife', target: 'es2020', charset: 'utf8' },
  node: { platform: 'node', format: 'esm', target: 'node18' },
};

// The modules made here: the page's data (launcher:page-data) and the commands' entries.
function generatedModules(data) {
  const commandEntry = (naming) => 'import data from \'launcher:page-data\';\nimport { main } from \'./cli.js\';\n'
    + `process.exitCode = main(data, process.argv.slice(2), ${JSON.stringify(naming)});\n`;
  const modules = {
    'page-data': { contents: dataJson(data), loader: 'json' },
    'brand.mjs': { contents: commandEntry({ name: 'brand.mjs', run: 'node brand.mjs' }) },
    command: { contents: `#!/usr/bin/env node\n${commandEntry({ name: commandName, run: `npx ${commandName}` })}` },
  };
  return {
    name: 'generated-modules',
    setup(bundling) {
      bundling.onResolve({ filter: /^launcher:/ }, ({ path }) =>
        ({ path: path.slice('launcher:'.length), namespace: 'launcher' }));
      bundling.onLoad({ filter: /.*/, namespace: 'launcher' }, ({ path }) =>
        ({ loader: 'js', resolveDir: join(here, 'src'), ...modules[path] }));
    },
  };
}

// resedit and pe-library do nothing as their modules load, but do not say so: marked
// free of side effects, the parts that branding never calls (signing, MUI) are left out.
const QUIET_PACKAGES = /[\\/]node_modules[\\/](resedit|pe-library)[\\/]/;
const quietPackages = {
  name: 'quiet-packages',
  setup(bundling) {
    bundling.onResolve({ filter: /.*/ }, async ({ path, pluginData, ...how }) => {
      if (pluginData?.quiet || path.startsWith('launcher:') || how.namespace !== 'file') return undefined;
      const resolved = await bundling.resolve(path, { ...how, pluginData: { quiet: true } });
      return QUIET_PACKAGES.test(resolved.path) ? { ...resolved, sideEffects: false } : resolved;
    });
  },
};

// Every output is bundled by this one configuration: only what runs it differs, and the
// package's (MORE) split of its two entries' shared code into lib/.
function bundle(data, target, entryPoints, more = {}) {
  return build({
    bundle: true,
    write: false,
    minify: true,
    metafile: true,
    absWorkingDir: here,
    logLevel: 'warning',
    plugins: [generatedModules(data), quietPackages],
    ...TARGETS[target],
    entryPoints,
    ...more,
  });
}

async function makePage(data, out, metafileOut) {
  const languages = await packedLanguages();
  const { outputFiles: [output], metafile } = await bundle(data, 'browser', ['./src/page.js']);
  if (metafileOut) writeFileSync(metafileOut, JSON.stringify(metafile, null, 2));
  // A script element ends at the first "</script": none may stand inside it.
  const script = output.text.replace(/<\/(script)/gi, '<\\/$1');
  const { code: style } = await transform(readFileSync(join(here, 'src/page.css'), 'utf8'), { loader: 'css', minify: true });
  const hash = (text) => `'sha256-${createHash('sha256').update(text, 'utf8').digest('base64')}'`;
  const policy = [
    "default-src 'none'",
    `script-src ${hash(script)}`,
    `style-src ${hash(style)}`,
    'img-src blob:',
    "form-action 'none'",
    "base-uri 'none'",
  ].join('; ');
  const notice = (summary, licence) => `<details>${summary}<pre>${escapeHtml(licence)}</pre></details>`;
  const licences = [
    notice('<summary data-words="ownLicence" data-licence="MIT No Attribution"></summary>', ownLicence().trim()),
    '<p data-words="bundledLicences"></p>',
    ...bundledPackages(metafile, here).map(({ name, version, licence }) =>
      notice(`<summary>${escapeHtml(`${name} ${version}`)}</summary>`, licence)),
  ].join('\n');
  const page = readFileSync(join(here, 'src/page.html'), 'utf8')
    .replace('{{policy}}', () => policy)
    .replace('{{style}}', () => style)
    .replace('{{licences}}', () => licences)
    .replace(WORDED_ELEMENT, (_, start, tag, key, rest, end) =>
      `${start}${key}${rest}${escapeHtml(wordsOf(english, key, dataValues(start + rest)))}${end}`)
    .replace('{{data}}', () => dataJson({ ...data, languages }))
    .replace('{{script}}', () => script);
  writeFileSync(out, page);
}

const escapeHtml = (text) => text.replace(/&/g, '&amp;').replace(/</g, '&lt;').replace(/>/g, '&gt;');

// The notice of each package that a bundle holds, as lines: its name and version, then
// its licence.
const noticeLines = (metafile) => bundledPackages(metafile, here).flatMap(({ name, version, licence }) =>
  ['', `${name} ${version}`, '', ...licence.replace(/\r/g, '').trim().split('\n')]);

async function makeCommandLine(data, out) {
  const { outputFiles: [output], metafile } = await bundle(data, 'node', ['launcher:brand.mjs']);
  const comment = [
    'brand.mjs: brands a copy of the launcher, as brand.html does. node brand.mjs --help says how.',
    'Its own code is under the MIT No Attribution licence (LICENSE). It holds these packages,',
    'each under its licence:',
    ...noticeLines(metafile),
  ].map((line) => `// ${line}`.trimEnd()).join('\n');
  writeFileSync(out, `${comment}\n${output.text}`);
}

// Where the package's project lives, as npm's fields: npm checks the repository against
// the one that a published version's provenance names.
const hostingFields = (homepage) => (homepage
  ? { repository: { type: 'git', url: `git+${homepage}.git` }, homepage: `${homepage}#readme`, bugs: { url: `${homepage}/issues` } }
  : {});

async function makePackage(data, folder, version, homepage) {
  const { types, default: module } = npmPackage.exports['.'];
  const { outputFiles, metafile } = await bundle(data, 'node', {
    [module.replace(/^\.\/|\.js$/g, '')]: './src/package-main.js',
    [commandFile.replace(/\.js$/, '')]: 'launcher:command',
  }, { splitting: true, outdir: folder, chunkNames: 'lib/[name]-[hash]' });
  // The folder holds what this build makes and nothing else, each file readable by all,
  // so that the same inputs pack into the same bytes.
  rmSync(folder, { recursive: true, force: true });
  const write = (path, content, mode = 0o644) => {
    const file = join(folder, path);
    mkdirSync(dirname(file), { recursive: true });
    writeFileSync(file, content);
    chmodSync(file, mode);
  };
  for (const { path, contents } of outputFiles) {
    const name = relative(folder, path);
    write(name, contents, name === commandFile ? 0o755 : 0o644);
  }
  for (const [name, text] of Object.entries(await typeDeclarations())) {
    write(name === 'package-main.d.ts' ? types : name, text);
  }
  const manifest = { name: npmPackage.name, version, ...npmPackage, ...hostingFields(homepage) };
  write('package.json', `${JSON.stringify(manifest, null, 2)}\n`);
  write('README.md', readFileSync(join(here, 'npm/README.md')));
  write('LICENSE', ownLicence());
  write('THIRD-PARTY-NOTICES.txt', [
    `${npmPackage.name}'s own code is under the MIT No Attribution licence (LICENSE). It holds`,
    'these packages, each under its licence:',
    ...noticeLines(metafile),
  ].join('\n').concat('\n'));
}

// The declarations that TypeScript makes of the package's module and of the error it
// throws, from their comments, by file name. Each file alone: what the module declares
// names nothing else.
async function typeDeclarations() {
  const { default: ts } = await import('typescript');
  const program = ts.createProgram([join(here, 'src/package-main.js'), join(here, 'src/branding-error.js')], {
    allowJs: true, declaration: true, emitDeclarationOnly: true, noResolve: true, types: [], lib: ['lib.es2022.d.ts'],
    target: ts.ScriptTarget.ES2022, module: ts.ModuleKind.NodeNext, moduleResolution: ts.ModuleResolutionKind.NodeNext,
  });
  const made = {};
  const { diagnostics } = program.emit(undefined, (path, text) => { made[basename(path)] = text; });
  if (diagnostics.length > 0) {
    throw new Error(diagnostics.map((d) => ts.flattenDiagnosticMessageText(d.messageText, '\n')).join('\n'));
  }
  return made;
}

let options;
try {
  options = readOptions(process.argv.slice(2));
} catch (error) {
  if (!(error instanceof UsageError)) throw error;
  console.error(`build.mjs: ${error.message}\n${USAGE}`);
  process.exit(2);
}
try {
  const data = pageData(options);
  await makePage(data, options.out, options.metafile);
  if (options['cli-out']) await makeCommandLine(data, options['cli-out']);
  if (options['package-out']) {
    await makePackage(data, options['package-out'], options['package-version'], options['package-homepage']);
  }
} catch (error) {
  // The input's error in its own words (a program given that is no Windows program is
  // refused as the page refuses it); a fault, with where it happened.
  const expected = error instanceof InputError || error instanceof BrandingError;
  console.error(`build.mjs: ${expected ? error.message : error.stack ?? error}`);
  process.exit(1);
}
