# Turns a text file into a C++ source that defines it as a std::string_view constant, so
# that the longer programs of the job scripts can live in files of their own (where a
# linter reads them) and still be built into the program. Run as a script:
#   cmake -DINPUT=FILE -DOUTPUT=FILE.cpp -DNAME=kConstant -DHEADER=dir/header.h
#         -DNOTES=PREFIX [-DCRLF=ON] -P embed_text.cmake
# The file's opening notes, up to its first empty line, are left out, and so is every
# line that starts (after blanks) with PREFIX: notes and linter directives for the
# reader of the file, not part of the text. Line ends are LF, or CR LF with CRLF.
foreach(var INPUT OUTPUT NAME HEADER NOTES)
  if(NOT DEFINED ${var})
    message(FATAL_ERROR "embed_text.cmake: ${var} is not set")
  endif()
endforeach()

file(READ "${INPUT}" text)
# A checkout may have given the file CR LF line ends.
string(REPLACE "\r" "" text "${text}")
string(FIND "${text}" "\n\n" notesEnd)
if(notesEnd EQUAL -1)
  message(FATAL_ERROR "${INPUT}: no empty line ends the opening notes")
endif()
math(EXPR textStart "${notesEnd} + 2")
string(SUBSTRING "${text}" ${textStart} -1 text)
string(REGEX REPLACE "([][.*+?^$()|\\\\])" "\\\\\\1" notesPattern "${NOTES}")
string(REGEX REPLACE "\n[ \t]*${notesPattern}[^\n]*" "" text "\n${text}")
string(SUBSTRING "${text}" 1 -1 text)

# One C++ string literal a line, escaped.
string(REPLACE "\\" "\\\\" text "${text}")
string(REPLACE "\"" "\\\"" text "${text}")
if(CRLF)
  set(eol "\\r\\n")
else()
  set(eol "\\n")
endif()
string(REPLACE "\n" "${eol}\"\n    \"" text "${text}")

get_filename_component(source "${INPUT}" NAME)
file(WRITE "${OUTPUT}.new"
  "// Made by the build from ${source}; edit that file, not this one.\n"
  "#include \"${HEADER}\"\n\nnamespace dunefold {\n\n"
  "const std::string_view ${NAME} =\n    \"${text}\";\n\n}  // namespace dunefold\n")
# Written only when it changed, so that a rebuild compiles nothing it need not.
file(COPY_FILE "${OUTPUT}.new" "${OUTPUT}" ONLY_IF_DIFFERENT)
file(REMOVE "${OUTPUT}.new")
