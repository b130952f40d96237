# A manual page as plain UTF-8 text: groff's rendering for a terminal,
# without its bold and underline (backspaced overstrikes) and its escape
# sequences, with CR LF line ends.
#   cmake -DGROFF=... -DPAGE=scengen.1 -DOUTPUT=scengen.1.txt -P manual_text.cmake
if(NOT GROFF)
  message(FATAL_ERROR "groff is needed for the manual pages as text (./setup windows)")
endif()
execute_process(
  COMMAND ${GROFF} -man -Tutf8 -P-c -P-b -P-u -P-o ${PAGE}
  OUTPUT_VARIABLE text
  RESULT_VARIABLE status
  ERROR_VARIABLE errors)
if(NOT status EQUAL 0 OR NOT errors STREQUAL "")
  message(FATAL_ERROR "groff could not render ${PAGE}: ${errors}")
endif()
string(REPLACE "\n" "\r\n" text "${text}")
file(WRITE ${OUTPUT} "${text}")
