#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 Launcher contributors
# SPDX-License-Identifier: MIT-0
# scripts/wine/wine-session leaves no Wine process of its prefixes running, however it
# ends: when its command ends, and when it is interrupted (TERM, INT, HUP), which it
# passes to its command; and one session at a time runs in the same prefixes. Its
# prefixes are fresh ones of this test's, so that it ends no Wine that another test runs
# in the project's own; the arm64 one is left out.
# Usage: wine_session_test.sh SOURCE_DIR
set -uo pipefail
source "$(dirname "$0")/../shell_test_helpers.sh"
session=$1/scripts/wine/wine-session
export LAUNCHER_WINE_PREFIXES=$work/prefixes
mkdir "$LAUNCHER_WINE_PREFIXES"

# left: the processes that run in either of the session's prefixes, its Wine servers and
# its command among them, as "PID COMMAND" lines.
left() {
  local entry
  for entry in /proc/[0-9]*; do
    { tr '\0' '\n' <"$entry/environ" | grep -qxE "WINEPREFIX=$LAUNCHER_WINE_PREFIXES/win(32|64)"; } 2>/dev/null &&
      echo "${entry#/proc/} $(tr '\0' ' ' 2>/dev/null <"$entry/cmdline")"
  done
}

# The command: how it ends (a signal that it sends its session, or its own exit status),
# then the session's exit status.
for case in "TERM 143" "INT 130" "HUP 129" "exit-3 3"; do
  read -r ending expected <<<"$case"
  # The command writes its PID, starts a Wine program that stays, and then ends so. A
  # session that waits for its command after a signal is ended at 3 minutes: 124 or 137.
  # shellcheck disable=SC2016  # expanded by the command's shell
  timeout -k 10 180 "$session" --no-arm64 bash -c '
    echo $$ >"$1/command.pid"
    wine cmd /c "ping -n 600 127.0.0.1 >nul" </dev/null >/dev/null 2>&1 &
    sleep 2
    case $2 in
      exit-*) exit "${2#exit-}" ;;
      *) kill -s "$2" "$PPID"; exec sleep 600 ;;
    esac' command "$work" "$ending" </dev/null >"$work/session.log" 2>&1
  status=$?
  [ "$status" -eq "$expected" ] || fail "$ending: the session exited with $status, not $expected" "$(tail -n 5 "$work/session.log")"
  # Wine's servers take a moment to end their processes and themselves.
  for _ in $(seq 50); do
    [ -n "$(left)" ] || break
    sleep 0.2
  done
  remaining=$(left)
  [ -z "$remaining" ] || fail "$ending: left running:" "$remaining"
  # Whatever is left is ended here, so that the next case starts clean.
  for windows in win32 win64; do
    WINEPREFIX=$LAUNCHER_WINE_PREFIXES/$windows wineserver -k 2>/dev/null
  done
  pkill -F "$work/command.pid" 2>/dev/null
done

# Two sessions at once in the same prefixes: the second waits for the first to end, so
# that its start ends no Wine program of the first's. And a session that a session's
# command starts runs its command in that session, at once. The first's Wine program
# ends with 7 when it runs to its end.
# shellcheck disable=SC2016  # expanded by the command's shell
"$session" --no-arm64 bash -c '
  wine cmd /c "ping -n 6 127.0.0.1 >nul & exit 7" </dev/null >/dev/null 2>&1 &
  sleep 1
  touch "$2/first-running"
  wait $!
  echo "first: its Wine program ended with $?" >>"$2/order"
  timeout 60 "$1" --no-arm64 bash -c "echo \"nested: ran\" >>\"\$0\"" "$2/order"
  echo "nested: ended with $?" >>"$2/order"' command "$session" "$work" </dev/null >"$work/first.log" 2>&1 &
first=$!
for _ in $(seq 300); do
  [ ! -e "$work/first-running" ] || break
  sleep 0.2
done
# shellcheck disable=SC2016  # expanded by the command's shell
timeout -k 10 180 "$session" --no-arm64 bash -c 'echo "second: ran" >>"$1/order"' command "$work" \
  </dev/null >"$work/second.log" 2>&1
wait "$first"
expected=$'first: its Wine program ended with 7\nnested: ran\nnested: ended with 0\nsecond: ran'
[ "$(cat "$work/order" 2>/dev/null)" = "$expected" ] ||
  fail "two sessions at once:" "$(cat "$work/order" 2>/dev/null)" "$(tail -n 5 "$work/first.log" "$work/second.log")"
grep -q "waiting for the other Wine session" "$work/second.log" ||
  fail "the second session did not wait for the first:" "$(tail -n 5 "$work/second.log")"

[ "$failed" -ne 0 ] || echo "wine-session: leaves no Wine running, whether its command ends or it is interrupted; one session at a time in the same prefixes"
exit "$failed"
