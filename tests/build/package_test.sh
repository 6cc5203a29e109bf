#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 Launcher contributors
# SPDX-License-Identifier: MIT-0
# The release zip holds the 32-bit program at its top, the 64-bit one in x64/ and the
# ARM64 one in arm64/, each as built, the example Start.bat with the line ends the command
# interpreter expects, the user guide, brand.html, brand.mjs as built and the licence;
# nothing else. Its SHA-256 lies beside it, as sha256sum -c reads it. Packed again later,
# it has the same bytes, and every entry carries the time SOURCE_DATE_EPOCH gives.
# Usage: package_test.sh BUILD_DIR PROGRAM_FILE_NAME X64_BUILD_DIR ARM64_BUILD_DIR
set -euo pipefail
build=$1
program=$2
x64_build=${3:-}
arm64_build=${4:-}
[ -n "$x64_build" ] || { echo "no 64-bit build tree given (LAUNCHER_X64_BUILD_DIR)"; exit 1; }
[ -n "$arm64_build" ] || { echo "no ARM64 build tree given (LAUNCHER_ARM64_BUILD_DIR)"; exit 1; }
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

source "$(dirname "$0")/../../scripts/lib/pe"

cpack --config "$build/CPackConfig.cmake" -B "$work" >/dev/null
zips=("$work"/*.zip)
[ "${#zips[@]}" -eq 1 ] || { echo "expected one zip, found: ${zips[*]}"; exit 1; }
folder=$(basename "${zips[0]}" .zip)
(cd "$work" && sha256sum --check --strict "$folder.zip.sha256") >/dev/null ||
  { echo "sha256sum does not accept $folder.zip.sha256"; exit 1; }

expected=$(printf '%s\n' "$folder/$program" "$folder/x64/" "$folder/x64/$program" \
                         "$folder/arm64/" "$folder/arm64/$program" \
                         "$folder/README.txt" "$folder/Start.bat" "$folder/brand.html" \
                         "$folder/brand.mjs" "$folder/LICENSE" | sort)
actual=$(cmake -E tar tf "${zips[0]}" | sort)
if [ "$actual" != "$expected" ]; then
  printf 'the zip holds:\n%s\nexpected:\n%s\n' "$actual" "$expected"
  exit 1
fi

(cd "$work" && cmake -E tar xf "${zips[0]}")
cmp "$work/$folder/$program" "$build/$program"
cmp "$work/$folder/x64/$program" "$x64_build/$program"
cmp "$work/$folder/arm64/$program" "$arm64_build/$program"
cmp "$work/$folder/brand.mjs" "$build/brand.mjs"
for entry in "x86 $program" "x64 x64/$program" "arm64 arm64/$program"; do
  read -r machine file <<< "$entry"
  actual_machine=$(pe_machine "$work/$folder/$file")
  if [ "$actual_machine" != "$machine" ]; then
    echo "$file: machine $actual_machine, expected $machine"
    exit 1
  fi
done
for text in Start.bat README.txt; do
  lines=$(wc -l < "$work/$folder/$text")
  crlf=$(grep -c $'\r$' "$work/$folder/$text" || true)
  if [ "$lines" -eq 0 ] || [ "$crlf" -ne "$lines" ]; then
    echo "$text: $crlf of $lines lines end in CR LF"
    exit 1
  fi
done
# The same zip from a second packing, its staged files copied anew a second later.
sleep 1
cpack --config "$build/CPackConfig.cmake" -B "$work/again" >/dev/null
cmp "${zips[0]}" "$work/again/${zips[0]##*/}" || { echo "a second packing gives another zip"; exit 1; }
# 2001-09-09 01:46:40 UTC, on every entry.
SOURCE_DATE_EPOCH=1000000000 cpack --config "$build/CPackConfig.cmake" -B "$work/dated" >/dev/null
times=$(TZ=UTC unzip -Z -T "$work/dated/${zips[0]##*/}" | awk '$1 ~ /^[-d]/ {print $7}' | sort -u)
[ "$times" = 20010909.014640 ] || { echo "SOURCE_DATE_EPOCH gives the entries these times: $times"; exit 1; }

echo "${zips[0]##*/}: $(tr '\n' ' ' <<<"$actual")"
