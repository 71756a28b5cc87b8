#pragma once
// UTF-8 to code points. Bytes that do not form a character become U+FFFD, so any input
// gives something to draw.
#include <string_view>
#include <string>

namespace engine {

std::u32string DecodeUtf8(std::string_view text);

}  // namespace engine
