#pragma once
// The binary format's record and type codes, and the type names of the one object
// graph we read and write: a Dictionary<String, Object> with its comparer and its
// array of key/value pairs.
#include <cstdint>
#include <string_view>

namespace engine::nrbf::detail {

enum class Record : uint8_t {
  SerializedStreamHeader = 0,
  ClassWithId = 1,
  SystemClassWithMembers = 2,
  ClassWithMembers = 3,
  SystemClassWithMembersAndTypes = 4,
  ClassWithMembersAndTypes = 5,
  BinaryObjectString = 6,
  BinaryArray = 7,
  MemberPrimitiveTyped = 8,
  MemberReference = 9,
  ObjectNull = 10,
  MessageEnd = 11,
  BinaryLibrary = 12,
  ObjectNullMultiple256 = 13,
  ObjectNullMultiple = 14,
  ArraySinglePrimitive = 15,
  ArraySingleObject = 16,
  ArraySingleString = 17,
};

enum class BinaryType : uint8_t {
  Primitive = 0,
  String = 1,
  Object = 2,
  SystemClass = 3,
  Class = 4,
  ObjectArray = 5,
  StringArray = 6,
  PrimitiveArray = 7,
};

inline constexpr uint8_t kBinaryArraySingle = 0;

// Names as the runtime writes them, with the full mscorlib 4.0.0.0 identity.
#define HH_NRBF_MSCORLIB "mscorlib, Version=4.0.0.0, Culture=neutral, PublicKeyToken=b77a5c561934e089"
inline constexpr std::string_view kDictionaryName =
    "System.Collections.Generic.Dictionary`2[[System.String, " HH_NRBF_MSCORLIB "],[System.Object, " HH_NRBF_MSCORLIB
    "]]";
inline constexpr std::string_view kComparerName =
    "System.Collections.Generic.GenericEqualityComparer`1[[System.String, " HH_NRBF_MSCORLIB "]]";
inline constexpr std::string_view kPairName =
    "System.Collections.Generic.KeyValuePair`2[[System.String, " HH_NRBF_MSCORLIB "],[System.Object, " HH_NRBF_MSCORLIB
    "]]";
inline constexpr std::string_view kPairArrayName =
    "System.Collections.Generic.KeyValuePair`2[[System.String, " HH_NRBF_MSCORLIB "],[System.Object, " HH_NRBF_MSCORLIB
    "]][]";
#undef HH_NRBF_MSCORLIB

// The same names with the assembly identities taken out (see CanonicalTypeName).
inline constexpr std::string_view kDictionaryCanonical =
    "System.Collections.Generic.Dictionary`2[[System.String],[System.Object]]";
inline constexpr std::string_view kComparerCanonical =
    "System.Collections.Generic.GenericEqualityComparer`1[[System.String]]";
inline constexpr std::string_view kPairCanonical =
    "System.Collections.Generic.KeyValuePair`2[[System.String],[System.Object]]";

inline constexpr std::string_view kDictionaryMembers[] = {"Version", "Comparer", "HashSize", "KeyValuePairs"};
inline constexpr std::string_view kPairMembers[] = {"key", "value"};

}  // namespace engine::nrbf::detail
