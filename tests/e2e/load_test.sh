#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 Launcher contributors
# SPDX-License-Identifier: MIT-0
# The launcher under load, driven from outside Windows, as load_test.cpp does inside it:
# many runs in a row, many at once, and one killed while its batch runs (the batch goes
# on to its end). For a program that the GoogleTest suite cannot run beside, such as
# the ARM64 program in arm64 Wine. Each runner call returns only once every process its
# run started has ended, so a run that leaves something behind does not end in time.
# Usage: load_test.sh in-a-row|at-once|killed RUNS LAUNCHER PROBE RUNNER...
#   RUNNER...  as for run_cases.sh: RUNNER... --status-file FILE PROGRAM ARGUMENT...
set -uo pipefail
kind=$1 runs=$2 launcher=$3 probe=$4
shift 4
runner=("$@")
patience=180

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failed=0
fail() {
  echo "$kind: $*"
  failed=1
}

# place FOLDER LINE...: the launcher and the probe in FOLDER, beside a Start.bat of LINEs.
place() {
  local folder=$1
  shift
  mkdir -p "$folder"
  cp "$launcher" "$folder/launcher.exe"
  cp "$probe" "$folder/probe.exe"
  { printf '@echo off\r\n'; printf '%s\r\n' "$@"; } >"$folder/Start.bat"
}

# start FOLDER: runs its launcher in the background, with its status in FOLDER.status.
start() {
  (cd "$1" && exec "${runner[@]}" --status-file "$1.status" "$1/launcher.exe") &
}

# wait_for FILE
wait_for() {
  local waited
  for ((waited = 0; waited < patience * 10; waited++)); do
    [ -e "$1" ] && return 0
    sleep 0.1
  done
  return 1
}

case $kind in
  in-a-row)
    place "$work/tool" 'echo ran>> "%~dp0runs.txt"'
    failures=""
    for ((run = 0; run < runs; run++)); do
      start "$work/tool"
      wait $!
      status=$(cat "$work/tool.status")
      [ "$status" = 0 ] || failures+=" run $run ended with ${status:-none};"
    done
    [ -z "$failures" ] || fail "$failures"
    expected=$(for ((run = 0; run < runs; run++)); do printf 'ran\r\n'; done && echo .)
    actual=$(cat "$work/tool/runs.txt" && echo .)
    [ "$actual" = "$expected" ] || fail "runs.txt holds $(grep -c ran <<<"$actual") runs of $runs"
    ;;
  at-once)
    for ((run = 0; run < runs; run++)); do
      place "$work/tool $run" 'echo ran> "%~dp0ran.txt"'
    done
    runs_started=()
    for ((run = 0; run < runs; run++)); do
      start "$work/tool $run"
      runs_started+=($!)
    done
    wait "${runs_started[@]}"
    for ((run = 0; run < runs; run++)); do
      status=$(cat "$work/tool $run.status")
      [ "$status" = 0 ] || fail "launcher $run ended with ${status:-none}"
      [ "$(cat "$work/tool $run/ran.txt" 2>/dev/null)" = $'ran\r' ] ||
        fail "launcher $run: its batch did not run"
    done
    ;;
  killed)
    # The batch's last line renames what it wrote, so that end.txt appears whole.
    place "$work/tool" '"%~dp0probe.exe" wait "%~dp0release"' \
      'echo finished> "%~dp0end.tmp"' 'ren "%~dp0end.tmp" end.txt'
    start "$work/tool"
    run=$!
    if wait_for "$work/tool/release.waiting"; then
      # Ends it at once, as Task Manager would.
      "${runner[@]}" taskkill /f /im launcher.exe >/dev/null
      for ((waited = 0; waited < patience * 10; waited++)); do
        [ -s "$work/tool.status" ] && break
        sleep 0.1
      done
      [ -s "$work/tool.status" ] || fail "the launcher was not killed"
      : >"$work/tool/release"
      wait_for "$work/tool/end.txt" || fail "the batch did not finish"
      wait_for "$work/tool/release.done" || fail "the probe did not finish"
      [ "$(cat "$work/tool/end.txt" 2>/dev/null)" = $'finished\r' ] || fail "end.txt is not whole"
    else
      fail "the batch did not start"
    fi
    wait "$run"
    ;;
  *)
    echo "usage: load_test.sh in-a-row|at-once|killed RUNS LAUNCHER PROBE RUNNER..." >&2
    exit 2
    ;;
esac
exit "$failed"
