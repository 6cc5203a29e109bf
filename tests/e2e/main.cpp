// SPDX-FileCopyrightText: 2026 Launcher contributors
// SPDX-License-Identifier: MIT-0
// The end-to-end tests run against the launcher built beside them, or against another
// build of the same sources that the command line names.
#include <gtest/gtest.h>

#include "support.h"

namespace e2e {
// The cases of cases.txt, as tests (launcher_test.cpp).
bool RegisterSharedCases();
}  // namespace e2e

int main(int argc, char** argv) {
  testing::InitGoogleTest(&argc, argv);
  if (!e2e::ParseLauncherOptions(argc, argv) || !e2e::RegisterSharedCases()) return 2;
  return RUN_ALL_TESTS();
}
