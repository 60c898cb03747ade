# `cpack -G DEB` in the build folder makes a Debian package of everything that
# `cmake --install` puts in place, under /usr.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME dunefold)
set(CPACK_PACKAGE_VENDOR "the DUNEFOLD team")
set(CPACK_PACKAGE_CONTACT "the DUNEFOLD team <dunefold@example.org>")
set(CPACK_PACKAGE_HOMEPAGE_URL "https://dunefold.example.org/")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "batch front end for the LAME MP3 encoder")
set(CPACK_PACKAGE_DESCRIPTION
  "DUNEFOLD gathers audio files (WAV, MP3, MP2, Ogg Vorbis, AAC, MP4, MusePack, FLAC,
Monkey's Audio, WavPack, Shorten, OptimFROG, LA, LPAC) in a list and writes a job
script that pipes each one through its command-line decoder into LAME, with
gapless albums, ID3 tags and decoding to WAV. It comes as a Qt desktop program,
dunefold-cli for shells, and dunefold-tag, the tagging program its scripts call.")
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
include(CPack)
