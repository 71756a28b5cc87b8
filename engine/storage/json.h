#pragma once
// JSON for records and settings. Parsing never throws: empty or invalid text is no
// record. Plain structs take part through nlohmann's to_json/from_json found by ADL.
#include <exception>
#include <optional>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

namespace engine {

using Json = nlohmann::json;

// nullopt for empty, invalid or incomplete text.
std::optional<Json> ParseJson(std::string_view text);
// Compact text. Strings that are not valid UTF-8 get U+FFFD in place of the bad bytes
// instead of failing, so writing a record never throws.
std::string ToJsonText(const Json& value);

namespace detail {
void SetJsonError(std::string* error, std::string_view what, const std::exception& e);
}

// The record in `text`, or nullopt (with the reason in `error`) when the text is no
// JSON or does not fit T: a missing field, a wrong type, a number out of range.
template <class T>
std::optional<T> FromJsonText(std::string_view text, std::string* error = nullptr) {
  std::optional<Json> json = ParseJson(text);
  if (!json) {
    if (error != nullptr) *error = text.empty() ? "empty text" : "not valid JSON";
    return std::nullopt;
  }
  try {
    return json->template get<T>();
  } catch (const std::exception& e) {
    detail::SetJsonError(error, "does not fit the record", e);
    return std::nullopt;
  }
}

// The record as JSON text; "" (with the reason in `error`) if its to_json throws.
template <class T>
std::string ToJsonText(const T& value, std::string* error = nullptr) {
  try {
    return ToJsonText(Json(value));
  } catch (const std::exception& e) {
    detail::SetJsonError(error, "cannot be written", e);
    return {};
  }
}

}  // namespace engine
