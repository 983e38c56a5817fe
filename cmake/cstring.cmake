# SPDX-License-Identifier: GPL-3.0-or-later
# SPDX-FileCopyrightText: 2026 The Kalumo developers

# Sets `out` to `value` written as the inside of a C++ string literal, so a
# build setting with quotes, backslashes or line breaks cannot break the
# generated header.
function(kalumo_c_string out value)
  string(REPLACE "\\" "\\\\" v "${value}")
  string(REPLACE "\"" "\\\"" v "${v}")
  string(REPLACE "\n" "\\n" v "${v}")
  string(REPLACE "\r" "\\r" v "${v}")
  string(REPLACE "\t" "\\t" v "${v}")
  set(${out} "${v}" PARENT_SCOPE)
endfunction()
