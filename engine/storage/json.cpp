#include "engine/storage/json.h"

namespace engine {

std::optional<Json> ParseJson(std::string_view text) {
  // The library's lexer stops at a NUL byte and would accept whatever precedes it; JSON
  // text never holds a raw NUL, so such text is invalid as a whole.
  if (text.empty() || text.find('\0') != std::string_view::npos) return std::nullopt;
  try {
    Json value = Json::parse(text, nullptr, /*allow_exceptions=*/false);
    if (value.is_discarded()) return std::nullopt;
    return value;
  } catch (const Json::exception&) {
    // The non-throwing parse should not get here; the boundary holds either way.
    return std::nullopt;
  }
}

std::string ToJsonText(const Json& value) {
  return value.dump(-1, ' ', /*ensure_ascii=*/false, Json::error_handler_t::replace);
}

namespace detail {

void SetJsonError(std::string* error, std::string_view what, const std::exception& e) {
  if (error != nullptr) *error = std::string(what) + ": " + e.what();
}

}  // namespace detail

}  // namespace engine
