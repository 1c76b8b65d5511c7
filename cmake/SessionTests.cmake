# Session tests: for every NAME.in in a folder, the program runs as a user's script would run
# it (stdin from the file, stdout to a file) and its whole output must equal the reviewed
# transcript NAME.out byte for byte. Its exit status must be the one NAME.status holds, 0 where
# there is none: a session that ends in a calculation fault has a NAME.status of 1.
#
#   add_session_tests(program folder [IN_PROCESS core_library header entry])
#
# With IN_PROCESS, every transcript also runs in-process through the program's entry
# function (declared in header, linked from core_library): each as its own test, and all of
# them in turn in one test, which is one process under ctest.
function(add_session_tests program folder)
  cmake_parse_arguments(PARSE_ARGV 2 arg "" "" "IN_PROCESS")
  file(GLOB inputs CONFIGURE_DEPENDS "${folder}/*.in")
  foreach(input IN LISTS inputs)
    get_filename_component(name "${input}" NAME_WE)
    string(REGEX REPLACE "\\.in$" ".out" expected "${input}")
    string(REGEX REPLACE "\\.in$" ".status" status "${input}")
    add_test(NAME ${program}.session.${name}
      COMMAND ${CMAKE_COMMAND}
        -DPROGRAM=$<TARGET_FILE:${program}>
        -DINPUT=${input}
        -DEXPECTED=${expected}
        -DEXPECTED_STATUS_FILE=${status}
        -DACTUAL=${CMAKE_CURRENT_BINARY_DIR}/sessions/${name}.actual
        -P ${PROJECT_SOURCE_DIR}/cmake/run_session.cmake)
  endforeach()

  if(arg_IN_PROCESS)
    list(GET arg_IN_PROCESS 0 core)
    list(GET arg_IN_PROCESS 1 header)
    list(GET arg_IN_PROCESS 2 entry)
    add_executable(${program}_in_process_sessions ${PROJECT_SOURCE_DIR}/cmake/in_process_sessions.cpp)
    target_link_libraries(${program}_in_process_sessions PRIVATE ${core} GTest::gtest_main)
    target_compile_definitions(${program}_in_process_sessions PRIVATE
      PROGRAM_HEADER="${header}" PROGRAM_ENTRY=${entry} SESSIONS_DIR="${folder}")
    include(GoogleTest)
    gtest_discover_tests(${program}_in_process_sessions TEST_PREFIX "${program}.in_process.")
  endif()
endfunction()
