#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 Launcher contributors
# SPDX-License-Identifier: MIT-0
# The action's script under Windows' own Node (Node's official build for Windows, the
# newest that Wine runs, scripts/lib/node-builds), in Wine's 64-bit prefix, as a Windows runner runs it: the script, the
# workspace, the package and GITHUB_OUTPUT all named by Windows paths, a file named by a
# relative Windows path and the output folder not there yet. It writes the bytes that
# brand.mjs writes for the same options, and the step output in GitHub's form. The Node
# build holds no npm, so the package is given unpacked: installing it with npm on
# Windows is left to CI's action job on a Windows runner.
# Usage: windows_node_test.sh SOURCE_DIR BRAND_MJS TARBALL
set -uo pipefail
source "$(dirname "$0")/../shell_test_helpers.sh"
source "$(dirname "$0")/../../scripts/lib/node-builds"
source_dir=$(realpath "$1") brand_mjs=$2 tarball=$3
node_exe=$node_windows_dir/bin/node.exe
[ -f "$node_exe" ] || { fail "no Node for Windows at $node_exe: run scripts/setup"; exit 1; }
export WINEPREFIX
WINEPREFIX=$(wine_prefix win64)

# windows PATH: the path as Windows names it in Wine, where Z: is the Unix root.
windows() { echo "Z:${1//\//\\}"; }

mkdir -p "$work/package" "$work/workspace/art"
tar -xzf "$tarball" -C "$work/package" --strip-components=1
cp "$source_dir/tests/fixtures/logo-on-transparency.png" "$work/workspace/art/tool.png"
inputs='{"machine":"x64","program":"","icon":"art\\tool.png","file-name":"Acme Tool","company":"-beta",'
inputs+='"copyright":"© 2026 Acme","file-version":"2.1.0","rights":"highestAvailable","version-language":"ko-KR",'
inputs+='"out":"dist\\Acme Tool.exe"}'

# Node refuses the Windows that the prefix says it is unless told to start; under Wine
# it writes to files, not to pipes.
(cd "$work/workspace" && BRAND_INPUTS=$inputs GITHUB_OUTPUT=$(windows "$work/output.txt") \
   LAUNCHER_PACKAGE=$(windows "$work/package") NODE_SKIP_PLATFORM_CHECK=1 \
   wine "$node_exe" "$(windows "$source_dir/scripts/action/brand.mjs")" >"$work/out.txt" 2>"$work/err.txt")
status=$?
[ "$status" -eq 0 ] || { fail "the script ended with $status under Windows' Node:" "$(cat "$work/out.txt" "$work/err.txt")"; exit 1; }
# What Windows' Node prints ends its lines with CR LF.
printed=$(tr -d '\r' <"$work/out.txt")
[ "$printed" = 'dist\Acme Tool.exe' ] || fail "it printed \"$printed\""
output=$(tr -d '\r' <"$work/output.txt")
if ! [[ $output =~ ^path\<\<(path-[0-9a-f-]+)$'\n''dist\Acme Tool.exe'$'\n'(path-[0-9a-f-]+)$ ]] ||
   [ "${BASH_REMATCH[1]}" != "${BASH_REMATCH[2]}" ]; then
  fail "the step's output is not GitHub's form:" "$output"
fi
node "$source_dir/tests/action/same_as_brand_mjs.mjs" "$work/workspace/dist/Acme Tool.exe" "$brand_mjs" \
  --machine x64 --icon "$work/workspace/art/tool.png" --file-name "Acme Tool" --company=-beta \
  --copyright "© 2026 Acme" --file-version 2.1.0 --rights highestAvailable --version-language ko-KR ||
  fail "Windows' Node branded other bytes"
[ "$failed" -ne 0 ] || echo "the action's script under Windows' Node $node_windows_version brands as brand.mjs does"
exit "$failed"
