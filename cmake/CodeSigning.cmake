# SPDX-FileCopyrightText: 2026 Launcher contributors
# SPDX-License-Identifier: MIT-0
# Authenticode signing with osslsigncode, right after the link: the tests, the installed
# program and the package all take the signed file. The password is read from the
# environment variable LAUNCHER_SIGN_PASSWORD when the program is signed, so that it
# lands in no cache, generated file or build log.

# keep_unsigned_program(TARGET): a copy of the program as linked, in unsigned/ beside it,
# made before anything signs it: brand.html and brand.mjs embed these copies, since they
# refuse to brand a signed program. Signed or not, every tree has one.
function(keep_unsigned_program target)
  set(folder $<TARGET_FILE_DIR:${target}>/unsigned)
  add_custom_command(TARGET ${target} POST_BUILD
    COMMAND ${CMAKE_COMMAND} -E make_directory ${folder}
    COMMAND ${CMAKE_COMMAND} -E copy $<TARGET_FILE:${target}> ${folder}/$<TARGET_FILE_NAME:${target}>
    VERBATIM)
endfunction()

# sign_program(TARGET PKCS12 TIMESTAMP_URL): signs the program in place after the link.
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
