# Checks the stated number of tests that read the Unicode data, group by group, against the
# tests that CTest has registered. Needs: CTEST, BUILD, GROUPS (count;pattern;count;pattern...).
cmake_minimum_required(VERSION 3.25)
set(count "")
foreach(item IN LISTS GROUPS)
  if(count STREQUAL "")
    set(count "${item}")
    continue()
  endif()
  execute_process(COMMAND "${CTEST}" --test-dir "${BUILD}" -N -R "${item}"
                  OUTPUT_VARIABLE listing RESULT_VARIABLE status TIMEOUT 60)
  if(NOT status EQUAL 0 OR NOT listing MATCHES "Total Tests: ([0-9]+)")
    message(FATAL_ERROR "ctest -N failed for ${item}: ${listing}")
  endif()
  if(NOT CMAKE_MATCH_1 EQUAL count)
    message(FATAL_ERROR "${CMAKE_MATCH_1} tests match ${item}, but ${count} are stated; "
                        "correct the count beside punycode_unicode_data_tests")
  endif()
  set(count "")
endforeach()
