#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 Launcher contributors
# SPDX-License-Identifier: MIT-0
# Draws, once, the two pictures that branding/src/picture.test.js makes into icons, with
# ImageMagick's own convert (/usr/local/bin may hold another):
#   detailed-picture.png      1024 × 1024, opaque, 8-bit RGB: a 6-pixel circle, a
#                             1-pixel one, crossed lines 1 to 3 pixels wide, and text
#                             down to 9 points, the detail that small icons lose
#   logo-on-transparency.png  900 × 600, 8-bit RGBA: anti-aliased shapes and a thin
#                             rounded frame on transparency, wider than tall
# Usage: make_picture_fixtures.sh [FOLDER]   (default: tests/fixtures)
set -euo pipefail
folder=${1:-$(dirname "$0")/../fixtures}
convert=/usr/bin/convert

"$convert" -size 1024x1024 xc:'#f6f3ea' \
  -fill none -stroke '#1c3d6e' -strokewidth 6 -draw 'circle 512,512 512,152' \
  -strokewidth 1 -draw 'circle 512,512 512,200' \
  -stroke '#b3261e' -strokewidth 1 -draw 'line 40,40 984,984' \
  -strokewidth 2 -draw 'line 984,40 40,984' \
  -strokewidth 3 -draw 'line 512,20 512,1004' \
  -strokewidth 1 -draw 'line 20,512 1004,512' \
  -stroke '#2e7d32' -strokewidth 2 -draw 'line 100,300 924,340' \
  -strokewidth 1 -draw 'line 100,700 924,660' \
  -stroke none -fill '#202020' -font DejaVu-Sans-Bold -pointsize 120 -draw "text 250,470 'Acme'" \
  -font DejaVu-Sans -pointsize 28 -draw "text 300,600 'Starts the batch beside it'" \
  -pointsize 14 -draw "text 330,640 'Version 2.3.4.5 · (c) 2026 Acme Ltd. · All rights reserved'" \
  -pointsize 9 -draw "text 380,660 'The quick brown fox jumps over the lazy dog 0123456789'" \
  -depth 8 -define png:color-type=2 -define png:compression-level=9 -strip \
  "$folder/detailed-picture.png"

"$convert" -size 900x600 xc:none \
  -fill '#d9452b' -draw 'roundrectangle 40,60 860,540 110,110' \
  -fill '#ffffff' -draw 'circle 300,300 300,170' \
  -fill '#1c3d6e' -draw 'polygon 520,180 780,300 520,420' \
  -fill none -stroke '#ffffff' -strokewidth 4 -draw 'roundrectangle 70,90 830,510 90,90' \
  -depth 8 -define png:color-type=6 -define png:compression-level=9 -strip \
  "$folder/logo-on-transparency.png"
