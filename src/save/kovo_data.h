#pragma once
// A save file's contents in memory: string keys to values that keep their types.
#include <string>
#include <string_view>

#include "engine/core/format.h"
#include "engine/storage/nrbf/value.h"
#include "save/kovo_errors.h"

namespace Halvory::Kovo {

using KovoValue = engine::nrbf::Value;
using KovoData = engine::nrbf::Dictionary;

// Every file holds its accumulated commit time under this key, as a float.
inline constexpr std::string_view kCommitTimestampKey = "KovoCommitTimestamp";

// The value as a T, or an invalid-cast failure naming the key and both types.
template <class T>
T ValueAs(const KovoValue& value, std::string_view key) {
  if (const T* v = value.Get<T>()) return *v;
  throw InvalidCastException(engine::Format("Kovo - the value under '{0}' is {1}, not {2}", key,
                                            engine::nrbf::KindName(value.Kind()),
                                            engine::nrbf::KindName(engine::nrbf::KindOf<T>())));
}

}  // namespace Halvory::Kovo
