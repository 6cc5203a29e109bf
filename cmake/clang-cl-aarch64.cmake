# SPDX-FileCopyrightText: 2026 Launcher contributors
# SPDX-License-Identifier: MIT-0
# 64-bit Windows on ARM with clang-cl and lld-link.
set(CMAKE_SYSTEM_PROCESSOR ARM64)
set(CLANG_CL_TARGET aarch64-pc-windows-msvc)
include(${CMAKE_CURRENT_LIST_DIR}/clang-cl.cmake)
