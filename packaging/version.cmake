# Writes OUTPUT, the header that gives the program its --version:
#   #define SCENGEN_VERSION "0.2.0 (1a2b3c4)"
# with the short hash of the commit SOURCE_DIR has checked out, or the
# version alone when SOURCE_DIR is no git checkout or git is missing. The
# file is replaced only when its text changes.
#   cmake -DSOURCE_DIR=... -DVERSION=... -DOUTPUT=... -P version.cmake
set(version "${VERSION}")
if(EXISTS "${SOURCE_DIR}/.git")
  find_program(GIT_EXECUTABLE git)
  if(GIT_EXECUTABLE)
    execute_process(COMMAND "${GIT_EXECUTABLE}" -C "${SOURCE_DIR}" rev-parse --short=7 HEAD
                    OUTPUT_VARIABLE hash RESULT_VARIABLE status
                    OUTPUT_STRIP_TRAILING_WHITESPACE ERROR_QUIET)
    if(status EQUAL 0 AND hash MATCHES "^[0-9a-f]+$")
      string(APPEND version " (${hash})")
    endif()
  endif()
endif()
set(text "// Written at build time by packaging/version.cmake.\n#define SCENGEN_VERSION \"${version}\"\n")
set(old "")
if(EXISTS "${OUTPUT}")
  file(READ "${OUTPUT}" old)
endif()
if(NOT old STREQUAL text)
  file(WRITE "${OUTPUT}" "${text}")
endif()
