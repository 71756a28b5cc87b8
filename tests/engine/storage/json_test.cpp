/*
 * Converts records to JSON text and back through the engine's helpers and pins down how they fail.
 * Reading gives nullopt and a reason in the optional error string; writing gives an empty string
 * and a reason, with no exception reaching the caller.
 */
#include "engine/storage/json.h"

#include <gtest/gtest.h>

#include <stdexcept>

namespace {

using engine::FromJsonText;
using engine::Json;
using engine::ToJsonText;

struct Record {
  int level = 0;
  std::string name;
  std::vector<unsigned long long> remaining;
  bool operator==(const Record&) const = default;
};
NLOHMANN_DEFINE_TYPE_NON_INTRUSIVE(Record, level, name, remaining)

struct Unwritable {};
// The library finds this overload by argument-dependent lookup, so ToJsonText meets an exception
// thrown from inside a conversion.
void to_json(Json&, const Unwritable&) { throw std::runtime_error("cannot"); }

TEST(Json, RecordRoundTrip) {
  // 18446744073709551615 is the largest 64-bit value and would lose digits if it passed through a
  // double.
  const Record r{3, "tower \"north\" ✓", {0, 18446744073709551615ull, 7}};
  const std::string text = ToJsonText(r);
  EXPECT_EQ(FromJsonText<Record>(text), r) << text;
  EXPECT_EQ(engine::ParseJson(text).value()["level"], 3);
}

TEST(Json, TextThatIsNoRecordGivesNothing) {
  using namespace std::literals;
  const std::string_view texts[] = {
      "",
      "   ",
      "{",
      "null",
      "[]",
      R"({"level": 1, "name": "a"})",                                // missing field
      R"({"level": "1", "name": "a", "remaining": []})",             // wrong type
      R"({"level": 1, "name": "a", "remaining": []} trailing)",      // junk after
      "{\"level\": 1, \"name\": \"a\", \"remaining\": []}\0junk"sv,  // a NUL does not end the text
  };
  for (std::string_view text : texts) {
    std::string error;
    EXPECT_EQ(FromJsonText<Record>(text, &error), std::nullopt) << text;
    EXPECT_FALSE(error.empty()) << text;
  }
}

TEST(Json, WritingNeverThrows) {
  // Bytes that are not UTF-8 would make the library throw; they are replaced instead.
  Json bad = {{"name", std::string("a\xff" "b")}};
  // The literals are split because b is a hex digit and would be absorbed into the escape before
  // it. The byte ff becomes U+FFFD, written ef bf bd.
  EXPECT_EQ(ToJsonText(bad), "{\"name\":\"a\xef\xbf\xbd" "b\"}");
  std::string error;
  EXPECT_EQ(ToJsonText(Unwritable{}, &error), "");
  EXPECT_NE(error.find("cannot"), std::string::npos) << error;
}

}  // namespace
