#pragma once

#include <QString>
#include <string>
#include <string_view>

namespace dunefold {

// The core's texts are bytes: UTF-8 as a rule, but a settings file carried over from
// an older system, or a file name, may hold bytes that are no UTF-8 (Latin-1 "Caf\xE9").
// Qt's own conversions turn those into U+FFFD for good, so a saved folder would come
// back pointing elsewhere. These two keep every byte: a byte that starts no valid UTF-8
// sequence is held as the lone surrogate U+DC80..U+DCFF (which no valid text contains)
// and becomes that byte again, also when the text around it was edited.
QString TextFromBytes(std::string_view bytes);
std::string BytesFromText(const QString& text);

}  // namespace dunefold
