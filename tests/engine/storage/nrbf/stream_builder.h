#pragma once
// Builds binary-format streams record by record for the reader's tests, so a case
// shows exactly which record it changes. Mark() gives the offset a fault is planted at.
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

#include "engine/storage/nrbf/value.h"

namespace hh_test::nrbf {

enum class Assembly { Full4, Full2, Short };

inline std::string Mscorlib(Assembly a) {
  switch (a) {
    case Assembly::Full4: return "mscorlib, Version=4.0.0.0, Culture=neutral, PublicKeyToken=b77a5c561934e089";
    case Assembly::Full2: return "mscorlib, Version=2.0.0.0, Culture=neutral, PublicKeyToken=b77a5c561934e089";
    case Assembly::Short: return "mscorlib";
  }
  return {};
}
inline std::string DictionaryName(Assembly a = Assembly::Full4) {
  return "System.Collections.Generic.Dictionary`2[[System.String, " + Mscorlib(a) + "],[System.Object, " +
         Mscorlib(a) + "]]";
}
inline std::string ComparerName(Assembly a = Assembly::Full4) {
  return "System.Collections.Generic.GenericEqualityComparer`1[[System.String, " + Mscorlib(a) + "]]";
}
inline std::string PairName(Assembly a = Assembly::Full4) {
  return "System.Collections.Generic.KeyValuePair`2[[System.String, " + Mscorlib(a) + "],[System.Object, " +
         Mscorlib(a) + "]]";
}

struct Stream {
  std::string b;

  size_t Mark() const { return b.size(); }
  Stream& U8(uint8_t v) {
    b.push_back(static_cast<char>(v));
    return *this;
  }
  template <class T>
  Stream& Fixed(T v) {
    char raw[sizeof(T)];
    std::memcpy(raw, &v, sizeof(T));
    b.append(raw, sizeof(T));
    return *this;
  }
  Stream& I32(int32_t v) { return Fixed(v); }
  Stream& Raw(std::string_view bytes) {
    b.append(bytes);
    return *this;
  }
  // LengthPrefixedString: 7-bit length, then UTF-8.
  Stream& Lps(std::string_view text) {
    uint32_t n = static_cast<uint32_t>(text.size());
    while (n >= 0x80) {
      U8(static_cast<uint8_t>(n | 0x80));
      n >>= 7;
    }
    return U8(static_cast<uint8_t>(n)).Raw(text);
  }

  // SerializationHeaderRecord: root id, header id -1, version 1.0.
  Stream& Header(int32_t root = 1) { return U8(0).I32(root).I32(-1).I32(1).I32(0); }
  // The dictionary's SystemClassWithMembersAndTypes with its members' values.
  Stream& Dictionary(int32_t id, int32_t version, int32_t comparerRef, int32_t hashSize, int32_t pairsRef,
                     Assembly a = Assembly::Full4) {
    const bool pairs = pairsRef != 0;
    U8(4).I32(id).Lps(DictionaryName(a)).I32(pairs ? 4 : 3);
    Lps("Version").Lps("Comparer").Lps("HashSize");
    if (pairs) Lps("KeyValuePairs");
    U8(0).U8(3).U8(0);
    if (pairs) U8(3);
    U8(8).Lps(ComparerName(a)).U8(8);
    if (pairs) Lps(PairName(a) + "[]");
    I32(version).Ref(comparerRef).I32(hashSize);
    if (pairs) Ref(pairsRef);
    return *this;
  }
  Stream& Comparer(int32_t id, Assembly a = Assembly::Full4) { return U8(4).I32(id).Lps(ComparerName(a)).I32(0); }
  // BinaryArray of the pairs: single, rank 1, element type SystemClass.
  Stream& PairArray(int32_t id, int32_t length, Assembly a = Assembly::Full4) {
    return U8(7).I32(id).U8(0).I32(1).I32(length).U8(3).Lps(PairName(a));
  }
  // The first pair carries the class's members (key: String, value: Object).
  Stream& FirstPair(int32_t id, Assembly a = Assembly::Full4) {
    return U8(4).I32(id).Lps(PairName(a)).I32(2).Lps("key").Lps("value").U8(1).U8(2);
  }
  Stream& PairById(int32_t id, int32_t metadataId) { return U8(1).I32(id).I32(metadataId); }
  Stream& String(int32_t id, std::string_view text) { return U8(6).I32(id).Lps(text); }
  Stream& Ref(int32_t id) { return U8(9).I32(id); }
  Stream& Null() { return U8(10); }
  // MemberPrimitiveTyped.
  template <class T>
  Stream& Typed(engine::nrbf::ValueKind kind, T v) {
    return U8(8).U8(static_cast<uint8_t>(kind)).Fixed(v);
  }
  Stream& End() { return U8(11); }
};

}  // namespace hh_test::nrbf
