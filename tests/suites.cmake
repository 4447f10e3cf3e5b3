# Read by ctest: one test entry per test suite of a test program, `<program>.<Suite>`, so that the
# suites of a long program run side by side while a suite's shared fixture is still made once.
# The program lists its suites each time ctest reads the tests, so a rebuilt program is listed as
# it is now, and nothing is written into the build tree (a user who may only read it runs them).

# A program whose tests skipped and none failed exits with skipCode.
function(qv_add_suites name program workdir cmake skipCode)
  # An entry that fails and says why, for a program that cannot be listed.
  function(qv_not_listed why)
    add_test("${name}.NOT_LISTED" "${cmake}" -E echo "${name}: ${why}")
    set_tests_properties("${name}.NOT_LISTED" PROPERTIES WILL_FAIL TRUE)
  endfunction()

  if(NOT EXISTS "${program}")
    qv_not_listed("not built: ${program}")
    return()
  endif()
  execute_process(COMMAND "${program}" --gtest_list_tests
    WORKING_DIRECTORY "${workdir}"
    RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE err TIMEOUT 600)
  if(NOT status EQUAL 0)
    qv_not_listed("listing its tests failed (${status}): ${err}")
    return()
  endif()

  # A suite is a line of its own at the start of a line, ending in a dot (a parameterised one may
  # be followed by a comment); its tests follow, indented.
  string(REPLACE ";" "," out "${out}")
  string(REPLACE "\n" ";" lines "${out}")
  set(count 0)
  foreach(line IN LISTS lines)
    if(line MATCHES "^([^ #][^ ]*)\\.( .*)?$")
      set(suite "${CMAKE_MATCH_1}")
      add_test("${name}.${suite}" "${program}" "--gtest_filter=${suite}.*")
      set_tests_properties("${name}.${suite}" PROPERTIES
        WORKING_DIRECTORY "${workdir}"
        ENVIRONMENT "QT_QPA_PLATFORM=offscreen"
        SKIP_RETURN_CODE ${skipCode})
      math(EXPR count "${count} + 1")
    endif()
  endforeach()
  if(count EQUAL 0)
    qv_not_listed("no test found")
  endif()
endfunction()
