# SPDX-FileCopyrightText: 2026 Launcher contributors
# SPDX-License-Identifier: MIT-0
# Run by CPack after it made the zip (CPACK_POST_BUILD_SCRIPTS): makes the zip again from
# the staged files with Info-ZIP's zip, so that two builds of one commit give the same
# bytes. CPack's zip carries each file's change and access times, which no one can set;
# this one carries only a modification time, the same for every entry, and fixed
# permissions, in a fixed order. The time is SOURCE_DATE_EPOCH where it is set (the
# Reproducible Builds convention), else the commit's time. CPack writes the checksum of
# this zip. scripts/release/release-files runs it too (cmake -P, with the same variables), to
# pack a release again with its programs signed.
set(epoch "$ENV{SOURCE_DATE_EPOCH}")
if(epoch STREQUAL "")
  execute_process(COMMAND git -C "${CPACK_LAUNCHER_SOURCE_DIR}" log -1 --format=%ct
                  OUTPUT_VARIABLE epoch OUTPUT_STRIP_TRAILING_WHITESPACE RESULT_VARIABLE status)
  if(NOT status EQUAL 0 OR epoch STREQUAL "")
    message(FATAL_ERROR "No SOURCE_DATE_EPOCH, and git cannot tell the time of the commit in "
                        "${CPACK_LAUNCHER_SOURCE_DIR}: set SOURCE_DATE_EPOCH to the time the "
                        "zip's files should carry")
  endif()
endif()
find_program(ZIP_EXECUTABLE zip REQUIRED)

get_filename_component(top "${CPACK_TEMPORARY_DIRECTORY}" NAME)
file(GLOB_RECURSE paths LIST_DIRECTORIES true RELATIVE "${CPACK_TOPLEVEL_DIRECTORY}"
     "${CPACK_TEMPORARY_DIRECTORY}/*")
set(entries "")
foreach(path IN LISTS paths)
  set(full "${CPACK_TOPLEVEL_DIRECTORY}/${path}")
  if(IS_DIRECTORY "${full}")
    file(CHMOD "${full}" PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ
         GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)
    string(APPEND path "/")
  elseif(path MATCHES "\\.exe$")
    file(CHMOD "${full}" PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ
         GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)
  else()
    file(CHMOD "${full}" PERMISSIONS OWNER_READ OWNER_WRITE GROUP_READ WORLD_READ)
  endif()
  execute_process(COMMAND touch -h -d "@${epoch}" "${full}" COMMAND_ERROR_IS_FATAL ANY)
  list(APPEND entries "${path}")
endforeach()
# In byte order, whatever the locale.
list(SORT entries COMPARE STRING)
list(JOIN entries "\n" list_text)
file(WRITE "${CPACK_TOPLEVEL_DIRECTORY}/zip-entries.txt" "${list_text}\n")

foreach(package IN LISTS CPACK_PACKAGE_FILES)
  file(REMOVE "${package}")
  # -X: no extra fields (owners, other times); the time is written as UTC.
  execute_process(COMMAND ${CMAKE_COMMAND} -E env TZ=UTC ${ZIP_EXECUTABLE} -q -X -9 -@ "${package}"
                  WORKING_DIRECTORY "${CPACK_TOPLEVEL_DIRECTORY}"
                  INPUT_FILE "${CPACK_TOPLEVEL_DIRECTORY}/zip-entries.txt"
                  COMMAND_ERROR_IS_FATAL ANY)
endforeach()
