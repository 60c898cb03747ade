# Checks a manual page: groff formats it without a warning, and, when PROGRAM is given,
# every long option of `PROGRAM --help` is in the page and the page names no other.
# Run as: cmake -DPAGE=file.1 [-DPROGRAM=path] -P man_page_check.cmake
cmake_minimum_required(VERSION 3.25)
execute_process(COMMAND groff -man -ww -z -Tutf8 "${PAGE}"
                RESULT_VARIABLE status ERROR_VARIABLE warnings)
if(NOT status EQUAL 0 OR NOT warnings STREQUAL "")
  message(FATAL_ERROR "groff finds faults in ${PAGE} (status ${status}):\n${warnings}")
endif()
if(NOT PROGRAM)
  return()
endif()

execute_process(COMMAND "${PROGRAM}" --help RESULT_VARIABLE status OUTPUT_VARIABLE help)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "${PROGRAM} --help failed with status ${status}")
endif()
file(READ "${PAGE}" page)
# The page's escaped minus signs and font changes, as a reader sees them.
string(REPLACE "\\-" "-" page "${page}")
string(REGEX REPLACE "\\\\f[BIRP]" "" page "${page}")

function(long_options text out)
  string(REGEX MATCHALL "--[a-z][a-z-]*[a-z]" found "${text}")
  list(REMOVE_DUPLICATES found)
  list(SORT found)
  set(${out} "${found}" PARENT_SCOPE)
endfunction()
long_options("${help}" in_help)
long_options("${page}" in_page)
if(NOT in_help)
  message(FATAL_ERROR "no options found in the output of ${PROGRAM} --help")
endif()
if(NOT in_help STREQUAL in_page)
  set(undocumented ${in_help})
  list(REMOVE_ITEM undocumented ${in_page})
  set(unknown ${in_page})
  list(REMOVE_ITEM unknown ${in_help})
  message(FATAL_ERROR "${PAGE} and ${PROGRAM} --help disagree.\n"
                      "Missing from the page: ${undocumented}\n"
                      "Not in --help: ${unknown}")
endif()
