// SPDX-FileCopyrightText: 2026 Launcher contributors
// SPDX-License-Identifier: MIT-0
// Brands a copy of the launcher for the GitHub Action at the repository's root
// (action.yml), which hands it its inputs as JSON in BRAND_INPUTS: each one given is a
// key of the npm package's brand() (file-name: fileName), the files read as bytes, with
// out the path to write to. It brands with the npm package of the action's own version,
// the project's version in this checkout, so that a workflow that uses the action at a
// release brands with that release's package. It runs in Node, which every hosted
// runner has, the same on Linux, macOS and Windows; it starts no shell. Prints the
// branded program's path, and writes it as the step output "path" to the file that
// GITHUB_OUTPUT names, where it is set; bad input ends it with 1, having written nothing.
// LAUNCHER_PACKAGE names the package to use in place of npm's: a folder that holds its
// tarball as release-files writes it (NAME-VERSION.tgz), installed offline, or the
// package unpacked (its package.json in it), used as it is.
// Usage: BRAND_INPUTS='{"machine":"x64","file-name":"My Tool"}' node scripts/action/brand.mjs
import { spawnSync } from 'node:child_process';
import { randomUUID } from 'node:crypto';
import { appendFileSync, existsSync, mkdirSync, mkdtempSync, readFileSync, renameSync, rmSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { basename, dirname, join, resolve, win32 } from 'node:path';
import { fileURLToPath, pathToFileURL } from 'node:url';
import { readProject } from '../lib/project.mjs';

// The inputs that name a file, which brand() takes as its bytes.
export const FILE_INPUTS = ['program', 'icon'];

// A refusal of the action's own, told in one line.
class ActionError extends Error {}

// brand()'s options from the action's inputs, those given alone, with each file read by
// READ; and out, where given.
export function brandingOptions(inputs, read) {
  const given = Object.entries(inputs).filter(([input, value]) => input !== 'out' && value !== '' && value != null);
  const options = Object.fromEntries(given.map(([input, value]) => [
    input.replace(/-([a-z])/g, (_, letter) => letter.toUpperCase()),
    FILE_INPUTS.includes(input) ? read(value, input) : value,
  ]));
  return { options, out: inputs.out || undefined };
}

// How to run npm. On Windows npm is npm.cmd, which Node starts only through cmd.exe
// (since the fix of CVE-2024-27980), and cmd would parse the arguments again: npm's own
// script, beside node.exe in every Node for Windows, is run by this Node instead.
export function npmCommand(platform, execPath) {
  if (platform === 'win32') {
    return { file: execPath, args: [win32.join(win32.dirname(execPath), 'node_modules', 'npm', 'bin', 'npm-cli.js')] };
  }
  return { file: 'npm', args: [] };
}

// A step output in the form that takes any value, newlines too: NAME<<DELIMITER.
export function stepOutput(name, value, delimiter) {
  if (value.includes(delimiter)) throw new Error(`the value of ${name} holds its delimiter`);
  return `${name}<<${delimiter}\n${value}\n${delimiter}\n`;
}

// The folder of the package NAME at VERSION: installed from npm, or as LAUNCHER_PACKAGE says.
function packageFolder(name, version, given) {
  if (!given) {
    return install(name, `${name}@${version}`, false,
      `${name} ${version}, the action's version, is not on npm yet: use the action at a release whose package is.`);
  }
  const folder = resolve(given);
  if (existsSync(join(folder, 'package.json'))) return folder;
  const tarball = join(folder, `${name}-${version}.tgz`);
  if (!existsSync(tarball)) throw new ActionError(`${folder} holds no ${basename(tarball)}.`);
  return install(name, tarball, true);
}

// The package NAME installed from SOURCE (NAME@VERSION, or a tarball's path) into a
// folder of its own; NOT_FOUND says that npm has no such version.
function install(name, source, offline, notFound) {
  const prefix = mkdtempSync(join(tmpdir(), 'brand-launcher-'));
  process.on('exit', () => rmSync(prefix, { recursive: true, force: true }));
  const npm = npmCommand(process.platform, process.execPath);
  const result = spawnSync(npm.file, [...npm.args, 'install', '--prefix', prefix, '--no-save', '--no-package-lock',
    '--no-audit', '--no-fund', '--loglevel=error', ...(offline ? ['--offline'] : []), source],
  { encoding: 'utf8', stdio: ['ignore', 'pipe', 'pipe'] });
  if (result.error) throw new ActionError(`npm cannot be started: ${result.error.message}`);
  if (result.status !== 0) {
    if (notFound && /code E(404|TARGET)\b/.test(result.stderr)) throw new ActionError(notFound);
    process.stderr.write(result.stdout + result.stderr);
    throw new ActionError(`npm cannot install ${source}.`);
  }
  return join(prefix, 'node_modules', name);
}

function readUserFile(path, input) {
  try {
    return new Uint8Array(readFileSync(path));
  } catch (error) {
    throw new ActionError(`The ${input} "${path}" cannot be read: ${error.message}`);
  }
}

// The file written whole or not at all, its folder made where it is missing.
function writeWhole(path, bytes) {
  const temporary = `${path}.${process.pid}.partial`;
  try {
    mkdirSync(dirname(resolve(path)), { recursive: true });
    writeFileSync(temporary, bytes);
    renameSync(temporary, path);
  } catch (error) {
    rmSync(temporary, { force: true });
    throw new ActionError(`"${path}" cannot be written: ${error.message}`);
  }
}

async function main() {
  const root = join(dirname(fileURLToPath(import.meta.url)), '../..');
  const inputs = JSON.parse(process.env.BRAND_INPUTS || '{}');
  let version;
  try {
    ({ version } = readProject(root));
  } catch (error) {
    throw new ActionError(`The action's version cannot be told: ${error.message}.`);
  }
  const { name } = JSON.parse(readFileSync(join(root, 'branding/npm/package.json'), 'utf8'));
  const folder = packageFolder(name, version, process.env.LAUNCHER_PACKAGE);
  const manifest = JSON.parse(readFileSync(join(folder, 'package.json'), 'utf8'));
  const { brand, BrandingError } = await import(pathToFileURL(join(folder, manifest.exports['.'].default)).href);
  const { options, out } = brandingOptions(inputs, readUserFile);
  let branded;
  try {
    branded = brand(options);
  } catch (error) {
    // Bad input, or options that cannot be right: told in brand()'s own words.
    if (error instanceof BrandingError || error instanceof TypeError) throw new ActionError(error.message);
    throw error;
  }
  const { bytes, fileName } = branded;
  const path = out ?? fileName;
  writeWhole(path, bytes);
  console.log(path);
  if (process.env.GITHUB_OUTPUT) appendFileSync(process.env.GITHUB_OUTPUT, stepOutput('path', path, `path-${randomUUID()}`));
}

if (resolve(process.argv[1] ?? '') === fileURLToPath(import.meta.url)) {
  try {
    await main();
  } catch (error) {
    // A refusal in one line; anything else is a fault, told with where it happened.
    console.error(error instanceof ActionError ? error.message : error.stack);
    process.exitCode = 1;
  }
}
