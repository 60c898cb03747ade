# Builds the Debian package in a scratch folder, unpacks it with dpkg and checks that
# the files are where the menu entry, the icon theme and the AppStream record say,
# that every program has its manual page, and the package's relations.
# Run as: cmake -DCPACK=... -DCONFIG=.../CPackConfig.cmake -DWORK_DIR=... -DVERSION=...
#               -DHOMEPAGE=... [-DMAINTAINER=...] -P debian_package_check.cmake
# with DEBEMAIL (and DEBFULLNAME) in the environment: the package's maker when the build
# names none (MAINTAINER empty).
cmake_minimum_required(VERSION 3.25)
set(out "${WORK_DIR}/out")
set(root "${WORK_DIR}/root")
file(REMOVE_RECURSE "${WORK_DIR}")
file(MAKE_DIRECTORY "${out}" "${root}")

function(run)
  execute_process(COMMAND ${ARGN} RESULT_VARIABLE status OUTPUT_VARIABLE output
                  ERROR_VARIABLE errors)
  if(NOT status EQUAL 0)
    message(FATAL_ERROR "${ARGN} failed (${status}):\n${output}${errors}")
  endif()
  set(output "${output}" PARENT_SCOPE)
endfunction()

function(expect_file path)
  if(NOT EXISTS "${root}/${path}" OR IS_DIRECTORY "${root}/${path}")
    message(FATAL_ERROR "the package lacks ${path}")
  endif()
endfunction()

# The one entry of a kind that the package holds in a folder, named like the pattern.
function(only_file folder pattern out_var)
  file(GLOB found RELATIVE "${root}/${folder}" "${root}/${folder}/${pattern}")
  list(LENGTH found count)
  if(NOT count EQUAL 1)
    message(FATAL_ERROR "expected one ${pattern} in ${folder}, found: ${found}")
  endif()
  set(${out_var} "${found}" PARENT_SCOPE)
endfunction()

# The value of a key in the menu entry.
function(entry_value text key out_var)
  if(NOT "\n${text}" MATCHES "\n${key}=([^\n]*)")
    message(FATAL_ERROR "the menu entry has no ${key}=")
  endif()
  set(${out_var} "${CMAKE_MATCH_1}" PARENT_SCOPE)
endfunction()

run("${CPACK}" --config "${CONFIG}" -G DEB -B "${out}")
file(GLOB debs "${out}/*.deb")
list(LENGTH debs count)
if(NOT count EQUAL 1)
  message(FATAL_ERROR "cpack made ${count} .deb files: ${debs}")
endif()

# The control fields. Its maker is the build's, or the one the environment names (the
# name may come with the address, as Debian's tools allow).
set(maintainer "${MAINTAINER}")
if(NOT maintainer)
  set(maintainer "$ENV{DEBEMAIL}")
  if(NOT maintainer MATCHES "<" AND DEFINED ENV{DEBFULLNAME})
    set(maintainer "$ENV{DEBFULLNAME} <${maintainer}>")
  endif()
endif()
run(dpkg-deb --field "${debs}" Package Version Maintainer Homepage Depends Recommends)
set(control "${output}")
foreach(expected "Package: dunefold" "Version: ${VERSION}" "Maintainer: ${maintainer}"
                 "Homepage: ${HOMEPAGE}"
                 "Recommends: lame, flac, vorbis-tools, faad, musepack-tools, wavpack")
  string(FIND "${control}" "${expected}\n" at)
  if(at EQUAL -1)
    message(FATAL_ERROR "the package's control lacks \"${expected}\":\n${control}")
  endif()
endforeach()
if(NOT control MATCHES "\nDepends: [^\n]*libqt6widgets6" OR NOT control MATCHES "\nDepends: [^\n]*libtag")
  message(FATAL_ERROR "the package does not depend on the Qt and TagLib libraries:\n${control}")
endif()

run(dpkg -x "${debs}" "${root}")

# The menu entry: its program and its icon in the hicolor theme.
only_file(usr/share/applications "*.desktop" desktop_id)
file(READ "${root}/usr/share/applications/${desktop_id}" entry)
entry_value("${entry}" Exec exec)
if(NOT exec MATCHES "^([^ ]+) %F$")
  message(FATAL_ERROR "Exec=${exec} is not one program taking the files (%F)")
endif()
set(program "${CMAKE_MATCH_1}")
expect_file(usr/bin/${program})
entry_value("${entry}" Icon icon)
expect_file(usr/share/icons/hicolor/scalable/apps/${icon}.svg)
foreach(size 48 256)
  set(png usr/share/icons/hicolor/${size}x${size}/apps/${icon}.png)
  expect_file(${png})
  # A PNG starts with its 8-byte signature and the IHDR chunk: width and height at 16.
  file(READ "${root}/${png}" header LIMIT 24 HEX)
  string(SUBSTRING "${header}" 0 16 signature)
  string(SUBSTRING "${header}" 32 16 dimensions)
  math(EXPR hex_size "${size}" OUTPUT_FORMAT HEXADECIMAL)
  string(REGEX REPLACE "^0x" "" hex_size "${hex_size}")
  string(LENGTH "${hex_size}" digits)
  math(EXPR padding "8 - ${digits}")
  string(REPEAT "0" ${padding} zeros)
  string(TOLOWER "${zeros}${hex_size}${zeros}${hex_size}" expected)
  if(NOT signature STREQUAL "89504e470d0a1a0a" OR NOT dimensions STREQUAL expected)
    message(FATAL_ERROR "${png} is no ${size} x ${size} PNG (header ${header})")
  endif()
endforeach()

# The AppStream record: named after its id, launching the menu entry, naming the
# programs and this version.
only_file(usr/share/metainfo "*.metainfo.xml" metainfo)
file(READ "${root}/usr/share/metainfo/${metainfo}" record)
if(NOT record MATCHES "<id>([^<]+)</id>")
  message(FATAL_ERROR "${metainfo} holds no id")
endif()
if(NOT metainfo STREQUAL "${CMAKE_MATCH_1}.metainfo.xml")
  message(FATAL_ERROR "${metainfo} is not named after the id it holds, ${CMAKE_MATCH_1}")
endif()
if(NOT record MATCHES "<launchable type=\"desktop-id\">([^<]+)</launchable>")
  message(FATAL_ERROR "${metainfo} launches no menu entry")
endif()
if(NOT CMAKE_MATCH_1 STREQUAL desktop_id)
  message(FATAL_ERROR "the record launches ${CMAKE_MATCH_1}, not the menu entry ${desktop_id}")
endif()
if(NOT record MATCHES "<release version=\"${VERSION}\"")
  message(FATAL_ERROR "the record has no release ${VERSION}")
endif()
string(REGEX MATCHALL "<binary>[^<]+</binary>" binaries "${record}")
if(NOT binaries)
  message(FATAL_ERROR "the record names no program")
endif()
foreach(binary IN LISTS binaries)
  string(REGEX REPLACE "</?binary>" "" binary "${binary}")
  expect_file(usr/bin/${binary})
endforeach()

# Every program has its manual page; the three programs are all there.
file(GLOB programs RELATIVE "${root}/usr/bin" "${root}/usr/bin/*")
list(SORT programs)
if(NOT programs STREQUAL "dunefold;dunefold-cli;dunefold-tag")
  message(FATAL_ERROR "usr/bin holds ${programs}, not dunefold, dunefold-cli and dunefold-tag")
endif()
foreach(program IN LISTS programs)
  expect_file(usr/share/man/man1/${program}.1.gz)
endforeach()
expect_file(usr/share/doc/dunefold/copyright)

# The changelog: this version, made by the package's maker, compressed for Debian.
expect_file(usr/share/doc/dunefold/changelog.gz)
run(gzip -dc "${root}/usr/share/doc/dunefold/changelog.gz")
if(NOT output MATCHES "^dunefold \\(${VERSION}\\) " OR NOT output MATCHES "\n -- ${maintainer}  ")
  message(FATAL_ERROR "the changelog is not of ${VERSION} by ${maintainer}:\n${output}")
endif()

file(REMOVE_RECURSE "${WORK_DIR}")
