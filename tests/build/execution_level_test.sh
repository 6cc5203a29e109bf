#!/usr/bin/env bash
# Each execution level lands in the built file's manifest, as its one level, and the
# same tree rebuilt at another level takes it. Any other level stops the configure step
# with a message naming the allowed ones. A program that asks to be run as administrator
# still starts its batch under Wine: Wine gives every program full rights and never
# prompts, so the UAC prompt that Windows shows first cannot be seen here.
# Usage: execution_level_test.sh SOURCE_DIR
set -uo pipefail
source_dir=$1
source "$(dirname "$0")/started_batch.sh"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failed=0
fail() {
  echo "$*"
  failed=1
}

# configure TOOLCHAIN LEVEL: the tree $work/TOOLCHAIN.
configure() {
  tree=$work/$1
  cmake -S "$source_dir" -B "$tree" -DBUILD_TESTING=OFF \
    -DCMAKE_TOOLCHAIN_FILE="$source_dir/cmake/$1.cmake" -DCMAKE_BUILD_TYPE=Release \
    -DLAUNCHER_EXECUTION_LEVEL="$2" 2>&1
}

# The release toolchain, and the ARM64 one, whose program runs in arm64 Wine.
for toolchain in mingw-w64-i686 clang-cl-aarch64; do
  # The manifest's bytes lie in the file as they are.
  for level in asInvoker highestAvailable requireAdministrator; do
    configure "$toolchain" "$level" >/dev/null &&
      cmake --build "$tree" --target launcher >/dev/null ||
      { fail "$toolchain, $level: the build failed"; continue; }
    found=$(grep -ao '<requestedExecutionLevel [^>]*>' "$tree/launcher.exe")
    [ "$found" = "<requestedExecutionLevel level=\"$level\"/>" ] ||
      fail "$toolchain, $level: the manifest asks for: ${found:-nothing}"
  done

  run=wine
  [ "$toolchain" = clang-cl-aarch64 ] && run=$source_dir/scripts/arm64-wine
  check_starts_batch "$toolchain, requireAdministrator" "$tree/launcher.exe" "$run"
done

for level in requireadministrator admin ""; do
  if output=$(configure mingw-w64-i686 "$level"); then
    fail "level \"$level\": configured"
    continue
  fi
  # CMake wraps its messages.
  message=$(tr -s ' \n' '  ' <<<"$output")
  expected="LAUNCHER_EXECUTION_LEVEL is \"$level\"; it must be one of: asInvoker, highestAvailable, requireAdministrator"
  [[ $message == *"$expected"* ]] || fail "level \"$level\": no message names the allowed levels: $output"
done
exit "$failed"
