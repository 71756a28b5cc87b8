#pragma once
// Strict reading of JSON data files for the level loader: a parse that refuses what
// nlohmann would quietly accept (a repeated field, nesting deeper than kMaxDepth),
// and readers that check each value against what the field expects, naming it by its
// JSON pointer. The first failure is kept and everything after it reads as absent, so
// a reader can go through a whole file and ask at the end whether it failed.
#include <cstdint>
#include <initializer_list>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/math/color.h"
#include "engine/math/vector3.h"
#include "scene/level_data.h"

namespace haulhold::data {

using Json = nlohmann::ordered_json;

inline constexpr int kMaxDepth = 32;

struct Failure {
  std::string pointer;  // "" for the whole text
  std::string message;
};

// The text as JSON, or why not ("line 3, column 5: ...", or a repeated field's pointer).
std::optional<Json> Parse(std::string_view text, Failure& failure);

// `pointer` + "/" + `key`, escaped as JSON pointers are (~0, ~1); or + "/" + index.
std::string Child(const std::string& pointer, std::string_view key);
std::string Child(const std::string& pointer, size_t index);

// A short account of a value for messages: 3, "wood", an object, an array of 2 items.
std::string Describe(const Json& value);

// Keeps the first failure.
class Reader {
 public:
  bool Ok() const { return !failure_; }
  const std::optional<Failure>& Failed() const { return failure_; }
  void Fail(const std::string& pointer, std::string message);
  // "expected <what>, got <value>".
  void Expected(const std::string& pointer, std::string_view what, const Json& got);

 private:
  std::optional<Failure> failure_;
};

// The fields of one object. Constructing it checks that the value is an object and
// that every field is one of `known`; after a failure every field reads as absent.
class Fields {
 public:
  Fields(Reader& reader, const Json& value, std::string pointer, std::string_view what,
         std::initializer_list<std::string_view> known);

  Reader& reader() const { return reader_; }
  const std::string& Pointer() const { return pointer_; }
  std::string At(std::string_view key) const { return Child(pointer_, key); }
  // The field's value, or null when it is absent.
  const Json* Find(std::string_view key) const;
  // The same, failing with "missing; expected <what>" when it is absent.
  const Json* Need(std::string_view key, std::string_view what) const;

 private:
  Reader& reader_;
  const Json* object_ = nullptr;
  std::string pointer_;
};

// A number within [min, max]; `above` excludes min and `below` excludes max.
struct Range {
  double min = -3.4e38, max = 3.4e38;
  bool above = false, below = false;
  std::string_view text = "a number";
};
inline constexpr Range kAnyNumber{};
inline constexpr Range kPositive{0, 3.4e38, true, false, "a number above 0"};
inline constexpr Range kNonNegative{0, 3.4e38, false, false, "a number from 0"};

// Each reads one value at `pointer`; nullopt (after failing) when it does not fit.
std::optional<float> ReadFloat(Reader& r, const Json& v, const std::string& pointer, const Range& range);
std::optional<int64_t> ReadInteger(Reader& r, const Json& v, const std::string& pointer, int64_t min, int64_t max);
std::optional<uint64_t> ReadAmount(Reader& r, const Json& v, const std::string& pointer);
std::optional<bool> ReadBool(Reader& r, const Json& v, const std::string& pointer);
std::optional<std::string> ReadText(Reader& r, const Json& v, const std::string& pointer, std::string_view what);
std::optional<GroundPoint> ReadPoint(Reader& r, const Json& v, const std::string& pointer);
std::optional<engine::Vector3> ReadSize(Reader& r, const Json& v, const std::string& pointer);
// "#rrggbb", or with `alpha` also "#rrggbbaa".
std::optional<engine::Color> ReadColor(Reader& r, const Json& v, const std::string& pointer, bool alpha = false);
// The position of the value among `names`.
std::optional<int> ReadChoice(Reader& r, const Json& v, const std::string& pointer,
                              const std::vector<std::string_view>& names, std::string_view what);
// An array; `what` describes it for the message.
const Json* ReadArray(Reader& r, const Json& v, const std::string& pointer, std::string_view what);

// A field that may be absent: its default then, and on a failure too.
template <class T, class Read>
T Optional(const Fields& f, std::string_view key, T fallback, Read read) {
  const Json* v = f.Find(key);
  if (v == nullptr) return fallback;
  std::optional<T> value = read(f.reader(), *v, f.At(key));
  return value ? *value : fallback;
}

// A field that must be present.
template <class T, class Read>
T Required(const Fields& f, std::string_view key, std::string_view what, Read read) {
  const Json* v = f.Need(key, what);
  if (v == nullptr) return T{};
  std::optional<T> value = read(f.reader(), *v, f.At(key));
  return value ? *value : T{};
}

}  // namespace haulhold::data
