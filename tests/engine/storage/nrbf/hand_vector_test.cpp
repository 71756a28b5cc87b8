// A save file written out byte by byte from the format's record definitions, as the
// .NET formatter writes a Dictionary<string, object> holding the game's four value
// types (mscorlib 4.0.0.0). The reader must load it and the writer must produce it.
#include <gtest/gtest.h>

#include <initializer_list>
#include <string>
#include <string_view>

#include "engine/storage/nrbf/reader.h"
#include "engine/storage/nrbf/writer.h"

namespace {

using engine::nrbf::Dictionary;
using engine::nrbf::Value;

constexpr std::string_view kCorlib = "mscorlib, Version=4.0.0.0, Culture=neutral, PublicKeyToken=b77a5c561934e089";

std::string HandWrittenFile() {
  const std::string corlib(kCorlib);
  const std::string dictionary =
      "System.Collections.Generic.Dictionary`2[[System.String, " + corlib + "],[System.Object, " + corlib + "]]";
  const std::string comparer = "System.Collections.Generic.GenericEqualityComparer`1[[System.String, " + corlib + "]]";
  const std::string pair =
      "System.Collections.Generic.KeyValuePair`2[[System.String, " + corlib + "],[System.Object, " + corlib + "]]";
  EXPECT_EQ(dictionary.size(), 226u);  // length prefix E2 01
  EXPECT_EQ(comparer.size(), 146u);    // 92 01
  EXPECT_EQ(pair.size(), 228u);        // E4 01; with "[]" 230, E6 01

  std::string v;
  auto bytes = [&](std::initializer_list<int> list) {
    for (int b : list) v.push_back(static_cast<char>(b));
  };
  auto text = [&](std::string_view s) { v.append(s); };

  // SerializationHeaderRecord: RecordTypeEnum 0, RootId 1, HeaderId -1, MajorVersion 1, MinorVersion 0.
  bytes({0x00, 0x01, 0x00, 0x00, 0x00, 0xFF, 0xFF, 0xFF, 0xFF, 0x01, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00});

  // SystemClassWithMembersAndTypes, ObjectId 1: the dictionary.
  bytes({0x04, 0x01, 0x00, 0x00, 0x00});
  bytes({0xE2, 0x01}), text(dictionary);  // ClassInfo.Name
  bytes({0x04, 0x00, 0x00, 0x00});        // MemberCount 4
  bytes({0x07}), text("Version");
  bytes({0x08}), text("Comparer");
  bytes({0x08}), text("HashSize");
  bytes({0x0D}), text("KeyValuePairs");
  // MemberTypeInfo: BinaryTypeEnums Primitive, SystemClass, Primitive, SystemClass;
  // AdditionalInfos Int32, the comparer's class, Int32, the pair array's class.
  bytes({0x00, 0x03, 0x00, 0x03});
  bytes({0x08});
  bytes({0x92, 0x01}), text(comparer);
  bytes({0x08});
  bytes({0xE6, 0x01}), text(pair + "[]");
  // Member values: Version 4, Comparer -> MemberReference 2, HashSize 7, KeyValuePairs -> MemberReference 3.
  bytes({0x04, 0x00, 0x00, 0x00});
  bytes({0x09, 0x02, 0x00, 0x00, 0x00});
  bytes({0x07, 0x00, 0x00, 0x00});
  bytes({0x09, 0x03, 0x00, 0x00, 0x00});

  // SystemClassWithMembersAndTypes, ObjectId 2: the string comparer, no members.
  bytes({0x04, 0x02, 0x00, 0x00, 0x00});
  bytes({0x92, 0x01}), text(comparer);
  bytes({0x00, 0x00, 0x00, 0x00});

  // BinaryArray, ObjectId 3: BinaryArrayTypeEnum Single, Rank 1, Lengths [4], TypeEnum SystemClass, the pair class.
  bytes({0x07, 0x03, 0x00, 0x00, 0x00, 0x00, 0x01, 0x00, 0x00, 0x00, 0x04, 0x00, 0x00, 0x00, 0x03});
  bytes({0xE4, 0x01}), text(pair);

  // Element 0: SystemClassWithMembersAndTypes, ObjectId -4 (a value type), members key (String), value (Object).
  bytes({0x04, 0xFC, 0xFF, 0xFF, 0xFF});
  bytes({0xE4, 0x01}), text(pair);
  bytes({0x02, 0x00, 0x00, 0x00});
  bytes({0x03}), text("key");
  bytes({0x05}), text("value");
  bytes({0x01, 0x02});
  //   key: BinaryObjectString, ObjectId 5; value: MemberPrimitiveTyped Int32 12.
  bytes({0x06, 0x05, 0x00, 0x00, 0x00, 0x0C}), text("CurrentLevel");
  bytes({0x08, 0x08, 0x0C, 0x00, 0x00, 0x00});

  // Element 1: ClassWithId, ObjectId -6, MetadataId -4.
  bytes({0x01, 0xFA, 0xFF, 0xFF, 0xFF, 0xFC, 0xFF, 0xFF, 0xFF});
  //   key: BinaryObjectString 7; value: MemberPrimitiveTyped UInt64 1234567890123 (0x0000011F71FB04CB).
  bytes({0x06, 0x07, 0x00, 0x00, 0x00, 0x0A}), text("GoldAmount");
  bytes({0x08, 0x10, 0xCB, 0x04, 0xFB, 0x71, 0x1F, 0x01, 0x00, 0x00});

  // Element 2: ClassWithId -8 of -4; key "isSoundEnabled" (9); value Boolean false.
  bytes({0x01, 0xF8, 0xFF, 0xFF, 0xFF, 0xFC, 0xFF, 0xFF, 0xFF});
  bytes({0x06, 0x09, 0x00, 0x00, 0x00, 0x0E}), text("isSoundEnabled");
  bytes({0x08, 0x01, 0x00});

  // Element 3: ClassWithId -10 of -4; key "KovoCommitTimestamp" (11); value Single 3.5 (0x40600000).
  bytes({0x01, 0xF6, 0xFF, 0xFF, 0xFF, 0xFC, 0xFF, 0xFF, 0xFF});
  bytes({0x06, 0x0B, 0x00, 0x00, 0x00, 0x13}), text("KovoCommitTimestamp");
  bytes({0x08, 0x0B, 0x00, 0x00, 0x60, 0x40});

  // MessageEnd.
  bytes({0x0B});
  return v;
}

Dictionary GameValues() {
  Dictionary d;
  d.Set("CurrentLevel", Value(int32_t{12}));
  d.Set("GoldAmount", Value(uint64_t{1234567890123}));
  d.Set("isSoundEnabled", Value(false));
  d.Set("KovoCommitTimestamp", Value(3.5f));
  return d;
}

TEST(NrbfHandWritten, LoadsToTheFourTypedValues) {
  const std::string file = HandWrittenFile();
  engine::nrbf::ReadResult read = engine::nrbf::ReadDictionary(file);
  ASSERT_TRUE(read) << read.error.Message();
  EXPECT_EQ(*read.dictionary, GameValues());
  // Each value keeps its own type.
  EXPECT_NE(read.dictionary->Find("CurrentLevel")->Get<int32_t>(), nullptr);
  EXPECT_NE(read.dictionary->Find("GoldAmount")->Get<uint64_t>(), nullptr);
  EXPECT_NE(read.dictionary->Find("isSoundEnabled")->Get<bool>(), nullptr);
  EXPECT_NE(read.dictionary->Find("KovoCommitTimestamp")->Get<float>(), nullptr);
}

// The format leaves open the object ids, the dictionary's Version, its HashSize, the
// spelling of the mscorlib identity, the order of the records after the dictionary
// and whether members are declared by their classes or as Object. The writer makes
// the runtime's choices for each (ids 1, 2, 3 then -4, 5, -6...; Version = number of
// additions; HashSize = the bucket count after them; full 4.0.0.0 names; comparer
// before the array; declared classes), so its output matches byte for byte.
TEST(NrbfHandWritten, WriterProducesTheSameBytes) {
  const std::string file = HandWrittenFile();
  const std::string written = engine::nrbf::WriteDictionary(GameValues());
  ASSERT_EQ(written.size(), file.size());
  for (size_t i = 0; i < file.size(); ++i) ASSERT_EQ(written[i], file[i]) << "first difference at byte " << i;
}

TEST(NrbfHandWritten, BucketCountFollowsTheDictionaryGrowth) {
  const std::pair<size_t, int32_t> cases[] = {{0, 0},  {1, 3},  {3, 3},  {4, 7},   {7, 7},
                                              {8, 17}, {18, 37}, {40, 89}, {90, 197}, {200, 431}};
  for (auto [pairs, buckets] : cases) EXPECT_EQ(engine::nrbf::FormatterBucketCount(pairs), buckets) << pairs;
}

}  // namespace
