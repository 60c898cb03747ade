# `cpack -G DEB` in the build folder makes a Debian package of everything that
# `cmake --install` puts in place, under /usr.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME dunefold)
set(CPACK_PACKAGE_VENDOR "the DUNEFOLD team")
set(CPACK_PACKAGE_HOMEPAGE_URL "${DUNEFOLD_HOMEPAGE}")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "batch front end for the LAME MP3 encoder")
# Debian shows the description as it is: lines of at most 80 characters.
set(CPACK_PACKAGE_DESCRIPTION
  "DUNEFOLD gathers audio files (WAV, MP3, MP2, Ogg Vorbis, AAC, MP4, MusePack,
FLAC, Monkey's Audio, WavPack, Shorten, OptimFROG, LA, LPAC) in a list and
writes a job script that pipes each one through its command-line decoder into
LAME, with gapless albums, ID3 tags and decoding to WAV. It comes as a Qt
desktop program, dunefold-cli for shells, and dunefold-tag, the tagging program
its scripts call.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
# dunefold_0.1.0_amd64.deb
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION sound)
# dpkg-shlibdeps (dpkg-dev) names the Qt, TagLib and C++ runtime packages that the
# programs link.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# The encoder and the decoders that the job scripts call: each is needed only by the
# jobs that use it, and the tool paths can name others.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "lame, flac, vorbis-tools, faad, musepack-tools, wavpack")

# A Debian package names the person who made it, with a mail address, as its
# maintainer and in its changelog. The project keeps no mail box of its own, so that is
# whoever runs cpack: DUNEFOLD_PACKAGE_MAINTAINER ("Name <address>") when given, else
# DEBFULLNAME and DEBEMAIL as Debian's own tools take them (see debian_maintainer.cmake).
set(DUNEFOLD_PACKAGE_MAINTAINER "" CACHE STRING
    "Maker of the Debian package, as \"Name <address>\" (default: DEBFULLNAME and DEBEMAIL)")
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "${DUNEFOLD_PACKAGE_MAINTAINER}")
set(CPACK_PROJECT_CONFIG_FILE ${PROJECT_SOURCE_DIR}/cmake/debian_maintainer.cmake)
# The changelog that every Debian package carries, written once the maintainer is known.
# Its date is the release's, in the form Debian's changelogs take ("Sun, 13 Dec 2026
# 12:00:00 +0000"); the day of the week by Zeller's rule.
string(REGEX MATCH "^([0-9]+)-([0-9]+)-([0-9]+)$" date_parts "${DUNEFOLD_RELEASE_DATE}")
set(year ${CMAKE_MATCH_1})
math(EXPR month "${CMAKE_MATCH_2}")  # without its leading zero
set(day ${CMAKE_MATCH_3})
set(zeller_year ${year})
set(zeller_month ${month})
if(month LESS 3)
  math(EXPR zeller_year "${year} - 1")
  math(EXPR zeller_month "${month} + 12")
endif()
math(EXPR weekday "(${day} + (13 * (${zeller_month} + 1)) / 5 + ${zeller_year} + ${zeller_year} / 4
                    - ${zeller_year} / 100 + ${zeller_year} / 400) % 7")  # 0 is Saturday
set(weekday_names Sat Sun Mon Tue Wed Thu Fri)
list(GET weekday_names ${weekday} weekday_name)
math(EXPR month_index "${month} - 1")
set(month_names Jan Feb Mar Apr May Jun Jul Aug Sep Oct Nov Dec)
list(GET month_names ${month_index} month_name)
set(DUNEFOLD_CHANGELOG_DATE "${weekday_name}, ${day} ${month_name} ${year} 12:00:00 +0000")
set(CPACK_DUNEFOLD_CHANGELOG_TEMPLATE ${PROJECT_SOURCE_DIR}/data/changelog.in)
set(CPACK_DUNEFOLD_CHANGELOG_DATE "${DUNEFOLD_CHANGELOG_DATE}")
set(CPACK_DUNEFOLD_VERSION "${PROJECT_VERSION}")
set(CPACK_DUNEFOLD_DOC_FOLDER "${CMAKE_INSTALL_DOCDIR}")
# The same script takes out of the programs what Debian's own stripping takes out too
# (the compiler's notes), which cpack's plain strip leaves.
set(CPACK_DUNEFOLD_STRIP "${CMAKE_STRIP}")
set(CPACK_DUNEFOLD_PROGRAM_FOLDER "${CMAKE_INSTALL_BINDIR}")
set(CPACK_PRE_BUILD_SCRIPTS ${PROJECT_SOURCE_DIR}/cmake/debian_pre_build.cmake)
include(CPack)
