// The end-to-end tests run against the launcher built beside them, or against another
// build of the same sources that the command line names.
#include <gtest/gtest.h>

#include "support.h"

int main(int argc, char** argv) {
  testing::InitGoogleTest(&argc, argv);
  if (!e2e::ParseLauncherOptions(argc, argv)) return 2;
  return RUN_ALL_TESTS();
}
