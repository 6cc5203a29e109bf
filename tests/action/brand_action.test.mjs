// SPDX-FileCopyrightText: 2026 Launcher contributors
// SPDX-License-Identifier: MIT-0
// What the action's script works out before it brands, the same on every runner: brand()'s
// options from the inputs, how it runs npm on each system, and the step output in the
// form that takes any path. Given by CTest: BRAND_MJS=build/brand.mjs node --test
// tests/action/brand_action.test.mjs
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import { FILE_INPUTS, brandingOptions, npmCommand, stepOutput } from '../../scripts/action/brand.mjs';

test('the inputs given become brand()\'s options, by key, the files read; the empty ones and out do not', () => {
  const read = [];
  const reader = (path, input) => { read.push([input, path]); return new Uint8Array([path.length]); };
  const cases = [
    { inputs: { machine: 'x64', 'file-name': 'My Tool', 'product-version': '2.1', company: '-beta', icon: '', out: '' },
      options: { machine: 'x64', fileName: 'My Tool', productVersion: '2.1', company: '-beta' }, out: undefined, read: [] },
    { inputs: { program: 'own.exe', icon: 'art/tool.png', 'file-description': '--help', out: 'dist/My Tool.exe',
      'version-language': 'ja-JP' },
      options: { program: new Uint8Array([7]), icon: new Uint8Array([12]), fileDescription: '--help', versionLanguage: 'ja-JP' },
      out: 'dist/My Tool.exe', read: [['program', 'own.exe'], ['icon', 'art/tool.png']] },
    { inputs: {}, options: {}, out: undefined, read: [] },
  ];
  for (const expected of cases) {
    read.length = 0;
    assert.deepEqual(brandingOptions(expected.inputs, reader), { options: expected.options, out: expected.out });
    assert.deepEqual(read, expected.read);
  }
});

test('the inputs read as files are the options that brand.mjs takes a FILE for, but where to write', () => {
  const help = execFileSync(process.execPath, [process.env.BRAND_MJS, '--help'], { encoding: 'utf8' });
  const fileOptions = [...help.matchAll(/^ {2}--([a-z-]+) FILE$/gm)].map(([, option]) => option).filter((option) => option !== 'out');
  assert.deepEqual([...FILE_INPUTS].sort(), fileOptions.sort());
});

test('npm runs as npm-cli.js in the Node that runs the script on Windows, never as npm.cmd, and as npm elsewhere', () => {
  const cases = [
    ['win32', 'C:\\hostedtoolcache\\windows\\node\\22.14.0\\x64\\node.exe',
      { file: 'C:\\hostedtoolcache\\windows\\node\\22.14.0\\x64\\node.exe',
        args: ['C:\\hostedtoolcache\\windows\\node\\22.14.0\\x64\\node_modules\\npm\\bin\\npm-cli.js'] }],
    ['win32', 'C:\\Program Files\\nodejs\\node.exe',
      { file: 'C:\\Program Files\\nodejs\\node.exe', args: ['C:\\Program Files\\nodejs\\node_modules\\npm\\bin\\npm-cli.js'] }],
    ['linux', '/usr/bin/node', { file: 'npm', args: [] }],
    ['darwin', '/Users/runner/hostedtoolcache/node/22.14.0/arm64/bin/node', { file: 'npm', args: [] }],
  ];
  for (const [platform, execPath, expected] of cases) assert.deepEqual(npmCommand(platform, execPath), expected, platform);
});

test('the output takes any path, newlines too, and never a value that holds its delimiter', () => {
  for (const path of ['My Tool.exe', 'out dir/tool.exe', 'two\nlines.exe', 'path=x.exe']) {
    const lines = stepOutput('path', path, 'END-1').split('\n');
    assert.equal(lines[0], 'path<<END-1');
    assert.equal(lines.slice(1, lines.indexOf('END-1', 1)).join('\n'), path);
    assert.deepEqual(lines.slice(lines.indexOf('END-1', 1) + 1), ['']);
  }
  assert.throws(() => stepOutput('path', 'a\nEND-1\nb', 'END-1'), /delimiter/);
});
