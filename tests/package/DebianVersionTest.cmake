# The Debian packages take their version from the first line of debian/changelog, which must
# follow the project's. Run by CTest through cmake -P; needs CHANGELOG and VERSION.
cmake_minimum_required(VERSION 3.25)
file(STRINGS ${CHANGELOG} first LIMIT_COUNT 1)
if(NOT first MATCHES "^punycode \\(([^)]+)\\) ")
  message(FATAL_ERROR "debian/changelog does not begin with an entry: ${first}")
endif()
if(NOT CMAKE_MATCH_1 STREQUAL VERSION)
  message(FATAL_ERROR "debian/changelog is at ${CMAKE_MATCH_1}, the project at ${VERSION}: "
                      "add an entry for ${VERSION}")
endif()
