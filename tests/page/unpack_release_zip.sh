#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 Launcher contributors
# SPDX-License-Identifier: MIT-0
# Makes the release zip from a configured default tree, as scripts/package does, and
# unpacks it into DEST, for the tests that drive its brand.html: the zip's one folder as
# DEST/release, with DEST/release/brand.html, and the zip itself as DEST/release.zip.
# Usage: unpack_release_zip.sh BUILD_DIR DEST
set -euo pipefail
build=$1
dest=$2
source "$(dirname "$0")/../../scripts/lib/build-facts"
zip=$(build_fact "$build" zip)
rm -rf "$dest"
mkdir -p "$dest"
cpack --config "$build/CPackConfig.cmake" -B "$dest/pack" >/dev/null
mkdir "$dest/unpacked"
(cd "$dest/unpacked" && unzip -q "../pack/$zip")
mv "$dest"/unpacked/* "$dest/release"
mv "$dest/pack/$zip" "$dest/release.zip"
rm -rf "$dest/pack" "$dest/unpacked"
ls "$dest/release/brand.html"
