/*
 * Serializes a dictionary in one forward pass, appending records to a single string through a
 * small byte writer. The dictionary record comes first and refers by id to the comparer and the
 * pair array, which follow it. Each primitive value is preceded by its kind code, while strings
 * and nulls have records of their own. The bucket count is recomputed from the number of pairs by
 * replaying the growth of the table.
 */
#include "engine/storage/nrbf/writer.h"

#include <cstring>

#include "engine/storage/nrbf/records.h"

namespace engine::nrbf {

using detail::BinaryType;
using detail::Record;

namespace {

// Holds a reference to the caller's string, which must outlive it.
class Out {
 public:
  explicit Out(std::string& s) : s_(s) {}
  void U8(uint8_t v) { s_.push_back(static_cast<char>(v)); }
  void R(Record r) { U8(static_cast<uint8_t>(r)); }
  void T(BinaryType t) { U8(static_cast<uint8_t>(t)); }
  void K(ValueKind k) { U8(static_cast<uint8_t>(k)); }
  // Copies the value in the host's memory order, so on a little-endian machine the int32 1 becomes
  // 01 00 00 00.
  template <class V>
  void Fixed(V v) {
    char bytes[sizeof(V)];
    std::memcpy(bytes, &v, sizeof(V));
    s_.append(bytes, sizeof(V));
  }
  void I32(int32_t v) { Fixed(v); }
  // The prefix counts bytes, not characters, seven bits at a time from the low end, with the high
  // bit meaning more follow. A length of 300 is written as AC 02.
  void Text(std::string_view text) {
    uint32_t n = static_cast<uint32_t>(text.size());
    while (n >= 0x80) {
      U8(static_cast<uint8_t>(n | 0x80));
      n >>= 7;
    }
    U8(static_cast<uint8_t>(n));
    s_.append(text);
  }
  // A character goes out as bare UTF-8 with no length prefix. Three bytes is the longest form,
  // which covers values up to 0xFFFF: U+20AC becomes E2 82 AC.
  void Char(char32_t c) {
    if (c < 0x80) {
      U8(static_cast<uint8_t>(c));
    } else if (c < 0x800) {
      U8(static_cast<uint8_t>(0xC0 | (c >> 6)));
      U8(static_cast<uint8_t>(0x80 | (c & 0x3F)));
    } else {
      U8(static_cast<uint8_t>(0xE0 | (c >> 12)));
      U8(static_cast<uint8_t>(0x80 | ((c >> 6) & 0x3F)));
      U8(static_cast<uint8_t>(0x80 | (c & 0x3F)));
    }
  }

 private:
  std::string& s_;
};

// Writes only the payload; the caller has already written the kind. Null and string match no
// branch and write nothing here. bool and char32_t are arithmetic types too, so they must be
// tested before the general case, which would write a char32_t as four raw bytes.
void WritePrimitive(Out& o, const Value& v) {
  std::visit(
      [&](const auto& x) {
        using X = std::decay_t<decltype(x)>;
        if constexpr (std::is_same_v<X, bool>) {
          o.U8(x ? 1 : 0);
        } else if constexpr (std::is_same_v<X, char32_t>) {
          o.Char(x);
        } else if constexpr (std::is_same_v<X, Decimal>) {
          o.Text(x.text);
        } else if constexpr (std::is_same_v<X, TimeSpan>) {
          o.Fixed(x.ticks);
        } else if constexpr (std::is_same_v<X, DateTime>) {
          o.Fixed(x.bits);
        } else if constexpr (std::is_arithmetic_v<X>) {
          o.Fixed(x);
        }
      },
      v.payload());
}

// The formatter's prime table; past its end the next prime is searched for.
constexpr int32_t kPrimes[] = {3,      7,      11,     17,     23,     29,     37,     47,     59,     71,
                               89,     107,    131,    163,    197,    239,    293,    353,    431,    521,
                               631,    761,    919,    1103,   1327,   1597,   1931,   2333,   2801,   3371,
                               4049,   4861,   5839,   7013,   8419,   10103,  12143,  14591,  17519,  21023,
                               25229,  30293,  36353,  43627,  52361,  62851,  75431,  90523,  108631, 130363,
                               156437, 187751, 225307, 270371, 324449, 389357, 467237, 560689, 672827, 807403,
                               968897, 1162687, 1395263, 1674319, 2009191, 2411033, 2893249, 3471899, 4166287,
                               4999559, 5999471, 7199369};

// Trial division by odd numbers. GetPrime calls this only for odd candidates beyond its table, so
// small cases such as 1 do not arrive.
bool IsPrime(int64_t n) {
  if ((n & 1) == 0) return n == 2;
  for (int64_t d = 3; d * d <= n; d += 2)
    if (n % d == 0) return false;
  return true;
}

// Returns the first table entry not below min, so 6 gives 7 and 14 gives 17. Beyond the table it
// tries odd numbers upward, passing over primes that are one more than a multiple of 101. If none
// is found below INT32_MAX, min comes back unchanged.
int64_t GetPrime(int64_t min) {
  for (int32_t p : kPrimes)
    if (p >= min) return p;
  for (int64_t i = min | 1; i < INT32_MAX; i += 2)
    if (IsPrime(i) && (i - 1) % 101 != 0) return i;
  return min;
}

}  // namespace

// Growth happens only when the pairs exceed the size: 3 pairs stay at 3, 4 give 7, and 8 go
// through 7 to 17.
int32_t FormatterBucketCount(size_t pairs) {
  if (pairs == 0) return 0;
  int64_t size = GetPrime(0);
  // A full table grows to the first prime at least twice its count.
  while (static_cast<int64_t>(pairs) > size) size = GetPrime(2 * size);
  return static_cast<int32_t>(size);
}

std::string WriteDictionary(const Dictionary& dictionary) {
  std::string bytes;
  bytes.reserve(1024 + dictionary.Size() * 40);
  Out o(bytes);
  // Without pairs the fourth member is left out entirely. Its name, type, type detail, reference
  // and array all depend on this flag and must agree with the member count, or a reader loses its
  // place.
  const bool hasPairs = !dictionary.Empty();

  // Stream header: root object 1, no remoting headers, format 1.0.
  o.R(Record::SerializedStreamHeader);
  o.I32(1);
  o.I32(-1);
  o.I32(1);
  o.I32(0);

  // The dictionary.
  o.R(Record::SystemClassWithMembersAndTypes);
  o.I32(1);
  o.Text(detail::kDictionaryName);
  o.I32(hasPairs ? 4 : 3);
  for (int i = 0; i < (hasPairs ? 4 : 3); ++i) o.Text(detail::kDictionaryMembers[i]);
  // All the type codes come first, then the details in the same member order: a kind code for each
  // primitive, a class name for each system class.
  o.T(BinaryType::Primitive);
  o.T(BinaryType::SystemClass);
  o.T(BinaryType::Primitive);
  if (hasPairs) o.T(BinaryType::SystemClass);
  o.K(ValueKind::Int32);
  o.Text(detail::kComparerName);
  o.K(ValueKind::Int32);
  if (hasPairs) o.Text(detail::kPairArrayName);
  // Version: a dictionary built by n additions has seen n changes.
  o.I32(static_cast<int32_t>(dictionary.Size()));
  o.R(Record::MemberReference);
  o.I32(2);
  o.I32(FormatterBucketCount(dictionary.Size()));
  if (hasPairs) {
    o.R(Record::MemberReference);
    o.I32(3);
  }

  // The comparer.
  o.R(Record::SystemClassWithMembersAndTypes);
  o.I32(2);
  o.Text(detail::kComparerName);
  o.I32(0);

  if (hasPairs) {
    o.R(Record::BinaryArray);
    o.I32(3);
    o.U8(detail::kBinaryArraySingle);
    o.I32(1);  // rank
    o.I32(static_cast<int32_t>(dictionary.Size()));
    o.T(BinaryType::SystemClass);
    o.Text(detail::kPairName);
    // Pairs, keys and string values draw on one counter, and pairs negate theirs. The first pair
    // is -4 and its key 5; a string value takes 6, making the next pair -7, while any other value
    // leaves it at -6.
    int32_t nextId = 4;
    int32_t pairClassId = 0;
    for (const auto& [key, value] : dictionary.Entries()) {
      const int32_t pairId = -nextId++;
      // Pair ids are negative, so 0 can stand for no pair written yet. Later pairs name the first
      // one's id to reuse its member layout.
      if (pairClassId == 0) {
        pairClassId = pairId;
        o.R(Record::SystemClassWithMembersAndTypes);
        o.I32(pairId);
        o.Text(detail::kPairName);
        o.I32(2);
        o.Text(detail::kPairMembers[0]);
        o.Text(detail::kPairMembers[1]);
        o.T(BinaryType::String);
        o.T(BinaryType::Object);
      } else {
        o.R(Record::ClassWithId);
        o.I32(pairId);
        o.I32(pairClassId);
      }
      o.R(Record::BinaryObjectString);
      o.I32(nextId++);
      o.Text(key);
      if (value.IsNull()) {
        o.R(Record::ObjectNull);
      } else if (const std::string* s = value.Get<std::string>()) {
        // Each string value gets its own record and id, even when its text repeats an earlier one.
        o.R(Record::BinaryObjectString);
        o.I32(nextId++);
        o.Text(*s);
      } else {
        // The member is declared as Object, so the value must carry its own kind. On a
        // little-endian host, the Int32 5 is 08 08 05 00 00 00: record, kind, then value.
        o.R(Record::MemberPrimitiveTyped);
        o.K(value.Kind());
        WritePrimitive(o, value);
      }
    }
  }
  o.R(Record::MessageEnd);
  return bytes;
}

}  // namespace engine::nrbf
