# SPDX-FileCopyrightText: 2026 Launcher contributors
# SPDX-License-Identifier: MIT-0
# shellcheck shell=bash
# Sourced by the build tests: what they share, beside what every shell test shares
# ($work and fail, from tests/shell_test_helpers.sh). The test sets source_dir (the
# checkout).
#   configure PRESET TREE [CMAKE_OPTION...] configures the preset's build in TREE
#   starts_its_batch WHAT PROGRAM [RUNNER...]
#                                           runs PROGRAM beside a one-line Start.bat with
#                                           RUNNER (wine unless given; scripts/wine/arm64-wine
#                                           for an ARM64 program); fails, naming WHAT,
#                                           unless the batch ran and the program ended
#                                           with 0
#   windows_path PATH                       PATH as Wine's Z: drive shows it
#   check_branded E2E_TESTS PROGRAM MACHINE [--no-run] WINDOWS... -- EXPECTED...
#                                           reads a branded PROGRAM back with the
#                                           end-to-end suite, which EXPECTED (its --expect
#                                           options) tell what to find, on each WINDOWS
#                                           the build is tested on, and runs it there
#                                           (but with --no-run)
source "$(dirname "${BASH_SOURCE[0]}")/../shell_test_helpers.sh"

configure() {
  local preset=$1 tree=$2
  shift 2
  # shellcheck disable=SC2154  # the test sets source_dir
  cmake -S "$source_dir" --preset "$preset" -B "$tree" "$@"
}

starts_its_batch() {
  local what=$1 program=$2
  shift 2
  local runner=("${@:-wine}") folder
  folder=$(mktemp -d "$work/app.XXXXXX")
  cp "$program" "$folder/launcher.exe"
  printf '@echo off\r\necho started> "%%~dp0started.txt"\r\n' >"$folder/Start.bat"
  # Through a file, not this test's pipes: Wine hands them down to what the program
  # starts, and a desktop process started again would hold them (tests/run-in-wine).
  (cd "$folder" && "${runner[@]}" ./launcher.exe) >"$folder/run.log" 2>&1
  local status=$?
  [ "$status" -eq 0 ] || { cat "$folder/run.log"; fail "$what: the program ended with status $status"; }
  grep -q started "$folder/started.txt" 2>/dev/null || fail "$what: the program did not start its batch"
}

# Wine maps the Unix root to drive Z:.
windows_path() { echo "Z:${1//\//\\}"; }

check_branded() {
  local e2e_tests=$1 program=$2 machine=$3 windows_list=() windows runs=true
  shift 3
  if [ "${1:-}" = --no-run ]; then
    runs=false
    shift
  fi
  while [ $# -gt 0 ] && [ "$1" != -- ]; do
    windows_list+=("$1")
    shift
  done
  shift
  # read_back WINDOWS TESTS EXPECTED...: the suite's read-back on that Windows, and the
  # TESTS that run the program (none when empty).
  read_back() {
    local windows=$1 tests=${2:+:$2}
    shift 2
    WINEPREFIX=$(wine_prefix "$windows") wine "$e2e_tests" \
      --launcher="$(windows_path "$program")" --machine="$machine" --windows="$windows" "$@" \
      --gtest_filter="BuiltProgramTest.*:VersionInformationTest.*:ResourcesTest.*$tests" \
      >"$work/read-back.log" 2>&1 ||
      { cat "$work/read-back.log"; fail "$windows: the branded program fails its tests"; }
  }
  for windows in "${windows_list[@]}"; do
    if [ "$windows" = arm64 ]; then
      # The suite, an x86 program, reads the ARM64 file as data in the 64-bit prefix; the
      # program itself runs in arm64 Wine.
      read_back win64 "" "$@"
      ! $runs || starts_its_batch "arm64: the branded program" "$program" "$source_dir/scripts/wine/arm64-wine"
    else
      read_back "$windows" "$($runs && echo 'LauncherTest.RunsTheBatch*')" "$@"
    fi
  done
}
