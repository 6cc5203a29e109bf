#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 Launcher contributors
# SPDX-License-Identifier: MIT-0
# Each execution level lands in the built file's manifest, as its one level, and the
# same tree rebuilt at another level takes it. Any other level stops the configure step
# with a message naming the allowed ones. A program that asks to be run as administrator
# still starts its batch under Wine: Wine gives every program full rights and never
# prompts, so the UAC prompt that Windows shows first cannot be seen here.
# Usage: execution_level_test.sh SOURCE_DIR
set -uo pipefail
source "$(dirname "$0")/build_test_helpers.sh"
source_dir=$1

# configure_level PRESET LEVEL: the preset's tree, $work/PRESET, at that level.
configure_level() {
  configure "$1" "$work/$1" -DBUILD_TESTING=OFF -DLAUNCHER_EXECUTION_LEVEL="$2" 2>&1
}

# The release build, and the ARM64 one, whose program runs in arm64 Wine.
for preset in default clang-cl-arm64; do
  tree=$work/$preset
  # The manifest's bytes lie in the file as they are.
  for level in asInvoker highestAvailable requireAdministrator; do
    if ! { configure_level "$preset" "$level" >/dev/null &&
           cmake --build "$tree" --target launcher >/dev/null; }; then
      fail "$preset, $level: the build failed"
      continue
    fi
    found=$(grep -ao '<requestedExecutionLevel [^>]*>' "$tree/launcher.exe")
    [ "$found" = "<requestedExecutionLevel level=\"$level\"/>" ] ||
      fail "$preset, $level: the manifest asks for: ${found:-nothing}"
  done
  run=wine
  [ "$preset" = clang-cl-arm64 ] && run=$source_dir/scripts/wine/arm64-wine
  starts_its_batch "$preset, requireAdministrator" "$tree/launcher.exe" "$run"
done

for level in requireadministrator admin ""; do
  if output=$(configure_level default "$level"); then
    fail "level \"$level\": configured"
    continue
  fi
  # CMake wraps its messages.
  message=$(tr -s ' \n' '  ' <<<"$output")
  expected="LAUNCHER_EXECUTION_LEVEL is \"$level\"; it must be one of: asInvoker, highestAvailable, requireAdministrator"
  [[ $message == *"$expected"* ]] || fail "level \"$level\": no message names the allowed levels: $output"
done
exit "$failed"
