// SPDX-FileCopyrightText: 2026 Launcher contributors
// SPDX-License-Identifier: MIT-0
// The page in English: its own words, Explorer's, and those of every refusal
// (refusals.js), and the version languages' names (version-languages.js). The fields'
// names and help come from the build (cmake/Branding.cmake) and the levels' sentences
// from the user guide, so this file has neither: another language's file words them
// too, by the field's id and the level's name.
import { ENGLISH } from '../refusals.js';
import { VERSION_LANGUAGES } from '../version-languages.js';

export default {
  tag: 'en',
  // The language's name in itself, as the switch offers it.
  name: 'English',
  page: {
    title: 'Brand the launcher',
    intro: 'Give the program your tool\'s name, icon, version information and the rights it asks for. '
      + 'Everything happens in this page, on this computer: nothing is sent anywhere. '
      + 'Brand first, then sign the branded program.',
    language: 'Language',
    machine: 'Machine',
    x86: '32-bit (x86), for every Windows',
    x64: '64-bit (x64)',
    arm64: 'Windows on ARM (ARM64)',
    programFile: 'Program file',
    programFileHelp: 'Or a copy of the program to brand: one branded before, or a build of your own',
    versionInformation: 'Version information (Properties, Details)',
    versionLanguage: 'Language of the version information',
    versionLanguageHelp: 'The language that Explorer says the version information is in',
    iconAt: 'The icon at {size} pixels',
    pixels: '{size} px',
    saveIcon: 'Save this icon as an .ico file',
    download: 'Brand and download',
    signing: 'A branded copy is a new file to Windows, which SmartScreen warns about and Smart App Control '
      + 'may block until it is signed: sign the branded program, with a certificate that Windows trusts and '
      + 'a time stamp.',
    branded: '{fileName} is branded: {size} bytes.',
    tookProgram: '{fileName} is the program to brand.',
    tookIcon: '{fileName} is the icon.',
    fault: 'Something went wrong: {message}',
    explorer: 'What Explorer shows',
    licences: 'Licences',
    ownLicence: 'This page and the launcher: {licence}',
    bundledLicences: 'The page carries these packages, each under its own licence:',
  },
  // The Details tab of a program's Properties, in U.S. English Windows' words.
  explorer: {
    details: 'Properties, Details',
    fileDescription: 'File description',
    type: 'Type',
    application: 'Application',
    fileVersion: 'File version',
    productName: 'Product name',
    productVersion: 'Product version',
    copyright: 'Copyright',
    size: 'Size',
    bytes: '{count} bytes',
    language: 'Language',
  },
  versionLanguages: Object.fromEntries(VERSION_LANGUAGES.map(({ tag, name }) => [tag, name])),
  ...ENGLISH,
};
