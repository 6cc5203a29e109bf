# SPDX-FileCopyrightText: 2026 Launcher contributors
# SPDX-License-Identifier: MIT-0
# shellcheck shell=bash
# Sourced by the shell tests. Sourcing it makes $work, a fresh folder removed when the
# test exits; the test ends with exit "$failed".
#   fail MESSAGE...   says what is wrong; the test fails at its end
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

failed=0
fail() {
  echo "$*"
  # shellcheck disable=SC2034  # the test that sources this ends with exit "$failed"
  failed=1
}
