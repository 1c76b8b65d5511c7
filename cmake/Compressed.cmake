# Installed documentation is compressed as Debian compresses it: gzip -9 with no name and no
# time stamp in the header, so that two builds of the same source give the same bytes.
#
#   compressed_copy(source output)
#
# writes output (a .gz path in the build tree) from source at build time.
find_program(GZIP gzip REQUIRED)

function(compressed_copy source output)
  string(REGEX REPLACE "\\.gz$" "" plain "${output}")
  add_custom_command(OUTPUT "${output}"
    COMMAND ${CMAKE_COMMAND} -E copy "${source}" "${plain}"
    COMMAND ${GZIP} -9nf "${plain}"
    DEPENDS "${source}"
    VERBATIM)
endfunction()
