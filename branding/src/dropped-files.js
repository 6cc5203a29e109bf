// SPDX-FileCopyrightText: 2026 Launcher contributors
// SPDX-License-Identifier: MIT-0
// Where a file dropped on the page, or pasted, belongs: by its first bytes, whatever its
// name, a program to the program to brand and an .ico or a PNG picture to the icon;
// anything else refused for what it is. Free of the page, so that Node tests it.
import { BrandingError } from './branding-error.js';
import { hasPngSignature } from './branding.js';

// How many of a file's first bytes tell what it is.
export const HEAD_BYTES = 12;

const startsWith = (bytes, text, at = 0) => [...text].every((c, i) => bytes[at + i] === c.charCodeAt(0));

// Each destination, in the order the page takes them: the program first, as a program
// taken clears the icon taken before it.
const DESTINATIONS = [
  ['program', (bytes) => startsWith(bytes, 'MZ')],
  ['icon', (bytes) => hasPngSignature(bytes) || startsWith(bytes, '\0\0\x01\0')],
];
export const DESTINATION_ORDER = DESTINATIONS.map(([destination]) => destination);

// The pictures that people drop most for an icon, which it cannot be made of.
const PICTURES_REFUSED = [
  ['jpeg', (bytes) => startsWith(bytes, '\xff\xd8\xff')],
  ['webp', (bytes) => startsWith(bytes, 'RIFF') && startsWith(bytes, 'WEBP', 8)],
];

// The destination ('program' or 'icon') of the file FILE_NAME whose first bytes are HEAD
// (null where it cannot be read, as a folder dropped), where the files before it took
// those in TAKEN. Throws a BrandingError that says why it has none.
export function destinationOf(fileName, head, taken = []) {
  if (!head) throw new BrandingError('droppedFileUnreadable', { fileName });
  const destination = DESTINATIONS.find(([, is]) => is(head))?.[0];
  if (destination && taken.includes(destination)) throw new BrandingError('droppedOneOfEach', { fileName });
  if (destination) return destination;
  const picture = PICTURES_REFUSED.find(([, is]) => is(head))?.[0];
  if (picture) throw new BrandingError('droppedPictureRefused', { fileName, picture });
  throw new BrandingError('droppedFileUnknown', { fileName });
}
