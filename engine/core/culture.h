#pragma once
// The user's number conventions. Text is invariant everywhere except where the game
// says otherwise: abbreviated amounts ("1.2k") use the user's decimal separator.
#include <string>

namespace engine::Culture {

// The decimal separator of the user's locale (from LC_ALL, LC_NUMERIC or LANG, read
// once without changing the process's own locale), or "." when that cannot be read.
const std::string& DecimalSeparator();
// Replaces it (tests, settings); an empty text goes back to the user's locale.
void SetDecimalSeparator(std::string separator);

}  // namespace engine::Culture
