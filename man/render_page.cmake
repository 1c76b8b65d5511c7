# Renders one manual page as man(1) would on a UTF-8 terminal, with every groff warning
# enabled, and fails on a non-zero status or on anything written to stderr.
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
