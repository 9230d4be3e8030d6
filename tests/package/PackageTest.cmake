# Installs this build into a staging prefix, then configures, builds and runs the consumer
# project against it, and runs the installed command. Run by CTest through cmake -P.
# Needs: BUILD_DIR, STAGE_DIR, CONSUMER_SOURCE, CONSUMER_BINARY, GENERATOR, CXX, LINK_FLAGS,
# WITH_COMMAND (whether the punycode command was built), VERSION (the project's version).
cmake_minimum_required(VERSION 3.25)

function(Step)
  execute_process(COMMAND ${ARGN} RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE out
                  TIMEOUT 300)
  if(NOT status EQUAL 0)
    message(FATAL_ERROR "failed (${status}): ${ARGN}\n${out}")
  endif()
  set(StepOutput "${out}" PARENT_SCOPE)
endfunction()

file(REMOVE_RECURSE ${STAGE_DIR} ${CONSUMER_BINARY})
Step(${CMAKE_COMMAND} --install ${BUILD_DIR} --prefix ${STAGE_DIR})
set(installed include/punycode/PunyCode.h include/punycode/PunyCodeC.h
    include/punycode/PunyCodeStatus.h
    include/punycode/PunyCodeVersion.h
    lib/cmake/PunyCode/PunyCodeConfig.cmake lib/cmake/PunyCode/PunyCodeConfigVersion.cmake
    lib/pkgconfig/punycode.pc share/doc/PunyCode/LICENSE share/doc/PunyCode/CHANGELOG.md)
if(WITH_COMMAND)
  list(APPEND installed bin/punycode share/man/man1/punycode.1)
endif()
foreach(file IN LISTS installed)
  if(NOT EXISTS ${STAGE_DIR}/${file})
    message(FATAL_ERROR "not installed: ${file}")
  endif()
endforeach()
# At the include root a header of this name would collide with any other "PunyCode.h".
file(GLOB atRoot ${STAGE_DIR}/include/*.h)
if(atRoot)
  message(FATAL_ERROR "installed at the include root: ${atRoot}")
endif()

set(ENV{PKG_CONFIG_PATH} ${STAGE_DIR}/lib/pkgconfig)
Step(${CMAKE_COMMAND} -S ${CONSUMER_SOURCE} -B ${CONSUMER_BINARY} -G ${GENERATOR}
     -DCMAKE_CXX_COMPILER=${CXX} -DCMAKE_PREFIX_PATH=${STAGE_DIR}
     "-DCMAKE_EXE_LINKER_FLAGS=${LINK_FLAGS}")
Step(${CMAKE_COMMAND} --build ${CONSUMER_BINARY})
foreach(consumer ConsumerByPackage20 ConsumerByPkgConfig20 ConsumerByPackage17
                 ConsumerByPkgConfig17)
  Step(${CONSUMER_BINARY}/${consumer})
  if(NOT StepOutput STREQUAL "xn--ls8h.la xn--bcher-kva.de success 3 ${VERSION} ${VERSION}\n")
    message(FATAL_ERROR "${consumer} printed: ${StepOutput}")
  endif()
endforeach()
Step(${CONSUMER_BINARY}/ConsumerC)
if(NOT StepOutput STREQUAL "xn--bcher-kva.de V7 A3 ${VERSION}\n")
  message(FATAL_ERROR "ConsumerC printed: ${StepOutput}")
endif()

# The installed command, there and back.
if(WITH_COMMAND)
  Step(${STAGE_DIR}/bin/punycode -u xn--ls8h.la)
  string(STRIP "${StepOutput}" unicode)
  Step(${STAGE_DIR}/bin/punycode -a ${unicode})
  if(unicode STREQUAL "xn--ls8h.la" OR NOT StepOutput STREQUAL "xn--ls8h.la\n")
    message(FATAL_ERROR "the installed command printed: ${unicode}, then ${StepOutput}")
  endif()
endif()

# An older minor version is satisfied, the next major is not.
file(WRITE ${CONSUMER_BINARY}/version/CMakeLists.txt
  "cmake_minimum_required(VERSION 3.25)\nproject(V NONE)\nfind_package(PunyCode 2.0 QUIET)\n"
  "if(PunyCode_FOUND)\n  message(FATAL_ERROR \"2.0 accepted\")\nendif()\n")
Step(${CMAKE_COMMAND} -S ${CONSUMER_BINARY}/version -B ${CONSUMER_BINARY}/version/build
     -G ${GENERATOR} -DCMAKE_PREFIX_PATH=${STAGE_DIR})
