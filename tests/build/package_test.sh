#!/usr/bin/env bash
# The release zip holds the 32-bit program at its top, the 64-bit one in x64/ and the
# ARM64 one in arm64/, each as built, the example Start.bat with the line ends the command
# interpreter expects, and the user guide; nothing else. Its SHA-256 lies beside it, as
# sha256sum -c reads it.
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

# The machine a PE file is built for: its COFF header follows "PE\0\0" at e_lfanew.
pe_machine() {
  local header
  header=$(od -An -tu4 -j60 -N4 "$1" | tr -d ' ')
  od -An -tx2 -j$((header + 4)) -N2 "$1" | tr -d ' '
}

cpack --config "$build/CPackConfig.cmake" -B "$work" >/dev/null
zips=("$work"/*.zip)
[ "${#zips[@]}" -eq 1 ] || { echo "expected one zip, found: ${zips[*]}"; exit 1; }
folder=$(basename "${zips[0]}" .zip)
(cd "$work" && sha256sum --check --strict "$folder.zip.sha256") >/dev/null ||
  { echo "sha256sum does not accept $folder.zip.sha256"; exit 1; }

expected=$(printf '%s\n' "$folder/$program" "$folder/x64/" "$folder/x64/$program" \
                         "$folder/arm64/" "$folder/arm64/$program" \
                         "$folder/README.txt" "$folder/Start.bat" | sort)
actual=$(cmake -E tar tf "${zips[0]}" | sort)
if [ "$actual" != "$expected" ]; then
  printf 'the zip holds:\n%s\nexpected:\n%s\n' "$actual" "$expected"
  exit 1
fi

(cd "$work" && cmake -E tar xf "${zips[0]}")
cmp "$work/$folder/$program" "$build/$program"
cmp "$work/$folder/x64/$program" "$x64_build/$program"
cmp "$work/$folder/arm64/$program" "$arm64_build/$program"
# x86, x64 and ARM64.
for entry in "014c $program" "8664 x64/$program" "aa64 arm64/$program"; do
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
echo "${zips[0]##*/}: $(printf '%s ' $actual)"
