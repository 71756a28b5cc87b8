#pragma once
// Reads a save file: a .NET binary-formatter stream of one
// System.Collections.Generic.Dictionary`2[System.String, System.Object] whose values
// are primitives, strings or null. Every byte is untrusted: the reader never
// recurses on the input's say, allocates only what the remaining bytes can fill,
// and reports the first problem with its byte offset. Anything else (other classes,
// nested objects, arrays as values, trailing bytes, a cut-off stream) rejects the
// whole file.
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include "engine/storage/nrbf/value.h"

namespace engine::nrbf {

struct ReadError {
  size_t offset = 0;
  std::string expected;  // what the reader expected to find at `offset`
  // "at byte 17: expected ..."
  std::string Message() const;
};

struct ReadResult {
  std::optional<Dictionary> dictionary;
  ReadError error;  // meaningful when there is no dictionary
  explicit operator bool() const { return dictionary.has_value(); }
};

ReadResult ReadDictionary(std::string_view bytes);

// Whether `text` is well-formed UTF-8 (no overlong forms, surrogates or values past
// U+10FFFF), the only text the format carries.
bool IsValidUtf8(std::string_view text);

// A type name with its mscorlib identities removed ("System.String, mscorlib,
// Version=4.0.0.0, Culture=neutral, PublicKeyToken=b77a5c561934e089" and
// "System.String, mscorlib" both become "System.String"); nullopt when the name
// names any other assembly or version.
std::optional<std::string> CanonicalTypeName(std::string_view name);

}  // namespace engine::nrbf
