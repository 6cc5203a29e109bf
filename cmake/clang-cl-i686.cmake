# SPDX-FileCopyrightText: 2026 Launcher contributors
# SPDX-License-Identifier: MIT-0
# 32-bit Windows with clang-cl and lld-link.
set(CMAKE_SYSTEM_PROCESSOR x86)
set(CLANG_CL_TARGET i686-pc-windows-msvc)
include(${CMAKE_CURRENT_LIST_DIR}/clang-cl.cmake)
