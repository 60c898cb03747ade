# Installs the build into a scratch folder, as the ZIP holds it, and checks that the
# programs lie side by side at its top, where dunefold.exe writes go.bat and finds
# win2dos.exe. Usage: cmake -DBUILD=dir -DPREFIX=dir -P install_check.cmake
file(REMOVE_RECURSE "${PREFIX}")
execute_process(COMMAND "${CMAKE_COMMAND}" --install "${BUILD}" --prefix "${PREFIX}"
                RESULT_VARIABLE failed OUTPUT_QUIET)
if(failed)
  message(FATAL_ERROR "cmake --install failed")
endif()
foreach(file dunefold.exe dunefold-cli.exe win2dos.exe COPYRIGHT.txt)
  if(NOT EXISTS "${PREFIX}/${file}")
    message(FATAL_ERROR "${file} is not installed at the top of the folder")
  endif()
endforeach()
file(GLOB_RECURSE everything RELATIVE "${PREFIX}" "${PREFIX}/*")
foreach(file IN LISTS everything)
  if(file MATCHES "/")
    message(FATAL_ERROR "${file} is installed in a subfolder")
  endif()
endforeach()
file(REMOVE_RECURSE "${PREFIX}")
