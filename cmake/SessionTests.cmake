# Whole-process session tests: for every NAME.in in a folder, the program runs as a user's
# script would run it (stdin from the file, stdout to a file) and its whole output must equal
# the reviewed transcript NAME.out byte for byte, with exit status 0.
function(add_session_tests program folder)
  file(GLOB inputs CONFIGURE_DEPENDS "${folder}/*.in")
  foreach(input IN LISTS inputs)
    get_filename_component(name "${input}" NAME_WE)
    string(REGEX REPLACE "\\.in$" ".out" expected "${input}")
    add_test(NAME ${program}.session.${name}
      COMMAND ${CMAKE_COMMAND}
        -DPROGRAM=$<TARGET_FILE:${program}>
        -DINPUT=${input}
        -DEXPECTED=${expected}
        -DACTUAL=${CMAKE_CURRENT_BINARY_DIR}/sessions/${name}.actual
        -P ${PROJECT_SOURCE_DIR}/cmake/run_session.cmake)
  endforeach()
endfunction()
