#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 Launcher contributors
# SPDX-License-Identifier: MIT-0
# Builds the launcher with every branding option set, in a build tree of its own, and
# runs the tests that read the built file back there: they expect what that tree was
# configured with. The strings hold what resource scripts and C++ must escape; the
# launcher asks to be run as administrator, and the tests stay plain programs.
# Usage: branded_build_test.sh SOURCE_DIR
set -euo pipefail
source "$(dirname "$0")/build_test_helpers.sh"
source_dir=$1
build=$work/build

configure default "$build" \
  -DLAUNCHER_OUTPUT_NAME="My Tool" \
  -DLAUNCHER_ICON="$source_dir/tests/fixtures/tool.ico" \
  -DLAUNCHER_PRODUCT_NAME='My "Quoted" Tool' \
  -DLAUNCHER_COMPANY='Ünïcode & Söhne 日本' \
  -DLAUNCHER_COPYRIGHT='© 2026 Back\slash Ltd.' \
  -DLAUNCHER_DESCRIPTION='Starts My Tool; 100% batch' \
  -DLAUNCHER_EXECUTION_LEVEL=requireAdministrator >/dev/null
cmake --build "$build" --target launcher launcher_e2e_tests >/dev/null

test -f "$build/My Tool.exe"
cd "$build"
# The tests carry the launcher's manifest, at the level of a plain program. A level of
# letters alone: the tests' own text holds the element's start too.
level=$(grep -ao '<requestedExecutionLevel level="[A-Za-z]*"[^>]*>' launcher_e2e_tests.exe)
[ "$level" = '<requestedExecutionLevel level="asInvoker"/>' ] ||
  { echo "the tests ask for: ${level:-nothing}"; exit 1; }
wine ./launcher_e2e_tests.exe \
  --gtest_filter='BuiltProgramTest.*:VersionInformationTest.*:ResourcesTest.*:LauncherTest.RunsTheBatch*'
