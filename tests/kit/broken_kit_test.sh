#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 Launcher contributors
# SPDX-License-Identifier: MIT-0
# scripts/kit/windows-test fails a kit with broken programs, and names each, while a sound
# program beside them passes and one for a machine that this Windows does not run is
# left out: a program cut short after its headers (the suite fails it), one cut to its
# first 64 bytes (no Windows program), and an x64 program, or an x86 one with an x64
# probe, indexed as an x86 one (the machine check fails it before it runs, as it must
# where Windows would run it emulated). Run in the 32-bit prefix, with a few of the suite's tests.
# Usage: broken_kit_test.sh SOURCE_DIR KIT
#   KIT  a kit that scripts/kit/test-kit made, with an x86, an x64 and an arm64 program
set -uo pipefail
source_dir=$1 kit=$2
source "$source_dir/scripts/lib/kit"
source "$(dirname "$0")/../shell_test_helpers.sh"

# program_for MACHINE: the first program of the kit for MACHINE; probe_for MACHINE, its
# probe.
program_for() {
  echo "$kit/$(awk -v machine="$1" '$2 == machine { print $3; exit }' "$kit/$kit_index")"
}
probe_for() { echo "$(dirname "$(program_for "$1")")/$kit_probe"; }

broken="$work/broken kit"
mkdir "$broken"
cp "$kit/$kit_suite" "$kit/$kit_probe" "$broken/"
[ ! -e "$kit/$kit_icon" ] || cp "$kit/$kit_icon" "$broken/"
head -c 1024 "$(program_for x86)" >"$work/cut-short.exe"
head -c 64 "$(program_for x86)" >"$work/headless.exe"
kit_add_program "$broken" sound x86 "$(program_for x86)" "$(probe_for x86)"
kit_add_program "$broken" cut-short x86 "$work/cut-short.exe" "$(probe_for x86)"
kit_add_program "$broken" headless x86 "$work/headless.exe" "$(probe_for x86)"
kit_add_program "$broken" mislabelled x86 "$(program_for x64)" "$(probe_for x86)"
kit_add_program "$broken" probe-mislabelled x86 "$(program_for x86)" "$(probe_for x64)"
kit_add_program "$broken" elsewhere arm64 "$(program_for arm64)" "$(probe_for arm64)"

"$source_dir/scripts/kit/windows-test" "$broken" --emulator "$source_dir/tests/run-in-wine" -- \
  --gtest_filter='BuiltProgramTest.*:LauncherTest.RunsTheBatchBesideIt*' >"$work/log" 2>&1
status=$?
cat "$work/log"
echo "---"
[ "$status" -ne 0 ] || fail "windows-test succeeded"
for expected in \
  "passed: sound" \
  "FAILED: cut-short: the end-to-end suite failed" \
  "FAILED: headless: headless/headless.exe is no Windows program, not one for x86" \
  "FAILED: mislabelled: mislabelled/launcher.exe is a program for x64, not one for x86" \
  "FAILED: probe-mislabelled: probe-mislabelled/probe.exe is a program for x64, not one for x86" \
  "skipped: elsewhere, a program for arm64"; do
  grep -qF "$expected" "$work/log" || fail "the log lacks: $expected"
done
last=$(tail -n 1 "$work/log")
[ "$last" = "1 passed, 4 failed" ] || fail "the last line is '$last', not '1 passed, 4 failed'"
exit "$failed"
