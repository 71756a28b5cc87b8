#pragma once
// The values a save file's dictionary holds: every primitive type of the binary
// format, strings and null, each kept with its own kind so that it loads back as
// exactly what was stored.
#include <cstdint>
#include <string>
#include <string_view>
#include <type_traits>
#include <unordered_map>
#include <utility>
#include <variant>
#include <vector>

namespace engine::nrbf {

// The numbers are the format's primitive type codes; Null and String are the
// codes the format gives them too.
enum class ValueKind : uint8_t {
  Boolean = 1,
  Byte = 2,
  Char = 3,
  Decimal = 5,
  Double = 6,
  Int16 = 7,
  Int32 = 8,
  Int64 = 9,
  SByte = 10,
  Single = 11,
  TimeSpan = 12,
  DateTime = 13,
  UInt16 = 14,
  UInt32 = 15,
  UInt64 = 16,
  Null = 17,
  String = 18,
};

// Decimals travel as invariant text ("-12.50"); we keep the text as written.
struct Decimal {
  std::string text;
  bool operator==(const Decimal&) const = default;
};
// 100-nanosecond ticks.
struct TimeSpan {
  int64_t ticks = 0;
  bool operator==(const TimeSpan&) const = default;
};
// The 64 bits as stored: ticks in the low 62, the kind (unspecified, UTC, local) in the top 2.
struct DateTime {
  uint64_t bits = 0;
  uint64_t Ticks() const { return bits & 0x3FFFFFFFFFFFFFFFull; }
  int Kind() const { return static_cast<int>(bits >> 62); }
  bool operator==(const DateTime&) const = default;
};

class Value {
 public:
  // The order follows ValueKind; index 0 is null.
  using Payload = std::variant<std::monostate, bool, uint8_t, char32_t, Decimal, double, int16_t, int32_t, int64_t,
                               int8_t, float, TimeSpan, DateTime, uint16_t, uint32_t, uint64_t, std::string>;

  template <class T>
  static constexpr bool Holds = []<class... A>(std::variant<A...>*) {
    return !std::is_same_v<T, std::monostate> && (std::is_same_v<T, A> + ...) == 1;
  }(static_cast<Payload*>(nullptr));

  Value() = default;  // null
  template <class T>
    requires Holds<T>
  explicit Value(T v) : payload_(std::move(v)) {}

  ValueKind Kind() const;
  bool IsNull() const { return payload_.index() == 0; }

  // The value when it is of type T, else nullptr.
  template <class T>
    requires Holds<T>
  const T* Get() const {
    return std::get_if<T>(&payload_);
  }
  const Payload& payload() const { return payload_; }

  // Equal kinds and equal bits (so a stored NaN equals itself).
  bool operator==(const Value& other) const;

 private:
  Payload payload_;
};

// The kind a C++ type is stored as.
template <class T>
  requires Value::Holds<T>
constexpr ValueKind KindOf() {
  return Value(T{}).Kind();
}

// "Int32", "Boolean"...: the format's names for the kinds.
std::string_view KindName(ValueKind kind);

// The save file's dictionary: string keys to values, in insertion order (the order
// the file lists them in).
class Dictionary {
 public:
  using Entry = std::pair<std::string, Value>;

  const Value* Find(std::string_view key) const;
  bool Contains(std::string_view key) const { return Find(key) != nullptr; }
  // Replaces an existing key in place, or appends.
  void Set(std::string_view key, Value value);
  // Appends; false (and nothing changes) when the key is already there.
  bool Add(std::string key, Value value);
  bool Remove(std::string_view key);
  void Clear() {
    entries_.clear();
    index_.clear();
  }

  size_t Size() const { return entries_.size(); }
  bool Empty() const { return entries_.empty(); }
  const std::vector<Entry>& Entries() const { return entries_; }

  bool operator==(const Dictionary& other) const { return entries_ == other.entries_; }

 private:
  // Keys to their place in entries_, so that loading many keys stays linear.
  struct Hash {
    using is_transparent = void;
    size_t operator()(std::string_view s) const { return std::hash<std::string_view>()(s); }
  };
  std::vector<Entry> entries_;
  std::unordered_map<std::string, size_t, Hash, std::equal_to<>> index_;
};

}  // namespace engine::nrbf
