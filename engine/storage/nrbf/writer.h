#pragma once
// Writes a save file the way the .NET binary formatter writes a
// System.Collections.Generic.Dictionary`2[System.String, System.Object] built by
// adding its keys in order, so the runtime's own formatter loads it as that
// dictionary. Record by record:
//   stream header (root 1)
//   the dictionary: system class with members and types, id 1, members Version,
//     Comparer, HashSize and (when it has pairs) KeyValuePairs
//   the string comparer: system class with no members, id 2
//   the pairs: a single-dimensional array of KeyValuePair`2, id 3, whose first
//     element carries the pair's members and types and the rest refer to it by id;
//     each key a string record, each value a typed primitive, a string or null
//   message end
// Ids follow the formatter's own numbering (value-type pairs get negative ids).
#include <cstdint>
#include <string>

#include "engine/storage/nrbf/value.h"

namespace engine::nrbf {

std::string WriteDictionary(const Dictionary& dictionary);

// The formatter's bucket count for a dictionary that had `pairs` keys added one by
// one: 0 when empty, else the prime its growth has reached (3, 7, 17, 37, 89...).
int32_t FormatterBucketCount(size_t pairs);

}  // namespace engine::nrbf
