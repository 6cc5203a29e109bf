# SPDX-FileCopyrightText: 2026 Launcher contributors
# SPDX-License-Identifier: MIT-0
# Builds natively for Linux with Debian's clang, against Wine's Windows headers, so that
# the launcher's routine runs outside Windows: the fuzz target (tests/fuzz). Debian:
# clang, libclang-rt-14-dev (libFuzzer and the sanitizers' runtimes), libwine-dev.
find_program(CMAKE_CXX_COMPILER NAMES clang++ REQUIRED)

# Wine's msvcrt headers stay out: the C++ library brings the C library's own.
set(CMAKE_CXX_STANDARD_INCLUDE_DIRECTORIES /usr/include/wine/wine/windows)
