// SPDX-FileCopyrightText: 2026 Launcher contributors
// SPDX-License-Identifier: MIT-0
// The error of a user's input, which the page and brand.mjs show as it is: its message
// says what is wrong in the user's terms. Any other error is a fault of ours.
export class BrandingError extends Error {}
