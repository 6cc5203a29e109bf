// SPDX-FileCopyrightText: 2026 Launcher contributors
// SPDX-License-Identifier: MIT-0
// The names the probe writes for a PE machine and the end-to-end cases expect, as in
// cases.txt and run_cases.sh. Header-only: the probe links no runtime.
#pragma once

#include <windows.h>

inline const char* MachineName(USHORT machine) {
  switch (machine) {
    case IMAGE_FILE_MACHINE_UNKNOWN:
      return "none";
    case IMAGE_FILE_MACHINE_I386:
      return "x86";
    case IMAGE_FILE_MACHINE_AMD64:
      return "x64";
    case IMAGE_FILE_MACHINE_ARM64:
      return "arm64";
    default:
      return "other";
  }
}
