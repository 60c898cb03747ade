# `cpack` in the Windows build folder makes a ZIP of everything that `cmake --install`
# puts in place: dunefold.exe, dunefold-cli.exe and win2dos.exe side by side (and
# dunefold-tag.exe where TagLib was found), with the licence. A user unpacks it and
# starts dunefold.exe; settings and job scripts are kept in that folder.
install(FILES ${PROJECT_SOURCE_DIR}/data/copyright DESTINATION ${DUNEFOLD_PROGRAM_DIR}
        RENAME COPYRIGHT.txt)
set(CPACK_GENERATOR ZIP)
set(CPACK_PACKAGE_NAME DUNEFOLD)
set(CPACK_PACKAGE_VENDOR "the DUNEFOLD team")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "batch front end for the LAME MP3 encoder")
# DUNEFOLD-0.1.0-win64.zip, holding one folder of the same name.
set(CPACK_PACKAGE_FILE_NAME "DUNEFOLD-${PROJECT_VERSION}-win64")
set(CPACK_INCLUDE_TOPLEVEL_DIRECTORY ON)
set(CPACK_STRIP_FILES ON)
include(CPack)
