# SPDX-FileCopyrightText: 2026 Launcher contributors
# SPDX-License-Identifier: MIT-0
# Cross-compiles for Windows the way Visual Studio builds, with LLVM's clang-cl, lld-link
# and llvm-rc, against Wine's Windows headers (Debian: clang, lld, llvm, libwine-dev).
# The per-architecture files set CMAKE_SYSTEM_PROCESSOR and CLANG_CL_TARGET, then include
# this one.
set(CMAKE_SYSTEM_NAME Windows)

# Debian installs clang-cl under LLVM's own folder only.
file(GLOB llvm_folders /usr/lib/llvm-*/bin)
find_program(CMAKE_CXX_COMPILER NAMES clang-cl PATHS ${llvm_folders} REQUIRED)
get_filename_component(llvm_folder ${CMAKE_CXX_COMPILER} DIRECTORY)
find_program(CMAKE_LINKER NAMES lld-link HINTS ${llvm_folder} REQUIRED)
find_program(CMAKE_RC_COMPILER NAMES llvm-rc HINTS ${llvm_folder} REQUIRED)
find_program(CMAKE_AR NAMES llvm-lib HINTS ${llvm_folder} REQUIRED)
find_program(CMAKE_DLLTOOL NAMES llvm-dlltool HINTS ${llvm_folder} REQUIRED)

set(WINE_WINDOWS_HEADERS /usr/include/wine/wine/windows)
set(CMAKE_CXX_FLAGS_INIT "--target=${CLANG_CL_TARGET} -imsvc ${WINE_WINDOWS_HEADERS} \
-imsvc /usr/include/wine/wine/msvcrt")
# Clang's Microsoft extensions make Wine's Interlocked inlines clash with its builtins.
# Without them, _MSC_VER is not defined either, so they go only once CMake has
# recognised the compiler by it.
add_compile_options($<$<COMPILE_LANGUAGE:CXX>:/clang:-fno-ms-extensions>)
if(CMAKE_SYSTEM_PROCESSOR MATCHES "^(AMD64|ARM64)$")
  # Without the extensions __int64 is no keyword, and Wine's headers would then take the
  # pointer-sized types as long, which is 32 bits wide on Windows.
  add_compile_options($<$<COMPILE_LANGUAGE:CXX>:-D__int64=__INT64_TYPE__>)
endif()
# On Windows wchar_t is 16 bits wide, and the Windows SDK's WCHAR is wchar_t; Wine's
# headers take it so only when asked, and the programs' wide strings are wchar_t.
add_compile_definitions($<$<COMPILE_LANGUAGE:CXX>:WINE_UNICODE_NATIVE>)
# CMake preprocesses resource scripts with clang-cl, then compiles them with llvm-rc. The
# scripts are UTF-8, as their #pragma code_page says: llvm-rc 14 ignores the pragma, and
# refuses a letter outside ASCII unless told so (-C, which CMake hands to llvm-rc alone).
set(CMAKE_RC_FLAGS_INIT "/I ${WINE_WINDOWS_HEADERS} -C 65001")

# There is no Windows SDK here, so no C runtime and no import libraries. CMake's test
# programs are compiled only, and no program links the libraries CMake gives every MSVC
# program: cmake/NoRuntime.cmake makes the one import library the programs need.
set(CMAKE_TRY_COMPILE_TARGET_TYPE STATIC_LIBRARY)
set(CMAKE_CXX_STANDARD_LIBRARIES "" CACHE STRING "Libraries linked into every program")
