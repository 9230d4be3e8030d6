# In a shared build a test program must call the shipped library's routines, not a copy of
# its own: BINARY defines none of the routines that the library exports. Needs: NM, BINARY.
cmake_minimum_required(VERSION 3.25)
include(${CMAKE_CURRENT_LIST_DIR}/PublicSymbols.cmake)
execute_process(COMMAND ${NM} --defined-only -C ${BINARY} RESULT_VARIABLE status
                OUTPUT_VARIABLE listing ERROR_VARIABLE listing TIMEOUT 60)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "${NM} failed: ${listing}")
endif()
string(REPLACE "\n" ";" lines "${listing}")
foreach(line IN LISTS lines)
  if(line MATCHES "^[0-9a-f]+ [TtWw] PunyCode::([A-Za-z0-9]+)[(]" AND CMAKE_MATCH_1 IN_LIST public)
    message(FATAL_ERROR "${BINARY} defines the library's own ${CMAKE_MATCH_1}: ${line}")
  endif()
  if(line MATCHES "^[0-9a-f]+ [TtWw] ([A-Za-z0-9]+)$" AND CMAKE_MATCH_1 IN_LIST publicC)
    message(FATAL_ERROR "${BINARY} defines the library's own ${CMAKE_MATCH_1}: ${line}")
  endif()
endforeach()
