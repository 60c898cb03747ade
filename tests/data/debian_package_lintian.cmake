# Builds the Debian package in a scratch folder and runs Debian's own checker on it:
# no error and no warning may remain (information and pedantic notes may).
# Run as: cmake -DCPACK=... -DCONFIG=.../CPackConfig.cmake -DWORK_DIR=... -DLINTIAN=...
#               -P debian_package_lintian.cmake
cmake_minimum_required(VERSION 3.25)
file(REMOVE_RECURSE "${WORK_DIR}")
file(MAKE_DIRECTORY "${WORK_DIR}")

execute_process(COMMAND "${CPACK}" --config "${CONFIG}" -G DEB -B "${WORK_DIR}"
                RESULT_VARIABLE status OUTPUT_VARIABLE output ERROR_VARIABLE errors)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "cpack failed (${status}):\n${output}${errors}")
endif()
file(GLOB debs "${WORK_DIR}/*.deb")
list(LENGTH debs count)
if(NOT count EQUAL 1)
  message(FATAL_ERROR "cpack made ${count} .deb files: ${debs}")
endif()

# --fail-on error,warning: the exit status tells; the tags are listed either way.
execute_process(COMMAND "${LINTIAN}" --fail-on error,warning --tag-display-limit 0 "${debs}"
                RESULT_VARIABLE status OUTPUT_VARIABLE output ERROR_VARIABLE errors)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "lintian faults the package (${status}):\n${output}${errors}")
endif()
message(STATUS "lintian: no error, no warning\n${output}")
file(REMOVE_RECURSE "${WORK_DIR}")
