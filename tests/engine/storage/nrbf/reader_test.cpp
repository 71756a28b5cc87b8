/*
 * Feeds hand-assembled byte streams to ReadDictionary and checks both the values it loads and the
 * exact place and reason of what it refuses. Stream appends records in order; Opening supplies the
 * shared start, up to the pair array's header, and a case then adds its pairs, keys and values.
 * Two tables drive the main tests: accepted streams with the dictionary they must give, and
 * rejected ones whose builder returns the offset the error has to carry. The last test covers the
 * reduction of type names to a form without assembly identities.
 */
#include "engine/storage/nrbf/reader.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/storage/nrbf/writer.h"
#include "tests/engine/storage/nrbf/stream_builder.h"

namespace {

using engine::nrbf::DateTime;
using engine::nrbf::Decimal;
using engine::nrbf::Dictionary;
using engine::nrbf::TimeSpan;
using engine::nrbf::Value;
using engine::nrbf::ValueKind;
using hh_test::nrbf::Assembly;
using hh_test::nrbf::Stream;

// Header, dictionary 1 with comparer 2 and pair array 3 of `pairs` elements.
Stream Opening(int32_t pairs, Assembly a = Assembly::Full4) {
  // The caller has to append as many pairs as it announced and then End. The hash size is 3
  // whatever the count, so Opening(18) declares fewer buckets than pairs and the reader still
  // accepts it.
  Stream s;
  s.Header().Dictionary(1, pairs, 2, 3, 3, a).Comparer(2, a).PairArray(3, pairs, a);
  return s;
}

Dictionary Of(std::vector<std::pair<std::string, Value>> entries) {
  Dictionary d;
  for (auto& [k, v] : entries) d.Set(k, v);
  return d;
}

struct Accepted {
  const char* name;
  std::function<std::string()> bytes;
  Dictionary expected;
};

TEST(NrbfReader, LoadsWhatTheRuntimesWrite) {
  const Accepted cases[] = {
      {"names of mscorlib 2.0.0.0",
       [] {
         Stream s = Opening(1, Assembly::Full2);
         s.FirstPair(-4, Assembly::Full2).String(5, "CurrentLevel").Typed(ValueKind::Int32, int32_t{3});
         return s.End().b;
       },
       Of({{"CurrentLevel", Value(int32_t{3})}})},
      {"short assembly names",
       [] {
         Stream s = Opening(1, Assembly::Short);
         s.FirstPair(-4, Assembly::Short).String(5, "isVibroEnabled").Typed(ValueKind::Boolean, uint8_t{1});
         return s.End().b;
       },
       Of({{"isVibroEnabled", Value(true)}})},
      {"the comparer after the pairs, referred to before it is written",
       [] {
         // The order of records after the dictionary is free: the array with its pair comes first
         // and the comparer, id 2, last.
         Stream s;
         s.Header().Dictionary(1, 1, 2, 3, 3).PairArray(3, 1);
         s.FirstPair(-4).String(5, "GemsAmount").Typed(ValueKind::UInt64, uint64_t{7});
         return s.Comparer(2).End().b;
       },
       Of({{"GemsAmount", Value(uint64_t{7})}})},
      {"an empty dictionary: no pairs member, hash size 0",
       [] {
         Stream s;
         return s.Header().Dictionary(1, 0, 2, 0, 0).Comparer(2).End().b;
       },
       Dictionary()},
      {"a cleared dictionary: an empty pair array with buckets",
       [] { return Opening(0).End().b; },
       Dictionary()},
      {"every primitive type, a string and null",
       [] {
         // One FirstPair plus seventeen calls of pair make up the eighteen declared elements; a
         // case added here has to raise the count.
         Stream s = Opening(18);
         s.FirstPair(-4).String(5, "bool").Typed(ValueKind::Boolean, uint8_t{1});
         // Each call uses up two ids: the first writes pair -6 with key 7, the next pair -8 with
         // key 9. These pairs refer to -4, the first one, for their class description.
         int32_t id = 6;
         auto pair = [&](std::string_view key) -> Stream& {
           s.PairById(-id, -4).String(id + 1, key);
           id += 2;
           return s;
         };
         pair("byte").Typed(ValueKind::Byte, uint8_t{200});
         // Record 8 is a typed primitive and code 3 a Char, stored as UTF-8 with no length: x
         // takes one byte, U+00E9 two and U+20AC three, so the size has to come from the first
         // byte.
         pair("char").U8(8).U8(3).Raw("x");
         pair("char2").U8(8).U8(3).Raw("\xC3\xA9");
         pair("char3").U8(8).U8(3).Raw("\xE2\x82\xAC");
         pair("decimal").U8(8).U8(5).Lps("-12.50");
         pair("double").Typed(ValueKind::Double, 2.25);
         pair("short").Typed(ValueKind::Int16, int16_t{-3});
         pair("int").Typed(ValueKind::Int32, int32_t{-4});
         pair("long").Typed(ValueKind::Int64, int64_t{-5});
         pair("sbyte").Typed(ValueKind::SByte, int8_t{-6});
         pair("float").Typed(ValueKind::Single, 0.5f);
         pair("timespan").Typed(ValueKind::TimeSpan, int64_t{10000000});
         pair("datetime").Typed(ValueKind::DateTime, uint64_t{(1ull << 62) | 637134336000000000ull});
         pair("ushort").Typed(ValueKind::UInt16, uint16_t{65535});
         pair("uint").Typed(ValueKind::UInt32, uint32_t{4000000000u});
         pair("ulong").Typed(ValueKind::UInt64, uint64_t{18446744073709551615ull});
         // Id 100 lies clear of the ids pair hands out, the last of which is 39.
         pair("string").String(100, "ключ ✓");
         return s.End().b;
       },
       Of({{"bool", Value(true)},
           {"byte", Value(uint8_t{200})},
           {"char", Value(char32_t{'x'})},
           {"char2", Value(char32_t{0xE9})},
           {"char3", Value(char32_t{0x20AC})},
           {"decimal", Value(Decimal{"-12.50"})},
           {"double", Value(2.25)},
           {"short", Value(int16_t{-3})},
           {"int", Value(int32_t{-4})},
           {"long", Value(int64_t{-5})},
           {"sbyte", Value(int8_t{-6})},
           {"float", Value(0.5f)},
           {"timespan", Value(TimeSpan{10000000})},
           {"datetime", Value(DateTime{(1ull << 62) | 637134336000000000ull})},
           {"ushort", Value(uint16_t{65535})},
           {"uint", Value(uint32_t{4000000000u})},
           {"ulong", Value(uint64_t{18446744073709551615ull})},
           {"string", Value(std::string("ключ ✓"))}})},
  };
  for (const Accepted& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string bytes = c.bytes();
    engine::nrbf::ReadResult read = engine::nrbf::ReadDictionary(bytes);
    ASSERT_TRUE(read) << read.error.Message();
    EXPECT_EQ(*read.dictionary, c.expected);
  }
}

TEST(NrbfReader, SharedStringsAndNullsLoad) {
  Stream s = Opening(3);
  s.FirstPair(-4).String(5, "a").String(6, "shared");
  s.PairById(-7, -4).String(8, "b").Ref(6);
  // Id 20 is not defined yet; its string follows the pairs as a record of its own, so the value
  // can be settled only after the array has been read.
  s.PairById(-9, -4).String(10, "c").Ref(20);
  s.String(20, "later").End();
  engine::nrbf::ReadResult read = engine::nrbf::ReadDictionary(s.b);
  ASSERT_TRUE(read) << read.error.Message();
  EXPECT_EQ(*read.dictionary, Of({{"a", Value(std::string("shared"))},
                                  {"b", Value(std::string("shared"))},
                                  {"c", Value(std::string("later"))}}));

  Stream n = Opening(1);
  n.FirstPair(-4).String(5, "nothing").Null().End();
  read = engine::nrbf::ReadDictionary(n.b);
  ASSERT_TRUE(read) << read.error.Message();
  ASSERT_EQ(read.dictionary->Size(), 1u);
  EXPECT_TRUE(read.dictionary->Find("nothing")->IsNull());
}

// A malformed stream with where and why it must be refused. Builders that assign from Opening
// replace the stream they are given, while the others append to the empty one.
struct Rejected {
  const char* name;
  // Builds the stream and returns the offset the reader must report.
  std::function<size_t(Stream&)> build;
  // Matched anywhere in the message, so the rest of the wording can change without breaking the
  // case.
  const char* expected;  // a fragment of the error
};

TEST(NrbfReader, RejectsEverythingElseWithTheOffset) {
  const Rejected cases[] = {
      {"a nested object as a value",
       [](Stream& s) {
         s = Opening(1);
         s.FirstPair(-4).String(5, "k");
         size_t at = s.Mark();
         s.U8(4).I32(6).Lps("System.Version").I32(0).End();
         return at;
       },
       "member value"},
      {"a reference to another class as a value",
       [](Stream& s) {
         s = Opening(1);
         // The reference alone is acceptable, as it might lead to a later string. The error comes
         // when object 6 turns out to be a class, five bytes into its record, after the record
         // type and the id.
         s.FirstPair(-4).String(5, "k").Ref(6);
         size_t at = s.Mark();
         s.U8(4).I32(6).Lps("System.Version, mscorlib").I32(0).End();
         return at + 5;  // the class name
       },
       "not the class"},
      {"a reference to the comparer as a value",
       [](Stream& s) {
         s = Opening(1);
         s.FirstPair(-4).String(5, "k");
         size_t at = s.Mark();
         // Object 2 exists but is no string, so the error goes to the reference and not to the
         // comparer.
         s.Ref(2).End();
         return at;
       },
       "reference to a string"},
      {"an array as a value",
       [](Stream& s) {
         s = Opening(1);
         s.FirstPair(-4).String(5, "k");
         size_t at = s.Mark();
         s.U8(15).I32(6).I32(1).U8(8).I32(1).End();
         return at;
       },
       "an array of primitives"},
      {"a library of other classes",
       [](Stream& s) {
         s.Header();
         size_t at = s.Mark();
         s.U8(12).I32(2).Lps("Game, Version=1.0.0.0").End();
         return at;
       },
       "a library of other classes"},
      {"bytes after the message end",
       [](Stream& s) {
         s.Header().Dictionary(1, 0, 2, 0, 0).Comparer(2).End();
         size_t at = s.Mark();
         s.U8(0);
         return at;
       },
       "end of the data after the message end"},
      {"no message end",
       [](Stream& s) {
         s.Header().Dictionary(1, 0, 2, 0, 0).Comparer(2);
         return s.Mark();
       },
       "but the data ends"},
      {"hash size 0 with pairs, which the runtime would drop",
       [](Stream& s) {
         s.Header().Dictionary(1, 1, 2, 0, 3).Comparer(2).PairArray(3, 1);
         s.FirstPair(-4).String(5, "k").Typed(ValueKind::Int32, int32_t{1}).End();
         // Version, Comparer reference, then HashSize: find it from the end of the dictionary record.
         Stream d;
         // d repeats the opening records just to measure them. Its last five bytes are the pairs
         // reference, one of type and four of id, and the four before them are the hash size.
         d.Header().Dictionary(1, 1, 2, 0, 3);
         return d.Mark() - 5 - 4;
       },
       "positive hash size"},
      {"a hash size without pairs",
       [](Stream& s) {
         s.Header().Dictionary(1, 0, 2, 3, 0);
         // With no pairs member the hash size is the last field, so it starts four bytes from the
         // end.
         size_t at = s.Mark() - 4;
         s.Comparer(2).End();
         return at;
       },
       "hash size of 0"},
      {"a key twice",
       [](Stream& s) {
         s = Opening(2);
         s.FirstPair(-4).String(5, "k").Typed(ValueKind::Int32, int32_t{1});
         s.PairById(-6, -4);
         size_t at = s.Mark();
         s.String(7, "k").Typed(ValueKind::Int32, int32_t{2}).End();
         return at;
       },
       "not 'k' again"},
      {"an object id used twice",
       [](Stream& s) {
         s = Opening(1);
         s.FirstPair(-4);
         size_t at = s.Mark();
         // Id 2 already belongs to the comparer. The error points at the id, one byte past the
         // record type.
         s.String(2, "k").Typed(ValueKind::Int32, int32_t{1}).End();
         return at + 1;
       },
       "not used before"},
      {"a reference to nothing",
       [](Stream& s) {
         s = Opening(1);
         s.FirstPair(-4).String(5, "k");
         size_t at = s.Mark();
         // Forward references are legal, so id 99 cannot be judged missing until the records run
         // out; the error still points back at the reference.
         s.Ref(99).End();
         return at;
       },
       "not to id 99"},
      {"a string nobody refers to",
       [](Stream& s) {
         s.Header().Dictionary(1, 0, 2, 0, 0).Comparer(2);
         size_t at = s.Mark();
         s.String(9, "stray").End();
         return at;
       },
       "unreferenced object 9"},
      {"a null key",
       [](Stream& s) {
         s = Opening(1);
         s.FirstPair(-4);
         size_t at = s.Mark();
         s.Null().Typed(ValueKind::Int32, int32_t{1}).End();
         return at;
       },
       "a string as the key"},
      {"another mscorlib version",
       [](Stream& s) {
         s.Header();
         // Five bytes skip the record type and the object id. The stream can stop after the name,
         // since the reader refuses it there.
         size_t at = s.Mark() + 5;
         s.U8(4).I32(1).Lps("System.Collections.Generic.Dictionary`2[[System.String, mscorlib, Version=5.0.0.0, "
                            "Culture=neutral, PublicKeyToken=b77a5c561934e089],[System.Object, mscorlib]]");
         return at;
       },
       "not the class"},
      {"a Boolean other than 0 or 1",
       [](Stream& s) {
         s = Opening(1);
         s.FirstPair(-4).String(5, "k").U8(8).U8(1);
         size_t at = s.Mark();
         s.U8(2).End();
         return at;
       },
       "0 or 1"},
      {"a string length in a longer form than needed",
       [](Stream& s) {
         s = Opening(1);
         s.FirstPair(-4).U8(6).I32(5);
         size_t at = s.Mark();
         // Lengths carry seven bits a byte, low bits first, with the high bit set when more
         // follow. 81 00 therefore means 1, which the single byte 01 also says.
         s.U8(0x81).U8(0x00).Raw("k").Typed(ValueKind::Int32, int32_t{1}).End();
         return at;
       },
       "shortest form"},
      {"a string that is not UTF-8",
       [](Stream& s) {
         s = Opening(1);
         s.FirstPair(-4).U8(6).I32(5).U8(2);
         size_t at = s.Mark();
         // C0 80 spells NUL in two bytes, a form UTF-8 forbids. The length of 2 is correct, so the
         // error belongs to the text and its offset is the first byte of it.
         s.Raw("\xC0\x80").Typed(ValueKind::Int32, int32_t{1}).End();
         return at;
       },
       "valid UTF-8"},
      {"a string longer than the data",
       [](Stream& s) {
         s = Opening(1);
         s.FirstPair(-4).U8(6).I32(5);
         size_t at = s.Mark();
         // FF FF FF FF 07 decodes to 2147483647, the largest value of an int32, with a few bytes
         // behind it.
         s.U8(0xFF).U8(0xFF).U8(0xFF).U8(0xFF).U8(0x07).Raw("k").End();
         return at;
       },
       "only"},
      {"an array longer than the data could hold",
       [](Stream& s) {
         s.Header().Dictionary(1, 1, 2, 3, 3).Comparer(2).U8(7).I32(3).U8(0).I32(1);
         size_t at = s.Mark();
         // The error names the count's own field, so the count is measured against the data that
         // is left, not found out when the elements run short.
         s.I32(0x7FFFFFFF).U8(3).Lps(hh_test::nrbf::PairName()).End();
         return at;
       },
       "can hold"},
      {"a negative array length",
       [](Stream& s) {
         s.Header().Dictionary(1, 1, 2, 3, 3).Comparer(2).U8(7).I32(3).U8(0).I32(1);
         size_t at = s.Mark();
         s.I32(-1).U8(3).Lps(hh_test::nrbf::PairName()).End();
         return at;
       },
       "can hold"},
      {"a root that is not the dictionary",
       [](Stream& s) {
         // The header names object 2 as the root while the dictionary is object 1. Offset 1 is the
         // root id, right after the record type.
         s.Header(2).Dictionary(1, 0, 2, 0, 0).Comparer(2).End();
         return size_t{1};
       },
       "dictionary as the root"},
      {"another format version",
       [](Stream& s) {
         // The major version is 2 here. It sits at offset 9, after one byte of record type and two
         // four-byte ids.
         s.U8(0).I32(1).I32(-1).I32(2).I32(0);
         return size_t{9};
       },
       "format version 1.0"},
      {"a primitive type code that is no primitive",
       [](Stream& s) {
         s = Opening(1);
         s.FirstPair(-4).String(5, "k").U8(8);
         size_t at = s.Mark();
         // 18 is the format's String code; strings have a record of their own and are not accepted
         // as typed primitives.
         s.U8(18).Lps("text").End();
         return at;
       },
       "primitive type code"},
      {"a member the dictionary does not have",
       [](Stream& s) {
         // Version matches, then Keys stands where Comparer is due. Members are checked in order,
         // and the error lies at the first wrong name.
         s.Header().U8(4).I32(1).Lps(hh_test::nrbf::DictionaryName()).I32(3).Lps("Version");
         size_t at = s.Mark();
         s.Lps("Keys").Lps("HashSize");
         return at;
       },
       "the member 'Comparer'"},
      {"a DateTime past the year 9999",
       [](Stream& s) {
         s = Opening(1);
         s.FirstPair(-4).String(5, "k").U8(8).U8(13);
         size_t at = s.Mark();
         // One tick more than the last moment of 9999, with kind 0 in the top bits, so the limit
         // is tested right at its edge.
         s.Fixed(uint64_t{3155378976000000000ull}).End();
         return at;
       },
       "year 9999"},
      {"a pair outside its array",
       [](Stream& s) {
         s.Header();
         size_t at = s.Mark();
         // The pair itself is well formed; it is refused because it comes straight after the
         // header, with no array around it.
         s.FirstPair(-4).String(5, "k").Typed(ValueKind::Int32, int32_t{1}).End();
         return at;
       },
       "outside its array"},
      {"an empty file", [](Stream&) { return size_t{0}; }, "the stream header"},
  };
  for (const Rejected& c : cases) {
    SCOPED_TRACE(c.name);
    Stream s;
    const size_t offset = c.build(s);
    engine::nrbf::ReadResult read = engine::nrbf::ReadDictionary(s.b);
    ASSERT_FALSE(read);
    EXPECT_EQ(read.error.offset, offset) << read.error.Message();
    EXPECT_NE(read.error.Message().find(c.expected), std::string::npos) << read.error.Message();
  }
}

TEST(NrbfReader, CanonicalNamesAcceptOnlyMscorlib) {
  using engine::nrbf::CanonicalTypeName;
  // The canonical form drops the arguments' assembly identities, so names written under different
  // accepted mscorlib versions compare equal.
  EXPECT_EQ(CanonicalTypeName(hh_test::nrbf::DictionaryName(Assembly::Full2)),
            "System.Collections.Generic.Dictionary`2[[System.String],[System.Object]]");
  EXPECT_EQ(CanonicalTypeName("A`1[[System.String, mscorlib]]"), "A`1[[System.String]]");
  EXPECT_EQ(CanonicalTypeName("A`1[[System.String, Other]]"), std::nullopt);
  // An identity counts when it is the bare mscorlib or the complete one; a version without culture
  // and key token is neither.
  EXPECT_EQ(CanonicalTypeName("A`1[[System.String, mscorlib, Version=4.0.0.0]]"), std::nullopt);
  EXPECT_EQ(CanonicalTypeName("System.String, mscorlib, Version=4.0.0.0, Culture=neutral, "
                              "PublicKeyToken=b77a5c561934e089"),
            std::nullopt);  // an identity outside a bracketed argument
}

}  // namespace
