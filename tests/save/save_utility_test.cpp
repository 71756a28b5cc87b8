/*
 * Checks that building records survive a round trip through SaveUtility as JSON text under string
 * keys of a preference store. SaveUtility is used through static calls, so the fixture hands it a
 * store on a temporary file before each test and resets the statics afterwards. The tests read the
 * store directly, or open a second one on the same file, to tell what is in memory from what
 * reached the disk.
 */
#include "save/save_utility.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "engine/core/log.h"
#include "engine/core/scene_static.h"
#include "save/building_record.h"
#include "tests/support/temp_folder.h"

namespace {

using haulhold::BuildingRecord;
using haulhold::SaveUtility;

class SaveUtilityTest : public testing::Test {
 protected:
  SaveUtilityTest() { SaveUtility::SetPreferences(&store); }
  // This body runs before the members are destroyed, so the statics are reset while the store
  // still exists.
  ~SaveUtilityTest() override { engine::ResetSceneStatics(); }

  // Declared before the store, whose path is built from it; destruction goes in reverse, so the
  // folder outlives the store.
  hh_test::TempFolder dir;
  engine::PreferenceStore store{dir / "prefs.json"};
  engine::LogCapture log;
  // Each price entry is type, price, current. 18446744073709551615 is 2^64 - 1, and current is one
  // less: a pass through double would round both to 2^64, and swapped fields would show.
  const BuildingRecord tower{3, {{0, 12, 5}, {2, 18446744073709551615ull, 18446744073709551614ull}}};
};

TEST_F(SaveUtilityTest, ARecordReadsBackExactlyAndIsOnDiskAtOnce) {
  SaveUtility::Save("tower_1", tower);
  EXPECT_EQ(store.GetString("tower_1"),
            R"({"level":3,"price":[{"current":5,"price":12,"type":0},)"
            R"({"current":18446744073709551614,"price":18446744073709551615,"type":2}]})");
  EXPECT_EQ(SaveUtility::Load<BuildingRecord>("tower_1"), tower);
  engine::PreferenceStore reopened(dir / "prefs.json");
  EXPECT_EQ(reopened.GetString("tower_1"), store.GetString("tower_1")) << "Save flushes the store";

  BuildingRecord second{1, {}};
  SaveUtility::Save("tower_1", second);
  EXPECT_EQ(SaveUtility::Load<BuildingRecord>("tower_1"), second) << "the second save replaces the first";
}

TEST_F(SaveUtilityTest, EmptyOrInvalidTextIsNoRecord) {
  EXPECT_EQ(SaveUtility::Load<BuildingRecord>("never_saved"), std::nullopt);
  // The oversized numbers are picked to wrap: cut to 32 bits, 4294967297 becomes level 1 and
  // 4294967296 becomes type 0, both acceptable, so the range has to be checked before narrowing.
  const char* bad[] = {"",
                       "{",
                       "[]",
                       R"({"level":1})",
                       R"({"level":1,"price":[{"type":0,"price":-1,"current":0}]})",
                       R"({"level":"two","price":[]})",
                       // too large for an int, fractional, or not a level at all
                       R"({"level":4294967297,"price":[]})",
                       R"({"level":1.5,"price":[]})",
                       R"({"level":-1,"price":[]})",
                       // not a currency
                       R"({"level":1,"price":[{"type":9,"price":1,"current":1}]})",
                       R"({"level":1,"price":[{"type":-1,"price":1,"current":1}]})",
                       R"({"level":1,"price":[{"type":4294967296,"price":1,"current":1}]})",
                       R"({"level":1,"price":[{"type":0.5,"price":1,"current":1}]})"};
  EXPECT_EQ(engine::FromJsonText<BuildingRecord>(R"({"level":2147483647,"price":[{"type":2,"price":1,"current":0}]})"),
            (BuildingRecord{2147483647, {{2, 1, 0}}}))
      << "the largest level and the last currency are records";
  for (const char* text : bad) {
    store.SetString("b", text);
    EXPECT_EQ(SaveUtility::Load<BuildingRecord>("b"), std::nullopt) << text;
  }
}

TEST_F(SaveUtilityTest, ClearRemovesOneKeyAndClearAllEveryKey) {
  // Has to come before the first Save, which would create the file.
  SaveUtility::Clear("absent");
  EXPECT_FALSE(std::filesystem::exists(dir / "prefs.json")) << "clearing what is not there writes nothing";
  SaveUtility::Save("a", tower);
  SaveUtility::Save("b", tower);
  store.SetString("volume", "0.5");
  SaveUtility::Clear("absent");
  SaveUtility::Clear("a");
  EXPECT_EQ(store.Keys(), (std::vector<std::string>{"b", "volume"}));
  SaveUtility::ClearAll();
  EXPECT_TRUE(store.Keys().empty()) << "keys others keep in the store go too";
  EXPECT_TRUE(engine::PreferenceStore(dir / "prefs.json").Keys().empty());
  EXPECT_TRUE(log.Records().empty());
}

TEST_F(SaveUtilityTest, WithoutAStoreNothingIsSavedAndOneLineSaysSo) {
  SaveUtility::SetPreferences(nullptr);
  SaveUtility::Save("a", tower);
  EXPECT_EQ(SaveUtility::Load<BuildingRecord>("a"), std::nullopt);
  // Counted after both calls, so the Load must not add a second such line.
  EXPECT_EQ(log.Count("SaveUtility - Save without a preference store", engine::LogLevel::Warning), 1);
}

}  // namespace
