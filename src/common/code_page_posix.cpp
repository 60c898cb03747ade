#include "common/code_page.h"

// The texts are the bytes of the names as they are: nothing to convert.

namespace dunefold {

std::optional<std::string> ToAnsiCodePage(std::string_view text) { return std::string(text); }

bool FitsOemCodePage(std::string_view) { return true; }

std::string FromAnsiCodePage(std::string_view bytes) { return std::string(bytes); }

}  // namespace dunefold
