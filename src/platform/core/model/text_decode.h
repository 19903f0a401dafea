// Names in .mqo, .pmd and .vmd files are CP932 (Shift-JIS as Windows writes
// it). Raw bytes are what bone matching compares; UTF-8 is for display.
#pragma once

#include <string>
#include <string_view>

namespace pf {

// CP932 -> UTF-8. Bytes that do not decode (a name cut in the middle of a
// double-byte character, junk padding) become '?'. Trailing CR/LF is dropped.
std::string cp932ToUtf8(std::string_view raw);

}  // namespace pf
