#pragma once
// How `haulhold save show` and `save set` print what a save file holds.
#include <string>
#include <string_view>

#include "engine/storage/nrbf/value.h"

namespace haulhold::app {

// Control characters (U+0000 to U+001F, U+007F to U+009F) as \uXXXX escapes, so that
// text read from a file cannot act on the terminal; the C0 ones only when `c0`.
std::string EscapeControls(std::string_view text, bool c0 = true);

// Every entry in the file's order as {"type": ..., "value": ...} under its key, as
// indented JSON. Linear in the number of entries.
std::string SaveFileJson(const engine::nrbf::Dictionary& data);

}  // namespace haulhold::app
