# SPDX-FileCopyrightText: 2026 Launcher contributors
# SPDX-License-Identifier: MIT-0
# Builds a Windows program that links no C or C++ runtime: the linker enters it at
# ENTRY, a WINAPI function taking nothing that ends with ExitProcess, and the program
# imports from KERNEL32.dll alone unless it links more. Works with GNU compilers
# (mingw-w64) and with the MSVC-style ones (cl, clang-cl) and their linkers.

if(MSVC)
  # Every program built this way links no runtime, so CMake's MSVC defaults that need
  # one go: RTTI, exceptions, and the run-time checks of Debug builds.
  foreach(flag /GR /EHsc /RTC1)
    string(REGEX REPLACE "(^| )${flag}( |$)" " " CMAKE_CXX_FLAGS "${CMAKE_CXX_FLAGS}")
    string(REGEX REPLACE "(^| )${flag}( |$)" " " CMAKE_CXX_FLAGS_DEBUG "${CMAKE_CXX_FLAGS_DEBUG}")
  endforeach()

  # Sized for space at every build type: unoptimised, clang-cl zeroes STARTUPINFOA with
  # a call to memset. No builtins, so loops do not become memset or memcpy calls either.
  # No security cookie and no stack probes: both are runtime functions. No object names
  # a default library, and none carries a time stamp.
  set(NO_RUNTIME_COMPILE_OPTIONS
    /O1 /Oi- /GS- /Gs2147483647 /GR- /EHs-c- /Zl /Brepro /W4 /WX)

  # The import libraries come with the Windows SDK. Without one, each is made from the
  # list of the functions that the programs call from its DLL.
  if(NOT CMAKE_HOST_WIN32)
    if(CMAKE_SYSTEM_PROCESSOR STREQUAL "ARM64")
      set(dlltool_machine arm64)
    elseif(CMAKE_SIZEOF_VOID_P EQUAL 8)
      set(dlltool_machine i386:x86-64)
    else()
      set(dlltool_machine i386)
    endif()
    foreach(dll kernel32 user32)
      file(READ ${CMAKE_CURRENT_LIST_DIR}/${dll}.def definitions)
      set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS
                   ${CMAKE_CURRENT_LIST_DIR}/${dll}.def)
      if(CMAKE_SIZEOF_VOID_P EQUAL 8)
        string(REGEX REPLACE "@[0-9]+" "" definitions "${definitions}")
      endif()
      set(definitions_file ${CMAKE_BINARY_DIR}/${dll}.def)
      set(library ${CMAKE_BINARY_DIR}/${dll}.lib)
      file(GENERATE OUTPUT ${definitions_file} CONTENT "${definitions}")
      # -k: the DLL's names lack the @N that x86 references carry.
      add_custom_command(OUTPUT ${library}
        COMMAND ${CMAKE_DLLTOOL} -k -m ${dlltool_machine} -d ${definitions_file} -l ${library}
        DEPENDS ${definitions_file} VERBATIM)
      add_custom_target(${dll}_import_library DEPENDS ${library})
      add_library(${dll} STATIC IMPORTED)
      set_target_properties(${dll} PROPERTIES IMPORTED_LOCATION ${library})
      add_dependencies(${dll} ${dll}_import_library)
    endforeach()
  endif()
else()
  # No exceptions or stack checks, and no calls that the compiler would make to memset or
  # memcpy on its own: nothing may need a runtime.
  set(NO_RUNTIME_COMPILE_OPTIONS
    -Os -fno-ident -ffreestanding -fno-builtin -fno-exceptions -fno-rtti
    -fno-stack-protector -fno-tree-loop-distribute-patterns -mno-stack-arg-probe
    -Wall -Wextra -Werror)
  if(CMAKE_SIZEOF_VOID_P EQUAL 8)
    # x64 keeps its unwind tables (.pdata, .xdata): plain data, needing no runtime, by
    # which a debugger or a crash report walks the stack.
    list(APPEND NO_RUNTIME_COMPILE_OPTIONS -fasynchronous-unwind-tables)
  else()
    # x86 unwinds by frame pointers and SEH records, not tables.
    list(APPEND NO_RUNTIME_COMPILE_OPTIONS -fno-asynchronous-unwind-tables -fno-unwind-tables)
  endif()
endif()

# no_runtime_program(TARGET ENTRY [CONSOLE]): a desktop program, or with CONSOLE a console
# one.
function(no_runtime_program target entry)
  set(subsystem windows)
  if(ARGV2 STREQUAL "CONSOLE")
    set(subsystem console)
  endif()
  target_compile_options(${target} PRIVATE
                         $<$<COMPILE_LANGUAGE:CXX>:${NO_RUNTIME_COMPILE_OPTIONS}>)
  target_link_libraries(${target} PRIVATE kernel32)
  if(MSVC)
    # 6.0, Windows Vista's, which starts on every Windows that the manifest names (7 and
    # later); on ARM, the first Windows that ran on it (6.2, Windows 8's), the lowest
    # version Visual Studio's linker writes for ARM64.
    set(subsystem_version 6.0)
    if(MSVC_CXX_ARCHITECTURE_ID STREQUAL "ARM64")
      set(subsystem_version 6.02)
    endif()
    # The linker finds x86's stdcall name, _Name@0, from the plain one.
    target_link_options(${target} PRIVATE
      /NODEFAULTLIB /ENTRY:${entry} /SUBSYSTEM:${subsystem},${subsystem_version} /TSAWARE
      /DYNAMICBASE /NXCOMPAT
      # The manifest is the resource script's alone: neither the linker nor CMake (which
      # would run mt after it) makes one.
      /MANIFEST:NO
      # Reproducible: no time stamps; with no debug information, no build path either.
      /Brepro /WX)
    if(MSVC_CXX_ARCHITECTURE_ID STREQUAL "x64")
      # Compatible with the hardware's shadow stack (Intel CET), where Windows enforces it.
      target_link_options(${target} PRIVATE /HIGHENTROPYVA /CETCOMPAT)
    elseif(CMAKE_SIZEOF_VOID_P EQUAL 8)
      target_link_options(${target} PRIVATE /HIGHENTROPYVA)
    else()
      target_link_options(${target} PRIVATE /SAFESEH)
    endif()
  else()
    # The headers say what the MSVC-style linkers say: 6.0, which every Windows that the
    # manifest names starts, and aware of Terminal Services.
    target_link_options(${target} PRIVATE
      -nostdlib -nostartfiles -s -Wl,--subsystem,${subsystem}:6.0
      -Wl,--major-os-version,6,--minor-os-version,0
      -Wl,--dynamicbase,--nxcompat,--tsaware
      # Reproducible: no link time in the headers.
      -Wl,--no-insert-timestamp)
    # Debian 12's GNU ld cannot mark a program compatible with the shadow stack (Intel
    # CET): the mingw-w64 builds go without.
    if(CMAKE_SIZEOF_VOID_P EQUAL 8)
      # x64 has one calling convention, and no decoration.
      target_link_options(${target} PRIVATE -Wl,-e,${entry} -Wl,--high-entropy-va)
    else()
      # x86's stdcall name: _Name@0. The program installs no exception handler.
      target_link_options(${target} PRIVATE -Wl,-e,_${entry}@0 -Wl,--no-seh)
    endif()
  endif()
endfunction()
