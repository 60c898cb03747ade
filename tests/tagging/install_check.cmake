# Installs the build into a fresh prefix and checks that the programs land in bin/ and
# that the installed dunefold-cli finds the installed dunefold-tag beside it.
# Run as: cmake -DBUILD_DIR=... -DWORK_DIR=... -DWITH_UI=ON|OFF -P install_check.cmake
set(prefix "${WORK_DIR}/prefix 'x'")
file(REMOVE_RECURSE "${WORK_DIR}")
file(MAKE_DIRECTORY "${WORK_DIR}")
execute_process(COMMAND "${CMAKE_COMMAND}" --install "${BUILD_DIR}" --prefix "${prefix}"
                RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "cmake --install failed: ${out}${err}")
endif()

set(programs dunefold-cli dunefold-tag)
if(WITH_UI)
  list(APPEND programs dunefold)
endif()
foreach(program IN LISTS programs)
  if(NOT EXISTS "${prefix}/bin/${program}")
    message(FATAL_ERROR "${program} is not installed in bin/")
  endif()
endforeach()

file(WRITE "${WORK_DIR}/01 - Band - Song.wav" "")
execute_process(COMMAND "${prefix}/bin/dunefold-cli" encode --print --dialect sh --tag
                        --tag-method auto --program-folder "${WORK_DIR}"
                        "${WORK_DIR}/01 - Band - Song.wav"
                RESULT_VARIABLE status OUTPUT_VARIABLE script ERROR_VARIABLE err)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "the installed dunefold-cli failed: ${err}")
endif()
string(REPLACE "'" "'\\''" quotedPrefix "${prefix}")
string(FIND "${script}" "'${quotedPrefix}/bin/dunefold-tag' --auto --autoscheme" at)
if(at EQUAL -1)
  message(FATAL_ERROR "the installed dunefold-cli does not call the installed dunefold-tag:\n${script}")
endif()
file(REMOVE_RECURSE "${WORK_DIR}")
