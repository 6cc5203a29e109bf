# SPDX-FileCopyrightText: 2026 Launcher contributors
# SPDX-License-Identifier: MIT-0
# Signs PROGRAM in place with the key and certificate in PKCS12, or removes it: a program
# that was to be signed is never left unsigned, so the next build links it again.
# Usage: cmake -D OSSLSIGNCODE=... -D PKCS12=... -D PROGRAM=... [-D TIMESTAMP_URL=...]
#              -P sign_program.cmake
# The password comes from the environment variable LAUNCHER_SIGN_PASSWORD.

set(options sign -pkcs12 "${PKCS12}" -h sha256)
if(TIMESTAMP_URL)
  list(APPEND options -ts "${TIMESTAMP_URL}")
else()
  # Reproducible: OpenSSL would put the clock into the signing time attribute. Windows
  # takes the time of signing from a time stamp alone, so the attribute says nothing.
  list(APPEND options -time 0)
endif()
# Through a pipe, so that the password is on no command line. osslsigncode 2.5 reads no
# "-" for standard input, and refuses an empty password file: without one, it tries
# the empty password.
if(NOT "$ENV{LAUNCHER_SIGN_PASSWORD}" STREQUAL "")
  list(APPEND options -readpass /dev/stdin)
endif()

set(signed "${PROGRAM}.signed")
execute_process(
  COMMAND sh -c "printf %s \"$LAUNCHER_SIGN_PASSWORD\""
  COMMAND "${OSSLSIGNCODE}" ${options} -in "${PROGRAM}" -out "${signed}"
  RESULT_VARIABLE result OUTPUT_VARIABLE output ERROR_VARIABLE output)
if(NOT result EQUAL 0)
  file(REMOVE "${PROGRAM}" "${signed}")
  message(FATAL_ERROR
    "Cannot sign ${PROGRAM} with ${PKCS12}: is the password in LAUNCHER_SIGN_PASSWORD "
    "right, and is the file a PKCS#12 file with a key and its certificate? "
    "The unsigned program was removed. osslsigncode said:\n${output}")
endif()
file(RENAME "${signed}" "${PROGRAM}")
