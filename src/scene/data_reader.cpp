/*
 * Turns JSON text into checked values, keeping one failure with the pointer to its place. Parse
 * drives a builder that grows the document from parser events and stops at the first repeated
 * field, excess depth or syntax error. Fields then checks an object's shape and looks its members
 * up, and the Read functions check single values. They share a Reader: once it holds a failure,
 * lookups give null and reads give nothing, so callers can carry on and ask at the end.
 */
#include "scene/data_reader.h"

#include <cmath>
#include <unordered_set>
#include <utility>

namespace haulhold::data {

namespace {

// Builds the document from nlohmann's SAX events, so that a repeated field (which the
// library's own builder lets the last one win) and deep nesting are errors, and a
// syntax error keeps the library's line and column.
class StrictBuilder {
 public:
  using number_integer_t = Json::number_integer_t;
  using number_unsigned_t = Json::number_unsigned_t;
  using number_float_t = Json::number_float_t;
  using string_t = Json::string_t;
  using binary_t = Json::binary_t;

  explicit StrictBuilder(Failure& failure) : failure_(failure) {}

  Json& Result() { return root_; }

  bool null() { return Put(nullptr) != nullptr; }
  bool boolean(bool v) { return Put(v) != nullptr; }
  bool number_integer(number_integer_t v) { return Put(v) != nullptr; }
  bool number_unsigned(number_unsigned_t v) { return Put(v) != nullptr; }
  bool number_float(number_float_t v, const string_t&) { return Put(v) != nullptr; }
  bool string(string_t& v) { return Put(std::move(v)) != nullptr; }
  bool binary(binary_t& v) { return Put(Json::binary(std::move(v))) != nullptr; }

  bool start_object(std::size_t) { return Open(Json::object()); }
  bool start_array(std::size_t) { return Open(Json::array()); }
  bool end_object() { return Close(); }
  bool end_array() { return Close(); }

  // Runs before the field's value arrives, so a repeat is refused without reading that value. The
  // set belongs to one open object, so sibling or nested objects may reuse a name.
  bool key(string_t& key) {
    Frame& top = stack_.back();
    if (!top.keys.insert(key).second) {
      // The repeated key is passed in because top.key still holds the previous field: in
      // {"a":1,"b":2,"a":3} it is "b" when the failure at "/a" is found.
      failure_ = {PointerHere(key), "this field appears twice in the object"};
      return false;
    }
    top.key = std::move(key);
    return true;
  }

  bool parse_error(std::size_t, const std::string&, const Json::exception& e) {
    std::string what = e.what();
    // "[json.exception.parse_error.101] parse error at line 1, column 2: ..." -> "line 1, column 2: ..."
    if (size_t at = what.find("] "); at != std::string::npos) what = what.substr(at + 2);
    if (what.starts_with("parse error at ")) what = what.substr(15);
    if (what.starts_with("parse error: ")) what = what.substr(13);
    failure_ = {"", "not valid JSON: " + what};
    return false;
  }

 private:
  // One open object or array. For an object, `key` is the field whose value is being read; arrays
  // leave both key members empty.
  struct Frame {
    Json* value = nullptr;
    std::unordered_set<std::string> keys;
    std::string key;
  };

  // Builds the path to the value about to be added, or to `lastKey` in the innermost object. With
  // two items already in the second inner array of [[1],[2,3, the next value is at "/1/2".
  std::string PointerHere(std::string_view lastKey = {}) const {
    std::string pointer;
    for (size_t i = 0; i < stack_.size(); ++i) {
      const Frame& f = stack_[i];
      bool last = i + 1 == stack_.size();
      if (f.value->is_object()) {
        if (!last || lastKey.empty())
          pointer = Child(pointer, f.key);
        else
          pointer = Child(pointer, lastKey);
      } else if (!last) {
        // An outer array already contains the child that is open, so that child's index is the
        // size less one.
        pointer = Child(pointer, f.value->size() - 1);
      } else {
        // The innermost array doesn't hold the new value yet, so its size is the index that value
        // would get.
        pointer = Child(pointer, f.value->size());
      }
    }
    return pointer;
  }

  // Adds a value where the document stands; its place, or null after a failure.
  template <class V>
  Json* Put(V&& v) {
    // No open container means this is the top-level value, which may be a plain number or string
    // as well as an object or array.
    if (stack_.empty()) {
      root_ = Json(std::forward<V>(v));
      return &root_;
    }
    Json& top = *stack_.back().value;
    if (top.is_array()) {
      top.push_back(Json(std::forward<V>(v)));
      return &top.back();
    }
    // Straight onto the object's vector: the key is known to be new, and the map's own
    // insert would search it again.
    auto& fields = *top.get_ptr<Json::object_t*>();
    // The key is copied, not moved, because PointerHere still needs it while this field's value is
    // open.
    fields.Container::emplace_back(stack_.back().key, Json(std::forward<V>(v)));
    return &fields.back().second;
  }

  bool Open(Json empty) {
    // Checked before Put, so that PointerHere gives the place the refused container would have
    // taken. With a limit of 32, the 32nd nested container opens and the 33rd fails.
    if (static_cast<int>(stack_.size()) >= kMaxDepth) {
      failure_ = {PointerHere(), "nested deeper than " + std::to_string(kMaxDepth) + " levels"};
      return false;
    }
    Json* at = Put(std::move(empty));
    stack_.push_back({at, {}, {}});
    return true;
  }

  bool Close() {
    stack_.pop_back();
    return true;
  }

  Failure& failure_;
  Json root_;
  // Children live inside their parents' vectors, which do not grow while a child is open.
  std::vector<Frame> stack_;
};

}  // namespace

std::optional<Json> Parse(std::string_view text, Failure& failure) {
  StrictBuilder builder(failure);
  // The parser is strict by default, so text left over after the first complete value is a syntax
  // error too.
  if (!Json::sax_parse(text.data(), text.data() + text.size(), &builder)) {
    // Keeps the message the builder stored, if there is one; this general text is for a refusal
    // that left none.
    if (failure.message.empty()) failure = {"", "not valid JSON"};
    return std::nullopt;
  }
  return std::move(builder.Result());
}

std::string Child(const std::string& pointer, std::string_view key) {
  std::string out = pointer + "/";
  // One pass over the original characters, so the ~ of an escape just written isn't escaped again:
  // "a/b~c" becomes "a~1b~0c".
  for (char c : key) {
    if (c == '~')
      out += "~0";
    else if (c == '/')
      out += "~1";
    else
      out += c;
  }
  return out;
}

std::string Child(const std::string& pointer, size_t index) { return pointer + "/" + std::to_string(index); }

std::string Describe(const Json& value) {
  switch (value.type()) {
    case Json::value_t::object:
      return value.empty() ? "an empty object" : "an object";
    case Json::value_t::array:
      if (value.empty()) return "an empty array";
      return "an array of " + std::to_string(value.size()) + (value.size() == 1 ? " item" : " items");
    case Json::value_t::string: {
      const std::string& s = value.get_ref<const std::string&>();
      constexpr size_t kShown = 40;
      // The replace handler matters here: dump's default throws on invalid UTF-8, and a failure
      // message must not fail itself.
      if (s.size() <= kShown) return value.dump(-1, ' ', false, Json::error_handler_t::replace);
      // The string is longer than 40 bytes, so s[40] exists. If a two-byte character fills bytes
      // 39 and 40, the cut moves back to 39 and drops it whole.
      size_t cut = kShown;
      while (cut > 0 && (static_cast<unsigned char>(s[cut]) & 0xC0) == 0x80) --cut;  // whole characters
      std::string shown = Json(s.substr(0, cut)).dump(-1, ' ', false, Json::error_handler_t::replace);
      // dump ends with a closing quote; the dots go just before it, inside the quotes.
      shown.insert(shown.size() - 1, "...");
      return shown;
    }
    case Json::value_t::binary:
      return "binary data";
    case Json::value_t::discarded:
      return "nothing";
    default:
      return value.dump();
  }
}

void Reader::Fail(const std::string& pointer, std::string message) {
  // Later failures are dropped, so the report names the first problem met and not what followed
  // from it.
  if (!failure_) failure_ = Failure{pointer, std::move(message)};
}

void Reader::Expected(const std::string& pointer, std::string_view what, const Json& got) {
  Fail(pointer, "expected " + std::string(what) + ", got " + Describe(got));
}

Fields::Fields(Reader& reader, const Json& value, std::string pointer, std::string_view what,
               std::initializer_list<std::string_view> known)
    : reader_(reader), pointer_(std::move(pointer)) {
  if (!reader_.Ok()) return;
  if (!value.is_object()) {
    reader_.Expected(pointer_, what, value);
    return;
  }
  // Unknown fields are looked for before any value is read, so a misspelt optional field is an
  // error and doesn't quietly become its default.
  for (const auto& [key, field] : value.items()) {
    bool isKnown = false;
    for (std::string_view k : known) isKnown = isKnown || k == key;
    if (isKnown) continue;
    std::string list;
    for (std::string_view k : known) list += (list.empty() ? "" : ", ") + std::string(k);
    reader_.Fail(At(key), "unknown field; the fields here are " + list);
    return;
  }
  // Set last, once the checks have passed; a null object_ is what makes Find and Need return
  // nothing after a failure here.
  object_ = &value;
}

const Json* Fields::Find(std::string_view key) const {
  // The reader is shared, so a failure in one object also makes fields of the others read as
  // absent.
  if (object_ == nullptr || !reader_.Ok()) return nullptr;
  auto it = object_->find(key);
  return it == object_->end() ? nullptr : &*it;
}

const Json* Fields::Need(std::string_view key, std::string_view what) const {
  // Tested before Find, whose null could otherwise mean either an earlier failure or a field that
  // is really missing.
  if (object_ == nullptr || !reader_.Ok()) return nullptr;
  const Json* v = Find(key);
  if (v == nullptr) reader_.Fail(At(key), "missing; expected " + std::string(what));
  return v;
}

std::optional<float> ReadFloat(Reader& r, const Json& v, const std::string& pointer, const Range& range) {
  if (!r.Ok()) return std::nullopt;
  if (v.is_number()) {
    // The range holds for the float the game gets, not only for the text's double.
    float f = static_cast<float>(v.get<double>());
    double d = f;
    // With kPositive, 1e-60 is above 0 as a double but becomes 0 as a float, so it is refused.
    bool fits = std::isfinite(f) && (range.above ? d > range.min : d >= range.min) &&
                (range.below ? d < range.max : d <= range.max);
    if (fits) return f;
  }
  r.Expected(pointer, range.text, v);
  return std::nullopt;
}

std::optional<int64_t> ReadInteger(Reader& r, const Json& v, const std::string& pointer, int64_t min, int64_t max) {
  if (!r.Ok()) return std::nullopt;
  // The parser stores whole numbers from 0 up as unsigned and negative ones as signed, hence two
  // branches. A number written as 3.0 is a float and is refused.
  if (v.is_number_unsigned()) {
    uint64_t u = v.get<uint64_t>();
    // Compared as unsigned before the conversion, so a value too big for int64_t is refused and
    // can't wrap to a negative. This needs `max` to be 0 or more.
    if (u <= static_cast<uint64_t>(max) && static_cast<int64_t>(u) >= min) return static_cast<int64_t>(u);
  } else if (v.is_number_integer()) {
    int64_t i = v.get<int64_t>();
    if (i >= min && i <= max) return i;
  }
  r.Expected(pointer, "a whole number from " + std::to_string(min) + " to " + std::to_string(max), v);
  return std::nullopt;
}

std::optional<uint64_t> ReadAmount(Reader& r, const Json& v, const std::string& pointer) {
  if (!r.Ok()) return std::nullopt;
  if (v.is_number_unsigned()) return v.get<uint64_t>();
  // Covers a Json value made from a signed integer in code; parsed non-negative numbers take the
  // branch above.
  if (v.is_number_integer() && v.get<int64_t>() >= 0) return static_cast<uint64_t>(v.get<int64_t>());
  r.Expected(pointer, "a non-negative integer", v);
  return std::nullopt;
}

std::optional<bool> ReadBool(Reader& r, const Json& v, const std::string& pointer) {
  if (!r.Ok()) return std::nullopt;
  if (v.is_boolean()) return v.get<bool>();
  r.Expected(pointer, "true or false", v);
  return std::nullopt;
}

std::optional<std::string> ReadText(Reader& r, const Json& v, const std::string& pointer, std::string_view what) {
  if (!r.Ok()) return std::nullopt;
  // An empty string is refused like a wrong type, with `what` as the expected text.
  if (v.is_string() && !v.get_ref<const std::string&>().empty()) return v.get<std::string>();
  r.Expected(pointer, what, v);
  return std::nullopt;
}

std::optional<GroundPoint> ReadPoint(Reader& r, const Json& v, const std::string& pointer) {
  if (!r.Ok()) return std::nullopt;
  if (!v.is_array() || v.size() != 2) {
    r.Expected(pointer, "a position [x, z]", v);
    return std::nullopt;
  }
  auto x = ReadFloat(r, v[0], Child(pointer, 0), kAnyNumber);
  // Safe to call after x failed: ReadFloat then returns at once, and the failure at index 0 stays
  // the one reported.
  auto z = ReadFloat(r, v[1], Child(pointer, 1), kAnyNumber);
  if (!x || !z) return std::nullopt;
  return GroundPoint{*x, *z};
}

std::optional<engine::Vector3> ReadSize(Reader& r, const Json& v, const std::string& pointer) {
  if (!r.Ok()) return std::nullopt;
  if (!v.is_array() || v.size() != 3) {
    r.Expected(pointer, "a size [width, height, depth]", v);
    return std::nullopt;
  }
  float s[3] = {};
  for (size_t i = 0; i < 3; ++i) {
    auto d = ReadFloat(r, v[i], Child(pointer, i), kPositive);
    if (!d) return std::nullopt;
    s[i] = *d;
  }
  return engine::Vector3{s[0], s[1], s[2]};
}

// The match is exact, including case, and the result is an index, so reordering `names` changes
// what callers get.
std::optional<int> ReadChoice(Reader& r, const Json& v, const std::string& pointer,
                              const std::vector<std::string_view>& names, std::string_view what) {
  if (!r.Ok()) return std::nullopt;
  if (v.is_string()) {
    const std::string& s = v.get_ref<const std::string&>();
    for (size_t i = 0; i < names.size(); ++i)
      if (names[i] == s) return static_cast<int>(i);
  }
  r.Expected(pointer, what, v);
  return std::nullopt;
}

std::optional<engine::Color> ReadColor(Reader& r, const Json& v, const std::string& pointer, bool alpha) {
  if (!r.Ok()) return std::nullopt;
  auto hex = [](char c) -> int {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
  };
  if (v.is_string()) {
    const std::string& s = v.get_ref<const std::string&>();
    int bytes[4] = {0, 0, 0, 255};
    // Nine characters mean four channels only when alpha is allowed. Otherwise three are expected,
    // and the length test below refuses the string.
    const size_t channels = s.size() == 9 && alpha ? 4 : 3;
    bool ok = s.size() == 1 + 2 * channels && s[0] == '#';
    for (size_t i = 0; ok && i < channels; ++i) {
      // Channel i takes the two digits from position 1 + 2i. In "#ff8000" channel 1 reads "80", 8
      // * 16 + 0 = 128; alpha keeps its preset 255.
      int high = hex(s[1 + 2 * i]), low = hex(s[2 + 2 * i]);
      ok = high >= 0 && low >= 0;
      bytes[i] = high * 16 + low;
    }
    if (ok)
      return engine::Color::FromBytes(static_cast<uint8_t>(bytes[0]), static_cast<uint8_t>(bytes[1]),
                                      static_cast<uint8_t>(bytes[2]), static_cast<uint8_t>(bytes[3]));
  }
  r.Expected(pointer, alpha ? "a colour \"#rrggbb\" or \"#rrggbbaa\"" : "a colour \"#rrggbb\"", v);
  return std::nullopt;
}

const Json* ReadArray(Reader& r, const Json& v, const std::string& pointer, std::string_view what) {
  if (!r.Ok()) return nullptr;
  // Points into the caller's document, so it is valid only while that value lives; the items are
  // still unchecked.
  if (v.is_array()) return &v;
  r.Expected(pointer, what, v);
  return nullptr;
}

}  // namespace haulhold::data
