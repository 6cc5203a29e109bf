// SPDX-FileCopyrightText: 2026 Launcher contributors
// SPDX-License-Identifier: MIT-0
// A PNG picture made into an icon's images, in JavaScript alone, so that Node, the page
// and every browser give the same bytes.
import { BrandingError } from './branding-error.js';

// The sizes of the images of an icon made from one picture. The largest stays PNG.
export const ICON_SIZES = [16, 20, 24, 32, 40, 48, 64, 256];

// The picture's images at each of ICON_SIZES: { size, rgba } below 256, { size, png } at 256.
export function imagesOfPicture() {
  throw new BrandingError('A PNG picture cannot be made into an icon yet: choose an .ico file.');
}
