#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 Launcher contributors
# SPDX-License-Identifier: MIT-0
# A launcher whose path is too long must start nothing. Every parent folder holds a decoy
# Start.bat that records it if it runs.
#   plain: over the path limit of 259 characters, yet well within the name buffer.
#   cut:   over the name buffer (777 bytes of UTF-8), so that GetModuleFileNameA cuts the
#          name inside the last folder; the parent that the cut leaves is short enough
#          that its Start.bat could be started.
# Wine's CreateProcess cannot start a program at such a path, so this test starts the
# launcher the way a user of Wine would: wine <path>.
# Usage: long_path_test.sh LAUNCHER_EXE x86|x64
set -uo pipefail
# The project's Wine prefix that WINE_WINDOWS names, and a UTF-8 locale: ${#name} counts
# characters.
source "$(dirname "$0")/../../scripts/lib/wine-env"
launcher=$1
# The wine wrapper starts the 32-bit loader, which hands a 64-bit program on to the
# 64-bit one by a way that cannot take such a long path.
loader=wine
[ "$2" = x64 ] && loader=/usr/lib/wine/wine64

root=$(mktemp -d)
trap 'rm -rf "$root"' EXIT
windows_root=$(winepath -w "$root" 2>/dev/null)
failed=0

# check NAME PARENT_FOLDER_NAME LAST_FOLDER_NAME
check() {
  local name=$1 parent=$2 last=$3
  local case_root=$root/$name
  local hijacked=$case_root/hijacked.txt
  local decoy
  decoy=$(printf '@echo off\r\necho %%~dp0> "%s\\%s\\hijacked.txt"\r\n' "$windows_root" "$name")

  # Parents with decoys down to some 220 characters, then the last folder.
  local folder=$case_root/$parent windows_folder=$windows_root\\$name\\$parent
  while :; do
    mkdir -p "$folder"
    printf '%s' "$decoy" > "$folder/Start.bat"
    [ "${#windows_folder}" -ge 220 ] && break
    folder=$folder/$parent
    windows_folder=$windows_folder\\$parent
  done
  folder=$folder/$last
  mkdir "$folder"
  cp "$launcher" "$folder/launcher.exe"

  # Through a file, not this test's pipes (see tests/run-in-wine).
  (cd "$root" && "$loader" "$folder/launcher.exe") >"$case_root/run.log" 2>&1
  local status=$?
  cat "$case_root/run.log"
  if [ "$status" -ne 122 ]; then
    echo "$name: exit status $status, expected 122 (the path does not fit)"
    failed=1
  fi
  if [ -e "$hijacked" ]; then
    echo "$name: a decoy ran: $(cat "$hijacked")"
    failed=1
  fi
}

check plain deeper "$(printf 'a%.0s' {1..80})"
check cut 深い森の奥へ "$(printf '字%.0s' {1..80})"
exit "$failed"
