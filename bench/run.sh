#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 Launcher contributors
# SPDX-License-Identifier: MIT-0
# Measures the built launcher under Wine; run it inside scripts/wine/wine-session, which
# gives Wine a display as the tests have. Prints the figures, the size of every build
# (build/ and each build-*/ beside it), then a last line of the form:
#   rss_ratio=R idle_cpu_ms=C e2e_ratio=E size_bytes=S launcher_cost_ratio=L
#   dispatch_ms=D dispatch_ratio=P launcher_and_dispatch_ratio=O
# On the trimmed means of the start-up cases (see bench/startup.cpp): L is the
# launcher's own start-up cost, (a - d) / c, counted in empty programs; D is the
# system's dispatch of a batch file, d - b, and P the same in empty programs. On their
# medians, as it always was: O is what the launcher adds to a double-click, (a - b) / c,
# which is L and P together.
# Usage: bench/run.sh BUILD_DIR [ROUNDS]
set -euo pipefail
build=$(cd "$1" && pwd)
rounds=${2:-101}
source "$(dirname "$0")/../scripts/lib/build-facts"
program="$build/$(build_fact "$build" program)"
ticks_per_second=$(getconf CLK_TCK)

work=$(mktemp -d)
trap 'touch "$work"/*/release 2>/dev/null; rm -rf "$work"' EXIT

# A folder holding PROGRAM as launcher.exe beside a Start.bat that waits until the file
# "release" appears beside it.
waiting_batch() {
  local folder=$work/$1
  mkdir -p "$folder"
  cp "$2" "$folder/launcher.exe"
  cp "$build/probe.exe" "$folder/"
  printf '@echo off\r\n"%%~dp0probe.exe" wait "%%~dp0release"\r\n' > "$folder/Start.bat"
  echo "$folder"
}

cpu_ticks() { awk '{ print $14 + $15 }' "/proc/$1/stat"; }
rss_kb() { awk '/^VmRSS:/ { print $2 }' "/proc/$1/status"; }

# Starts an .exe under Wine (each Windows process is a Linux process); once READY
# exists, or after a second if READY is empty, and a second more to settle, prints
# "RSS_KB CPU_MS": its resident set, and the CPU time it takes over the next 2 seconds.
measure_waiting() {
  local exe=$1 ready=$2
  wine "$exe" &
  local pid=$!
  if [ -n "$ready" ]; then
    for _ in $(seq 600); do [ -e "$ready" ] && break; sleep 0.1; done
    [ -e "$ready" ] || { echo "$exe never got to its wait" >&2; kill "$pid"; return 1; }
  else
    sleep 1
  fi
  sleep 1
  local rss before after
  rss=$(rss_kb "$pid")
  before=$(cpu_ticks "$pid")
  sleep 2
  after=$(cpu_ticks "$pid")
  echo "$rss $(( (after - before) * 1000 / ticks_per_second ))"
  if [ -n "$ready" ]; then touch "${ready%.waiting}"; fi
  kill "$pid" 2>/dev/null || true
  wait "$pid" 2>/dev/null || true
}

launcher_folder=$(waiting_batch launcher "$program")
conventional_folder=$(waiting_batch conventional "$build/conventional_launcher.exe")
read -r floor_rss _ < <(measure_waiting "$build/idle.exe" "")
read -r launcher_rss launcher_cpu < <(measure_waiting "$launcher_folder/launcher.exe" \
                                                      "$launcher_folder/release.waiting")
read -r conventional_rss _ < <(measure_waiting "$conventional_folder/launcher.exe" \
                                               "$conventional_folder/release.waiting")
rss_ratio=$(awk -v a="$launcher_rss" -v b="$floor_rss" 'BEGIN { printf "%.3f", a / b }')
conventional_ratio=$(awk -v a="$conventional_rss" -v b="$floor_rss" \
                         'BEGIN { printf "%.3f", a / b }')

empty_folder=$work/empty
mkdir -p "$empty_folder"
cp "$program" "$empty_folder/launcher.exe"
# Wine refuses to start a batch file of no bytes at all (error 193), so it holds one line.
printf '@echo off\r\n' > "$empty_folder/Start.bat"
# As uptime gives it: the machine's load over the last 1, 5 and 15 minutes.
load=$(cut -d ' ' -f 1-3 /proc/loadavg)
startup=$(wine "$build/startup.exe" "$(winepath -w "$empty_folder")" \
               "$(winepath -w "$build/empty.exe")" "$rounds" | tr -d '\r')
figure() { sed -n "s/.*\\b$1=\\([^ ]*\\).*/\\1/p" <<< "$startup"; }
# case_row X: case X's median and trimmed mean, in ms.
case_row() { printf '%6s ms %6s ms' "$(figure "$1_ms")" "$(figure "$1_trimmed_ms")"; }

# in_empty_programs ESTIMATE PLUS MINUS: (PLUS - MINUS) / c, each case read by ESTIMATE:
# "" for its median, "_trimmed" for its trimmed mean.
in_empty_programs() {
  awk -v p="$(figure "$2$1_ms")" -v m="$(figure "$3$1_ms")" -v c="$(figure "c$1_ms")" \
      'BEGIN { printf "%.3f", (p - m) / c }'
}
launcher_cost_ratio=$(in_empty_programs _trimmed a d)
launcher_cost_ratio_of_medians=$(in_empty_programs "" a d)
dispatch_ms=$(awk -v d="$(figure d_trimmed_ms)" -v b="$(figure b_trimmed_ms)" \
                  'BEGIN { printf "%.1f", d - b }')
dispatch_ratio=$(in_empty_programs _trimmed d b)
launcher_and_dispatch_ratio=$(in_empty_programs "" a b)
launcher_and_dispatch_ratio_of_trimmed_means=$(in_empty_programs _trimmed a b)
size=$(stat -c %s "$program")

# The program of every build tree in the checkout, as its branding names it.
source_dir=$(cd "$(dirname "$0")/.." && pwd)
build_sizes=$(
  for tree in "$source_dir/build" "$source_dir"/build-*; do
    name=$(build_fact "$tree" program 2>/dev/null) || continue
    [ -f "$tree/$name" ] || continue
    printf '  %-33s %s bytes\n' "${tree##*/}/$name" "$(stat -c %s "$tree/$name")"
  done)
cat <<REPORT
Memory while its batch waits (VmRSS):
  launcher                      ${launcher_rss} kB
  empty program that waits      ${floor_rss} kB (the floor)
  conventional build (C runtime) ${conventional_rss} kB, ratio ${conventional_ratio}
  launcher / floor              ${rss_ratio} (goal: at most 1.05)
CPU while its batch waits, over 2 s: ${launcher_cpu} ms (goal: 0)
Start-up, end to end, ${rounds} rounds (load average before them: ${load}):
                                          median    trimmed mean
  a) launcher + empty Start.bat          $(case_row a)
  b) cmd.exe on it, new console          $(case_row b)  (what a double-click does)
  c) empty program                       $(case_row c)
  d) Start.bat as the launcher starts it $(case_row d)  (its request, made by the bench)
  a/b per round: median $(figure ratio), quartiles $(figure ratio_p25)-$(figure ratio_p75), \
range $(figure ratio_min)-$(figure ratio_max) (goal: median at most 1.3)
  (a - d) / c, the launcher's own cost   ${launcher_cost_ratio} empty programs on trimmed means, \
${launcher_cost_ratio_of_medians} on medians (goal: at most 1.15 on trimmed means)
  d - b, the system's batch dispatch     ${dispatch_ms} ms, ${dispatch_ratio} empty programs on \
trimmed means (what any program that starts a batch pays)
  (a - b) / c, launcher and dispatch     ${launcher_and_dispatch_ratio} empty programs on medians \
(formerly overhead_ratio), ${launcher_and_dispatch_ratio_of_trimmed_means} on trimmed means
File size: ${size} bytes
Every build's program:
${build_sizes}
rss_ratio=${rss_ratio} idle_cpu_ms=${launcher_cpu} e2e_ratio=$(figure ratio) size_bytes=${size} \
launcher_cost_ratio=${launcher_cost_ratio} dispatch_ms=${dispatch_ms} \
dispatch_ratio=${dispatch_ratio} launcher_and_dispatch_ratio=${launcher_and_dispatch_ratio}
REPORT
