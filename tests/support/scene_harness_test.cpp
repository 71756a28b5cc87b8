// The harness keeps tests off the player's data folder and reports taps as a phone does.
#include "tests/support/scene_harness.h"

#include <gtest/gtest.h>

namespace {

TEST(SceneHarness, UsesAFreshDataFolderAndReplaysATap) {
  std::filesystem::path folder;
  {
    hh_test::SceneHarness h;
    folder = h.DataFolder();
    EXPECT_EQ(h.scene().Module<engine::Storage>().Folder().Path(), folder);
    EXPECT_NE(folder.string().find("haulhold-test-"), std::string::npos);
    h.TouchDown({10, 10});
    h.Step();
    EXPECT_EQ(h.input().GetTouch(0).phase, engine::TouchPhase::Began);
    h.TouchUp({10, 10});
    h.Step();
    EXPECT_EQ(h.input().GetTouch(0).phase, engine::TouchPhase::Ended);
    EXPECT_DOUBLE_EQ(h.scene().time().time, 0.25);
  }
  EXPECT_FALSE(std::filesystem::exists(folder));
}

}  // namespace
