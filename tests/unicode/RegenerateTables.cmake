# Runs the table generator into OUTPUT and fails when what it writes differs from the
# committed tables in COMMITTED, so that they are never edited by hand and the generator
# stays in step with them.
file(REMOVE_RECURSE "${OUTPUT}")
execute_process(COMMAND "${PYTHON}" "${GENERATOR}" "${DATA}" "${OUTPUT}" RESULT_VARIABLE status)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "the table generator failed (${status})")
endif()
foreach(name UnicodeTables.h UnicodeTables.cpp SecurityTables.h SecurityTables.cpp Idna2008Tables.h
             Idna2008Tables.cpp)
  execute_process(COMMAND "${CMAKE_COMMAND}" -E compare_files "${OUTPUT}/${name}"
                          "${COMMITTED}/${name}" RESULT_VARIABLE differs)
  if(differs)
    message(FATAL_ERROR "punycode/src/unicode/${name} differs from what the generator writes; "
                        "run scripts/make_unicode_tables.py DATA_DIR punycode/src/unicode")
  endif()
endforeach()
