# Run by cpack once the files are in place and before the package is made: writes the
# Debian changelog (usr/share/doc/dunefold/changelog.gz) with this package's maintainer,
# and strips the programs as Debian's own tools do.
if(NOT CPACK_GENERATOR STREQUAL "DEB")
  return()
endif()
set(PROJECT_VERSION "${CPACK_DUNEFOLD_VERSION}")
set(MAINTAINER "${CPACK_DEBIAN_PACKAGE_MAINTAINER}")
set(RELEASE_DATE "${CPACK_DUNEFOLD_CHANGELOG_DATE}")
set(prefix "${CPACK_TEMPORARY_INSTALL_DIRECTORY}${CPACK_PACKAGING_INSTALL_PREFIX}")
set(folder "${prefix}/${CPACK_DUNEFOLD_DOC_FOLDER}")
file(MAKE_DIRECTORY "${folder}")
configure_file("${CPACK_DUNEFOLD_CHANGELOG_TEMPLATE}" "${folder}/changelog" @ONLY)
# Compressed as Debian wants it: at most, and with no time stamp or name inside.
execute_process(COMMAND gzip -9nf "${folder}/changelog" COMMAND_ERROR_IS_FATAL ANY)

if(CPACK_DUNEFOLD_STRIP)
  file(GLOB programs "${prefix}/${CPACK_DUNEFOLD_PROGRAM_FOLDER}/*")
  foreach(program IN LISTS programs)
    execute_process(COMMAND "${CPACK_DUNEFOLD_STRIP}" --remove-section=.comment
                            --remove-section=.note "${program}" COMMAND_ERROR_IS_FATAL ANY)
  endforeach()
endif()
