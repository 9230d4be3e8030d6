# A shared build exports exactly the routines that PunyCode.h declares, nothing else.
# Needs: NM, LIBRARY.
cmake_minimum_required(VERSION 3.25)
set(public PunycodeStatusName PunycodeEncode PunycodeDecode DomainToAscii DomainToUnicode
    Utf16ToUtf8 Utf8ToUtf16 DomainToAsciiUtf8 DomainToUnicodeUtf8 AppendDomainToAsciiUtf8
    AppendDomainToUnicodeUtf8 FindInvalidUtf8
    Utf8ToUtf32 Utf32ToUtf8 AppendUtf8ToUtf32 AppendUtf32ToUtf8
    IdnaToAscii IdnaToUnicode AppendIdnaToAscii AppendIdnaToUnicode IdnaErrorCodes
    Idna2008ToAscii Idna2008ToUnicode AppendIdna2008ToAscii AppendIdna2008ToUnicode Idna2008ErrorText)
execute_process(COMMAND ${NM} -D --defined-only -C ${LIBRARY} RESULT_VARIABLE status
                OUTPUT_VARIABLE listing ERROR_VARIABLE listing TIMEOUT 60)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "${NM} failed: ${listing}")
endif()
string(REPLACE "\n" ";" lines "${listing}")
set(seen "")
foreach(line IN LISTS lines)
  if(line STREQUAL "")
    continue()
  endif()
  if(NOT line MATCHES "^[0-9a-f]+ [A-Za-z] PunyCode::([A-Za-z0-9]+)[[(]")
    message(FATAL_ERROR "exported but not public: ${line}")
  endif()
  if(NOT CMAKE_MATCH_1 IN_LIST public)
    message(FATAL_ERROR "exported but not public: ${line}")
  endif()
  list(APPEND seen ${CMAKE_MATCH_1})
endforeach()
foreach(name IN LISTS public)
  if(NOT name IN_LIST seen)
    message(FATAL_ERROR "public but not exported: PunyCode::${name}")
  endif()
endforeach()
