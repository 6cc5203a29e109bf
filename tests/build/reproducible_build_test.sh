#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 Launcher contributors
# SPDX-License-Identifier: MIT-0
# Two checkouts of the same sources, in folders of different names and depths, built
# apart in time with the same preset, give a byte-identical program: no link time and no
# build path in it.
# Usage: reproducible_build_test.sh SOURCE_DIR PRESET
set -euo pipefail
source "$(dirname "$0")/build_test_helpers.sh"
source_dir=$1
preset=$2

build_copy() {
  local checkout=$1
  copy_checkout "$source_dir" "$checkout"
  (source_dir=$checkout && configure "$preset" "$checkout/out" -DBUILD_TESTING=OFF >/dev/null)
  cmake --build "$checkout/out" --target launcher >/dev/null
}

build_copy "$work/first"
sleep 2  # a link time would now differ by seconds
build_copy "$work/second checkout/somewhere deeper"

first=$work/first/out/launcher.exe
second="$work/second checkout/somewhere deeper/out/launcher.exe"
if cmp "$first" "$second"; then
  echo "$preset: identical, $(stat -c %s "$first") bytes"
else
  echo "$preset: the two builds differ"
  exit 1
fi
