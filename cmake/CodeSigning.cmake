# SPDX-FileCopyrightText: 2026 Launcher contributors
# SPDX-License-Identifier: MIT-0
# Authenticode signing with osslsigncode, right after the link: the tests, the installed
# program and the package all take the signed file. The password is read from the
# environment variable LAUNCHER_SIGN_PASSWORD when the program is signed, so that it
# lands in no cache, generated file or build log.

function(sign_program target pkcs12 timestamp_url)
  find_program(OSSLSIGNCODE_EXECUTABLE osslsigncode REQUIRED)
  get_filename_component(pkcs12 "${pkcs12}" ABSOLUTE)
  if(NOT EXISTS "${pkcs12}")
    message(FATAL_ERROR "No certificate to sign ${target} with: ${pkcs12} does not exist")
  endif()
  set(script ${CMAKE_CURRENT_FUNCTION_LIST_DIR}/sign_program.cmake)
  # Another certificate, or another way of signing, links and signs the program anew.
  set_property(TARGET ${target} APPEND PROPERTY LINK_DEPENDS "${pkcs12}" "${script}")
  add_custom_command(TARGET ${target} POST_BUILD
    COMMAND ${CMAKE_COMMAND} -D "OSSLSIGNCODE=${OSSLSIGNCODE_EXECUTABLE}"
            -D "PKCS12=${pkcs12}" -D "TIMESTAMP_URL=${timestamp_url}"
            -D "PROGRAM=$<TARGET_FILE:${target}>" -P ${script}
    VERBATIM)
endfunction()
