/*
 * Maps a value's variant index to its kind, compares values bit for bit, and keeps a dictionary in
 * insertion order with fast lookup. The dictionary holds its data twice over: a vector of entries
 * that fixes the order, and a hash index from key to position in that vector. Each change to the
 * set of keys has to update both, or lookups land on the wrong entry.
 */
#include "engine/storage/nrbf/value.h"

#include <cstring>

namespace engine::nrbf {

namespace {
// Row i is the kind of payload alternative i, so index 7, int32_t, gives Int32, whose code is 8.
// The assertion below compares only the lengths: two swapped rows would still compile and mislabel
// values.
constexpr ValueKind kKinds[] = {ValueKind::Null,     ValueKind::Boolean, ValueKind::Byte,    ValueKind::Char,
                                ValueKind::Decimal,  ValueKind::Double,  ValueKind::Int16,   ValueKind::Int32,
                                ValueKind::Int64,    ValueKind::SByte,   ValueKind::Single,  ValueKind::TimeSpan,
                                ValueKind::DateTime, ValueKind::UInt16,  ValueKind::UInt32,  ValueKind::UInt64,
                                ValueKind::String};
static_assert(std::size(kKinds) == std::variant_size_v<Value::Payload>);
}  // namespace

ValueKind Value::Kind() const { return kKinds[payload_.index()]; }

// Floats are compared as bytes, so 0.0 and -0.0 differ. The index test comes first, which
// guarantees that the Get calls on the other value return a pointer.
bool Value::operator==(const Value& other) const {
  if (payload_.index() != other.payload_.index()) return false;
  if (const float* f = Get<float>()) return std::memcmp(f, other.Get<float>(), sizeof(float)) == 0;
  if (const double* d = Get<double>()) return std::memcmp(d, other.Get<double>(), sizeof(double)) == 0;
  return payload_ == other.payload_;
}

std::string_view KindName(ValueKind kind) {
  switch (kind) {
    case ValueKind::Boolean: return "Boolean";
    case ValueKind::Byte: return "Byte";
    case ValueKind::Char: return "Char";
    case ValueKind::Decimal: return "Decimal";
    case ValueKind::Double: return "Double";
    case ValueKind::Int16: return "Int16";
    case ValueKind::Int32: return "Int32";
    case ValueKind::Int64: return "Int64";
    case ValueKind::SByte: return "SByte";
    case ValueKind::Single: return "Single";
    case ValueKind::TimeSpan: return "TimeSpan";
    case ValueKind::DateTime: return "DateTime";
    case ValueKind::UInt16: return "UInt16";
    case ValueKind::UInt32: return "UInt32";
    case ValueKind::UInt64: return "UInt64";
    case ValueKind::Null: return "Null";
    case ValueKind::String: return "String";
  }
  return "?";
}

// The pointer aims into entries_, so an append that reallocates, or a removal, can leave it
// dangling.
const Value* Dictionary::Find(std::string_view key) const {
  auto it = index_.find(key);
  return it == index_.end() ? nullptr : &entries_[it->second].second;
}

void Dictionary::Set(std::string_view key, Value value) {
  auto it = index_.find(key);
  if (it != index_.end()) {
    entries_[it->second].second = std::move(value);
    return;
  }
  // The size before the append is the new entry's position: with three entries present, the key
  // maps to 3.
  index_.emplace(std::string(key), entries_.size());
  entries_.emplace_back(std::string(key), std::move(value));
}

bool Dictionary::Add(std::string key, Value value) {
  if (Contains(key)) return false;
  // The index copies the key here, before the next line moves it away.
  index_.emplace(key, entries_.size());
  entries_.emplace_back(std::move(key), std::move(value));
  return true;
}

bool Dictionary::Remove(std::string_view key) {
  auto it = index_.find(key);
  if (it == index_.end()) return false;
  // The position is copied out because erasing the iterator invalidates it.
  const size_t at = it->second;
  index_.erase(it);
  entries_.erase(entries_.begin() + static_cast<std::ptrdiff_t>(at));
  // Later entries moved down one place. With A, B, C at 0, 1, 2, removing B takes C from 2 to 1.
  // This visits the whole index, so a removal costs linear time.
  for (auto& [k, i] : index_)
    if (i > at) --i;
  return true;
}

}  // namespace engine::nrbf
