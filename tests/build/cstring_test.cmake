# SPDX-License-Identifier: GPL-3.0-or-later
# SPDX-FileCopyrightText: 2026 The Kalumo developers

# Build settings with quotes, backslashes and line breaks reach a generated
# header intact: each value is escaped, compiled into a program that prints
# it, and compared with what went in.
# Usage: cmake -DCXX=compiler -DWORK=folder -P cstring_test.cmake
include(${CMAKE_CURRENT_LIST_DIR}/../../cmake/cstring.cmake)

set(values
  "Kreide"
  "sag \"Hallo\""
  "C:\\Schule\\"
  "zwei\nZeilen"
  "Tab\tund\r")
file(MAKE_DIRECTORY ${WORK})
set(index 0)
foreach(value IN LISTS values)
  kalumo_c_string(escaped "${value}")
  file(WRITE ${WORK}/value.cpp
       "#include <cstdio>\nint main() { std::fputs(\"${escaped}\", stdout); }\n")
  execute_process(COMMAND ${CXX} -o ${WORK}/value ${WORK}/value.cpp RESULT_VARIABLE built)
  if(NOT built EQUAL 0)
    message(FATAL_ERROR "the escaped setting does not compile: ${escaped}")
  endif()
  execute_process(COMMAND ${WORK}/value OUTPUT_VARIABLE printed)
  if(NOT printed STREQUAL value)
    message(FATAL_ERROR "went in: [${value}] came out: [${printed}]")
  endif()
  math(EXPR index "${index} + 1")
endforeach()
message(STATUS "${index} passed, 0 failed")
