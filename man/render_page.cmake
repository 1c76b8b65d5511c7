# Renders one manual page as man(1) would on a UTF-8 terminal, with every groff warning
# enabled, and fails on a non-zero status, on anything written to stderr, or on a
# placeholder that configure_file left unfilled (@NAME@: the page's heading carries the
# project version).
execute_process(
  COMMAND ${GROFF} -man -Tutf8 -ww ${PAGE}
  RESULT_VARIABLE status
  OUTPUT_VARIABLE rendered
  ERROR_VARIABLE diagnostics)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "groff exited with ${status} for ${PAGE}:\n${diagnostics}")
endif()
if(NOT diagnostics STREQUAL "")
  message(FATAL_ERROR "groff reported for ${PAGE}:\n${diagnostics}")
endif()
if(rendered STREQUAL "")
  message(FATAL_ERROR "groff rendered nothing for ${PAGE}")
endif()
string(REGEX MATCH "@[A-Za-z_]+@" placeholder "${rendered}")
if(placeholder)
  message(FATAL_ERROR "${PAGE} shows ${placeholder}, which the build fills in")
endif()
