# windows/: the Windows build. Its toolchain (MinGW-w64 from Debian), the
# runner that starts its programs under Wine, the zip, and the Windows test
# suite. It uses CMake and the `scengen` and `scengenw` targets; the program
# includes nothing from here.

# The zip: both programs at its top, beside the README and the manual pages
# as plain text with CR LF line ends, for any Windows editor.
install(TARGETS scengen scengenw RUNTIME DESTINATION .)
install(FILES ${PROJECT_SOURCE_DIR}/README.md DESTINATION .)

find_program(scengen_groff groff)
set(scengen_manual_texts)
foreach(page scengen.1 scengen-files.5 scengen-linea.5 scengen-treno.5)
  set(text ${PROJECT_BINARY_DIR}/manual/${page}.txt)
  add_custom_command(
    OUTPUT ${text}
    COMMAND ${CMAKE_COMMAND} -DGROFF=${scengen_groff} -DPAGE=${PROJECT_SOURCE_DIR}/packaging/${page}
            -DOUTPUT=${text} -P ${PROJECT_SOURCE_DIR}/windows/manual_text.cmake
    DEPENDS ${PROJECT_SOURCE_DIR}/packaging/${page} ${PROJECT_SOURCE_DIR}/windows/manual_text.cmake
    VERBATIM)
  list(APPEND scengen_manual_texts ${text})
endforeach()
add_custom_target(scengen_manual_texts ALL DEPENDS ${scengen_manual_texts})
install(FILES ${scengen_manual_texts} DESTINATION manual)

set(CPACK_GENERATOR ZIP)
set(CPACK_PACKAGE_NAME scengen)
set(CPACK_SYSTEM_NAME windows-x86_64)
set(CPACK_INCLUDE_TOPLEVEL_DIRECTORY ON)
set(CPACK_STRIP_FILES ON)
include(CPack)

include(${CMAKE_CURRENT_LIST_DIR}/tests.cmake)
