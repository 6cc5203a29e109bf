# SPDX-FileCopyrightText: 2026 Launcher contributors
# SPDX-License-Identifier: MIT-0
# Branding, fixed when the program is built: the program itself reads no configuration.
# The options, the version information's strings that they fill, and how the strings are
# written into the resource script and into the tests that read them back.
set(LAUNCHER_OUTPUT_NAME "launcher" CACHE STRING "The program's file name, without .exe")
set(LAUNCHER_ICON "" CACHE FILEPATH "The program's icon, an .ico file; none when empty")
set(LAUNCHER_PRODUCT_NAME "Launcher" CACHE STRING "Product name in the version information")
set(LAUNCHER_COMPANY "Launcher contributors" CACHE STRING "Company in the version information")
set(LAUNCHER_COPYRIGHT "Copyright (C) 2026 Launcher contributors"
    CACHE STRING "Copyright in the version information")
set(LAUNCHER_DESCRIPTION "Starts the Start.bat beside it"
    CACHE STRING "File description in the version information")
# The execution levels, the first the default: branding/src/branding.js's EXECUTION_LEVELS,
# which Page.BrandingLogic holds this list to, through branding-fields.json.
set(LAUNCHER_EXECUTION_LEVELS asInvoker highestAvailable requireAdministrator)
list(GET LAUNCHER_EXECUTION_LEVELS 0 default_execution_level)
set(LAUNCHER_EXECUTION_LEVEL "${default_execution_level}" CACHE STRING
    "The rights the program asks Windows for: asInvoker, highestAvailable or requireAdministrator")
set_property(CACHE LAUNCHER_EXECUTION_LEVEL PROPERTY STRINGS ${LAUNCHER_EXECUTION_LEVELS})
if(NOT LAUNCHER_EXECUTION_LEVEL IN_LIST LAUNCHER_EXECUTION_LEVELS)
  list(JOIN LAUNCHER_EXECUTION_LEVELS ", " allowed)
  message(FATAL_ERROR "LAUNCHER_EXECUTION_LEVEL is \"${LAUNCHER_EXECUTION_LEVEL}\"; "
                      "it must be one of: ${allowed}")
endif()

# The version information's strings, each with the variable that holds its text: the
# resource script and the read-back tests both take them from this list.
set(LAUNCHER_FILE_NAME "${LAUNCHER_OUTPUT_NAME}.exe")
set(LAUNCHER_VERSION_STRINGS
    CompanyName LAUNCHER_COMPANY
    FileDescription LAUNCHER_DESCRIPTION
    FileVersion LAUNCHER_FILE_VERSION
    InternalName LAUNCHER_OUTPUT_NAME
    LegalCopyright LAUNCHER_COPYRIGHT
    OriginalFilename LAUNCHER_FILE_NAME
    ProductName LAUNCHER_PRODUCT_NAME
    ProductVersion LAUNCHER_PRODUCT_VERSION)

# The fields of the branding page in the release zip (branding/) and of its twin for scripts,
# brand.mjs, in the order the page shows them: each field's kind (name, icon, text,
# version or level), its id, the variable that holds its value here, and its name, the
# page's English label. The id names the field wherever it is public, whatever the
# page's language: brand.mjs's option, the Action's input, and, in camel case, brand()'s
# key; the page's other languages key their words by it. Its longer help is
# VARIABLE_HELP where that is set, else the option's cache docstring. A field whose
# variable fills a version string writes that string. A field added here is a field of
# the page and an option of brand.mjs.
set(LAUNCHER_FILE_VERSION "${PROJECT_VERSION}")
set(LAUNCHER_PRODUCT_VERSION "${PROJECT_VERSION}")
set(LAUNCHER_BRANDING_FIELDS
    name file-name LAUNCHER_OUTPUT_NAME "File name"
    icon icon LAUNCHER_ICON "Icon"
    text product-name LAUNCHER_PRODUCT_NAME "Product name"
    text file-description LAUNCHER_DESCRIPTION "File description"
    text company LAUNCHER_COMPANY "Company"
    text copyright LAUNCHER_COPYRIGHT "Copyright"
    version file-version LAUNCHER_FILE_VERSION "File version"
    version product-version LAUNCHER_PRODUCT_VERSION "Product version"
    level rights LAUNCHER_EXECUTION_LEVEL "Rights")
set(LAUNCHER_FILE_VERSION_HELP "One to four numbers from 0 to 65535, such as 2.1.0.0")
set(LAUNCHER_PRODUCT_VERSION_HELP "${LAUNCHER_FILE_VERSION_HELP}")
# The page takes a picture too, and keeps the program's own icon where none is chosen.
set(LAUNCHER_ICON_HELP "An .ico file or a .png picture; none chosen keeps the program's own")

# write_branding_fields(FILE): the branding fields as JSON, for the page and brand.mjs:
# for each, its kind, id, variable, name, help and the version string it fills (null where
# none); and the execution levels, which only the test that holds them to the page's
# reads.
function(write_branding_fields file)
  set(fields "[]")
  set(index 0)
  set(list ${LAUNCHER_BRANDING_FIELDS})
  while(list)
    list(POP_FRONT list kind id variable name)
    set(help "${${variable}_HELP}")
    if(NOT help)
      get_property(help CACHE ${variable} PROPERTY HELPSTRING)
    endif()
    set(version_string null)
    set(strings ${LAUNCHER_VERSION_STRINGS})
    while(strings)
      list(POP_FRONT strings string_name source)
      if(source STREQUAL variable)
        set(version_string "\"${string_name}\"")
      endif()
    endwhile()
    quoted_string(name_json CXX "${name}")
    quoted_string(help_json CXX "${help}")
    string(JSON fields SET "${fields}" ${index}
           "{\"kind\": \"${kind}\", \"id\": \"${id}\", \"variable\": \"${variable}\", \"name\": ${name_json}, \"help\": ${help_json}, \"versionString\": ${version_string}}")
    math(EXPR index "${index} + 1")
  endwhile()
  set(levels "[]")
  set(index 0)
  foreach(level IN LISTS LAUNCHER_EXECUTION_LEVELS)
    string(JSON levels SET "${levels}" ${index} "\"${level}\"")
    math(EXPR index "${index} + 1")
  endforeach()
  string(JSON json SET "{}" fields "${fields}")
  string(JSON json SET "${json}" executionLevels "${levels}")
  file(GENERATE OUTPUT "${file}" CONTENT "${json}\n")
endfunction()

# quoted_string(VARIABLE RC|CXX TEXT): TEXT as a string literal of a resource script or
# of C++. A backslash escapes a backslash in both; a quote is doubled in a resource
# script, and escaped with a backslash in C++.
function(quoted_string variable language text)
  string(REPLACE "\\" "\\\\" text "${text}")
  if(language STREQUAL "RC")
    string(REPLACE "\"" "\"\"" text "${text}")
  else()
    string(REPLACE "\"" "\\\"" text "${text}")
  endif()
  set(${variable} "\"${text}\"" PARENT_SCOPE)
endfunction()

# version_string_lines(VARIABLE RC|CXX FORMAT): a line for each version string, FORMAT
# with <NAME> as the string's name and <TEXT> as its text, quoted for the language.
function(version_string_lines variable language format)
  set(lines "")
  set(strings ${LAUNCHER_VERSION_STRINGS})
  while(strings)
    list(POP_FRONT strings name source)
    quoted_string(text ${language} "${${source}}")
    string(REPLACE "<NAME>" "${name}" line "${format}")
    string(REPLACE "<TEXT>" "${text}" line "${line}")
    string(APPEND lines "${line}\n")
  endwhile()
  set(${variable} "${lines}" PARENT_SCOPE)
endfunction()
