#!/usr/bin/env bash
# Each execution level lands in the built file's manifest, as its one level, and the
# same tree rebuilt at another level takes it. Any other level stops the configure step
# with a message naming the allowed ones. A program that asks to be run as administrator
# still starts its batch under Wine: Wine gives every program full rights and never
# prompts, so the UAC prompt that Windows shows first cannot be seen here.
# Usage: execution_level_test.sh SOURCE_DIR
set -uo pipefail
source "$(dirname "$0")/build_test_helpers.sh"
source_dir=$1
tree=$work/build

configure_level() {
  configure default "$tree" -DBUILD_TESTING=OFF -DLAUNCHER_EXECUTION_LEVEL="$1" 2>&1
}

# The manifest's bytes lie in the file as they are.
for level in asInvoker highestAvailable requireAdministrator; do
  configure_level "$level" >/dev/null && cmake --build "$tree" --target launcher >/dev/null ||
    { fail "$level: the build failed"; continue; }
  found=$(grep -ao '<requestedExecutionLevel [^>]*>' "$tree/launcher.exe")
  [ "$found" = "<requestedExecutionLevel level=\"$level\"/>" ] ||
    fail "$level: the manifest asks for: ${found:-nothing}"
done

starts_its_batch requireAdministrator "$tree/launcher.exe"

for level in requireadministrator admin ""; do
  if output=$(configure_level "$level"); then
    fail "level \"$level\": configured"
    continue
  fi
  # CMake wraps its messages.
  message=$(tr -s ' \n' '  ' <<<"$output")
  expected="LAUNCHER_EXECUTION_LEVEL is \"$level\"; it must be one of: asInvoker, highestAvailable, requireAdministrator"
  [[ $message == *"$expected"* ]] || fail "level \"$level\": no message names the allowed levels: $output"
done
exit "$failed"
