// SPDX-FileCopyrightText: 2026 Launcher contributors
// SPDX-License-Identifier: MIT-0
// What the page shows of Explorer's Details tab: sizes and versions as Windows writes
// them, and rows that match what the branded file carries. The programs are given as
// for branding.test.js:
//   LAUNCHER_TEST_PROGRAMS=x86.exe:x64.exe:arm64.exe node --test branding/src/explorer.test.js
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { readFileSync } from 'node:fs';
import { brandProgram, readProgram } from './branding.js';
import { explorerDetails, shownVersion, windowsSize } from './explorer.js';
import japanese from './languages/ja.js';
import chinese from './languages/zh-Hans.js';

const programs = (process.env.LAUNCHER_TEST_PROGRAMS ?? '').split(':').filter(Boolean)
  .map((path) => ({ path, bytes: new Uint8Array(readFileSync(path)) }));

test('sizes read as in a file\'s Properties: three digits, cut, then the bytes', () => {
  const cases = [
    [0, '0 bytes (0 bytes)'],
    [1023, '1,023 bytes (1,023 bytes)'],
    [1024, '1.00 KB (1,024 bytes)'],
    [5632, '5.50 KB (5,632 bytes)'],
    [6143, '5.99 KB (6,143 bytes)'],
    [10239, '9.99 KB (10,239 bytes)'],
    [10240, '10.0 KB (10,240 bytes)'],
    [56832, '55.5 KB (56,832 bytes)'],
    [102399, '99.9 KB (102,399 bytes)'],
    [102400, '100 KB (102,400 bytes)'],
    [1023999, '999 KB (1,023,999 bytes)'],
    [1024000, '0.97 MB (1,024,000 bytes)'],
    [1048576, '1.00 MB (1,048,576 bytes)'],
    [123456789, '117 MB (123,456,789 bytes)'],
    [5 * 1024 ** 3, '5.00 GB (5,368,709,120 bytes)'],
  ];
  for (const [bytes, shown] of cases) assert.equal(windowsSize(bytes), shown, `${bytes} bytes`);
});

test('a version shows as its four numbers, and text that is no version as typed', () => {
  const cases = [
    ['2.3', '2.3.0.0'],
    ['1', '1.0.0.0'],
    ['2.3.4.5', '2.3.4.5'],
    [' 7.8 ', '7.8.0.0'],
    ['65535.0.0.65535', '65535.0.0.65535'],
    ['007.1', '7.1.0.0'],
    ['2.x', '2.x'],
    ['', ''],
    ['1.2.3.4.5', '1.2.3.4.5'],
    ['65536', '65536'],
    ['1..2', '1..2'],
  ];
  for (const [typed, shown] of cases) assert.equal(shownVersion(typed), shown, `"${typed}"`);
});

const branding = {
  name: 'Acme Tool',
  strings: {
    ProductName: 'Acme "Quoted" Tool',
    CompanyName: 'Ünïcode & Söhne',
    FileDescription: 'Starts Acme; 100% batch',
    LegalCopyright: '© 2026 Acme Ltd.',
  },
  fileVersion: '2.3',
  productVersion: '7.8.9',
  level: 'asInvoker',
  icon: null,
  versionLanguage: 'en-US',
};

test('the Details tab\'s rows, in its order, and a dash for a size that cannot be made', () => {
  const rows = [
    { name: 'File description', value: 'Starts Acme; 100% batch' },
    { name: 'Type', value: 'Application' },
    { name: 'File version', value: '2.3.0.0' },
    { name: 'Product name', value: 'Acme "Quoted" Tool' },
    { name: 'Product version', value: '7.8.9.0' },
    { name: 'Copyright', value: '© 2026 Acme Ltd.' },
    { name: 'Size', value: '55.5 KB (56,832 bytes)' },
    { name: 'Language', value: 'English (United States)' },
  ];
  assert.deepEqual(explorerDetails(branding, 56832), rows);
  const unmade = explorerDetails({ ...branding, fileVersion: '2.x', strings: {} }, null);
  assert.deepEqual(Object.fromEntries(unmade.map(({ name, value }) => [name, value])), {
    'File description': '', Type: 'Application', 'File version': '2.x', 'Product name': '',
    'Product version': '7.8.9.0', Copyright: '', Size: '—', Language: 'English (United States)',
  });
});

test('in another language, the rows in the words of its Windows, and the version language named in them', () => {
  const cases = [
    [chinese, 'ja-JP', ['文件说明', '类型', '文件版本', '产品名称', '产品版本', '版权', '大小', '语言'],
      ['应用程序', '55.5 KB (56,832 字节)', '日语(日本)'], '1,000 字节 (1,000 字节)'],
    [japanese, 'zh-CN', ['ファイルの説明', '種類', 'ファイル バージョン', '製品名', '製品バージョン', '著作権', 'サイズ', '言語'],
      ['アプリケーション', '55.5 KB (56,832 バイト)', '中国語 (簡体字、中国)'], '1,000 バイト (1,000 バイト)'],
  ];
  for (const [catalogue, versionLanguage, names, [type, size, language], small] of cases) {
    const rows = explorerDetails({ ...branding, versionLanguage }, 56832, catalogue);
    assert.deepEqual(rows.map(({ name }) => name), names, catalogue.tag);
    assert.deepEqual([rows[1].value, rows[6].value, rows[7].value], [type, size, language], catalogue.tag);
    assert.equal(explorerDetails(branding, 1000, catalogue)[6].value, small, catalogue.tag);
    // A program's own language that the list lacks is kept, and named by none.
    assert.equal(explorerDetails({ ...branding, versionLanguage: null }, 1000, catalogue)[7].value, '', catalogue.tag);
  }
});

test('the rows say what the branded file carries', () => {
  assert.equal(programs.length, 3, 'LAUNCHER_TEST_PROGRAMS names the x86, x64 and ARM64 programs');
  for (const { path, bytes } of programs) {
    for (const [fileVersion, productVersion] of [['2.3', '7.8.9'], ['1.2.3.4', '65535'], [' 0 ', '10.20.30.40']]) {
      const branded = brandProgram(bytes, { ...branding, fileVersion, productVersion });
      const carried = readProgram(branded);
      const shown = Object.fromEntries(explorerDetails({ ...branding, fileVersion, productVersion }, branded.length)
        .map(({ name, value }) => [name, value]));
      const what = `${path}, versions "${fileVersion}" and "${productVersion}"`;
      assert.equal(shown['File version'], carried.fileVersion, what);
      assert.equal(shown['Product version'], carried.strings.ProductVersion, what);
      assert.equal(shown['File description'], carried.strings.FileDescription, what);
      assert.equal(shown['Product name'], carried.strings.ProductName, what);
      assert.equal(shown.Copyright, carried.strings.LegalCopyright, what);
      assert.match(shown.Size, new RegExp(` KB \\(${branded.length.toLocaleString('en-US')} bytes\\)$`), what);
    }
  }
});
