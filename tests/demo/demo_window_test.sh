#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 Launcher contributors
# SPDX-License-Identifier: MIT-0
# The demo's picture shows the batch's console window as Windows would draw it: framed,
# titled, with the batch's lines in it, taken while the batch ran. demo-window itself
# fails when the batch ended before the picture was taken or the launcher failed.
# Usage: demo_window_test.sh SOURCE_DIR PROGRAM
set -euo pipefail
source_dir=$1
program=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
picture=$work/console.png

"$source_dir/scripts/wine/demo-window" "$program" "$work/My Tool" "$picture" >/dev/null

# Wine puts the first window at the desktop's top left: its title bar runs along the
# top, the console's lines start below it, and the desktop shows at the bottom right.
pixel() { identify -format "%[pixel:p{$1,$2}]" "$picture"; }
desktop=$(pixel 700 470)
title_bar=$(pixel 450 12)
console=$(pixel 300 300)
bright_pixels() {  # bright_pixels WIDTHxHEIGHT+X+Y
  convert "$picture" -crop "$1" +repage -colorspace gray -threshold 50% \
    -format '%[fx:round(mean*w*h)]' info:
}
text_pixels=$(bright_pixels 600x48+4+24)
blank_pixels=$(bright_pixels 600x150+4+250)

failures=()
[ "$title_bar" != "$desktop" ] && [ "$title_bar" != "$console" ] \
  || failures+=("no title bar: title bar $title_bar, desktop $desktop, console $console")
[ "$console" != "$desktop" ] || failures+=("no console window over the desktop ($desktop)")
[ "$text_pixels" -gt 500 ] || failures+=("no text on the console's first lines: $text_pixels bright pixels")
[ "$blank_pixels" -eq 0 ] || failures+=("the console's empty lines hold $blank_pixels bright pixels")
if [ "${#failures[@]}" -gt 0 ]; then
  printf '%s\n' "${failures[@]}"
  cp "$picture" "${TMPDIR:-/tmp}/demo-window-test-failure.png" \
    && echo "kept as ${TMPDIR:-/tmp}/demo-window-test-failure.png"
  exit 1
fi
