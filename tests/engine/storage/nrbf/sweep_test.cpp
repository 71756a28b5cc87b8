// Every cut-off and every single-byte change of a valid file is either rejected with
// an offset inside the file or loads whole. What loads writes back to bytes that load
// to the same values, and those bytes are the changed ones (a value or key changed)
// or the original ones (a field the format leaves free changed: an id, Version,
// HashSize, the mscorlib version). The one exception: a change that turns a value
// into a new string also gives it an object id, and the writer numbers ids itself.
#include <gtest/gtest.h>

#include <string>

#include "engine/storage/nrbf/reader.h"
#include "engine/storage/nrbf/writer.h"

namespace {

using engine::nrbf::Dictionary;
using engine::nrbf::Value;

Dictionary GameKeys() {
  Dictionary d;
  d.Set("CurrentLevel", Value(int32_t{12}));
  d.Set("currentLevelsIndex", Value(int32_t{3}));
  d.Set("currentThemeIndex", Value(int32_t{1}));
  d.Set("GoldAmount", Value(uint64_t{1234567}));
  d.Set("GemsAmount", Value(uint64_t{42}));
  d.Set("isSoundEnabled", Value(true));
  d.Set("isVibroEnabled", Value(false));
  d.Set("KovoCommitTimestamp", Value(123.25f));
  return d;
}

Dictionary EveryKind() {
  Dictionary d;
  d.Set("b", Value(uint8_t{7}));
  d.Set("c", Value(char32_t{0xE9}));
  d.Set("m", Value(engine::nrbf::Decimal{"-1.5"}));
  d.Set("d", Value(0.25));
  d.Set("s", Value(int16_t{-2}));
  d.Set("l", Value(int64_t{-3}));
  d.Set("y", Value(int8_t{-4}));
  d.Set("t", Value(engine::nrbf::TimeSpan{5}));
  d.Set("w", Value(engine::nrbf::DateTime{6}));
  d.Set("u", Value(uint16_t{7}));
  d.Set("i", Value(uint32_t{8}));
  d.Set("text", Value(std::string("é!")));
  d.Set("none", Value());
  return d;
}

int Strings(const Dictionary& d) {
  int n = 0;
  for (const auto& [key, value] : d.Entries()) n += value.Get<std::string>() != nullptr;
  return n;
}

// Checks one mutated file; returns whether it loaded.
bool Check(const std::string& original, const std::string& bytes, const std::string& what) {
  engine::nrbf::ReadResult read = engine::nrbf::ReadDictionary(bytes);
  if (!read) {
    EXPECT_LE(read.error.offset, bytes.size()) << what << ": " << read.error.Message();
    EXPECT_FALSE(read.error.expected.empty()) << what;
    return false;
  }
  const std::string back = engine::nrbf::WriteDictionary(*read.dictionary);
  engine::nrbf::ReadResult again = engine::nrbf::ReadDictionary(back);
  EXPECT_TRUE(again && *again.dictionary == *read.dictionary) << what << " does not read back";
  if (back != bytes && back != original) {
    EXPECT_NE(Strings(*read.dictionary), Strings(*engine::nrbf::ReadDictionary(original).dictionary))
        << what << " loaded but wrote back other bytes";
  }
  return true;
}

void Sweep(const Dictionary& dictionary, bool everyValue) {
  const std::string file = engine::nrbf::WriteDictionary(dictionary);
  ASSERT_TRUE(engine::nrbf::ReadDictionary(file));
  for (size_t n = 0; n < file.size(); ++n)
    EXPECT_FALSE(Check(file, file.substr(0, n), "prefix " + std::to_string(n))) << "a prefix of " << n << " loaded";
  int loaded = 0, total = 0;
  for (size_t at = 0; at < file.size(); ++at) {
    std::string bytes = file;
    const auto original = static_cast<unsigned char>(file[at]);
    for (int v = 0; v < 256; ++v) {
      if (v == original) continue;
      if (!everyValue && v != (original ^ 0x01) && v != (original ^ 0x80) && v != (original ^ 0xFF) && v != 0) continue;
      bytes[at] = static_cast<char>(v);
      ++total;
      loaded += Check(file, bytes, "byte " + std::to_string(at) + " = " + std::to_string(v));
      if (::testing::Test::HasFailure()) return;
    }
  }
  // Most changes break the structure, but value bytes must still load.
  EXPECT_GT(loaded, 0);
  EXPECT_LT(loaded, total);
}

TEST(NrbfSweep, GameKeysEveryByteEveryValue) { Sweep(GameKeys(), true); }

TEST(NrbfSweep, EveryKindFourChangesPerByte) { Sweep(EveryKind(), false); }

}  // namespace
