// The save library as the game runs it: start-up, the deferred commit, the Delete
// key, quitting, restarting, and the files it keeps on disk.
#include <gtest/gtest.h>

#include <optional>

#include "engine/core/log.h"
#include "engine/input/input.h"
#include "engine/storage/atomic_file.h"
#include "engine/storage/nrbf/reader.h"
#include "tests/save/kovo_fakes.h"
#include "tests/save/save_game.h"
#include "tests/support/temp_folder.h"

namespace {

namespace fs = std::filesystem;
using Halvory::Kovo::Kovo;
using Halvory::Kovo::KovoInitializer;
using hh_test::kovo::SaveGame;

// A missing file gives nullopt, while a file that does not parse also fails the running test.
// Callers that dereference the result at once rely on the file being there.
std::optional<engine::nrbf::Dictionary> OnDisk(const fs::path& file) {
  std::optional<std::string> bytes = engine::ReadWholeFile(file);
  if (!bytes) return std::nullopt;
  engine::nrbf::ReadResult read = engine::nrbf::ReadDictionary(*bytes);
  EXPECT_TRUE(read) << read.error.Message();
  return read.dictionary;
}

class KovoStartup : public testing::Test {
 protected:
  hh_test::TempFolder dir;
  fs::path mainFile = dir / "main.kv";
  engine::LogCapture log;
};

TEST_F(KovoStartup, FirstRunLoadsTheDefaultsOnceAndWritesNothing) {
  SaveGame game(dir.Path());
  game.RunThrough(0);
  EXPECT_EQ(game.keeper->loads, 1);
  EXPECT_EQ(game.keeper->level, 1);
  EXPECT_EQ(game.keeper->gold, 0u);
  EXPECT_TRUE(game.keeper->sound);
  EXPECT_TRUE(Kovo::DefaultKovoFile().PullResults().IsDataNew());
  EXPECT_FALSE(Kovo::Logging()) << "the initializer turns the diagnostics off";
  // Frames without a save must not create the file: no dirty mark, no commit. The defaults handed
  // out at frame 0 are not saved by themselves.
  game.RunThrough(20);
  EXPECT_EQ(game.keeper->loads, 1);
  EXPECT_FALSE(fs::exists(mainFile));
}

// A save marks its frame and the commit follows in the next one. The timestamp expected below is 2
// + 12 * 0.125 = 3.5, as frames 0 to 11 are twelve steps.
TEST_F(KovoStartup, ASaveInFrameTenIsOnDiskAfterFrameEleven) {
  SaveGame game(dir.Path());
  game.keeper->saveAtFrame = 10;
  game.keeper->levelToSave = 7;
  game.RunThrough(10);
  // Waiting first gives the check below its meaning: a commit wrongly made in frame 10 would have
  // reached the disk by now.
  game.WaitForWrites();
  EXPECT_FALSE(fs::exists(mainFile));
  game.RunThrough(11);
  EXPECT_EQ(game.Writer().Status(mainFile).handedOver, 1u) << "the commit of frame 11 went to the writer";
  game.WaitForWrites();
  std::optional<engine::nrbf::Dictionary> saved = OnDisk(mainFile);
  ASSERT_TRUE(saved);
  EXPECT_EQ(*saved->Find("CurrentLevel")->Get<int32_t>(), 7);
  // Real time runs from 2 s at start-up, 0.125 s a frame: frame 11 is at 3.5 s.
  EXPECT_EQ(*saved->Find("KovoCommitTimestamp")->Get<float>(), 3.5f);
  EXPECT_EQ(dir.Entries(), std::vector<std::string>{"main.kv"});
}

TEST_F(KovoStartup, TheDeleteKeyDeletesTheSaveFile) {
  SaveGame game(dir.Path());
  game.keeper->saveAtFrame = 10;
  game.RunThrough(12);
  game.WaitForWrites();
  ASSERT_TRUE(fs::exists(mainFile));
  auto& input = game.driver.scene().Module<engine::Input>();
  // One step with the key down and one with it up make a full press, so calling this twice gives
  // two separate presses.
  auto press = [&] {
    input.Key(engine::KeyCode::Delete, true);
    game.driver.Step();
    input.Key(engine::KeyCode::Delete, false);
    game.driver.Step();
  };
  press();
  EXPECT_FALSE(fs::exists(mainFile));
  EXPECT_EQ(log.Count("Kovo Saves Deleted!", engine::LogLevel::Error), 1);
  press();
  EXPECT_EQ(log.Count("Kovo Error while deleting saves!", engine::LogLevel::Error), 1);
  // The dictionary in memory stays; the next commit writes it again.
  game.keeper->saveAtFrame = game.driver.FramesRun();
  // FramesRun is the number of the next frame, since frames count from 0. After RunThrough(12) and
  // two presses of two frames each it is 17: the save falls in frame 17 and its commit in frame
  // 18.
  game.RunThrough(game.driver.FramesRun() + 1);
  game.WaitForWrites();
  EXPECT_TRUE(fs::exists(mainFile));
}

TEST_F(KovoStartup, ClearAllSavesWorksWithoutTheInitializer) {
  hh_test::kovo::FakeEnvironment env;
  env.folder = dir.Path();
  engine::ResetSceneStatics();
  Kovo::SetEnvironment(&env);
  ASSERT_TRUE(engine::WriteFileAtomically(mainFile, "x"));
  KovoInitializer::ClearAllSaves();
  EXPECT_FALSE(fs::exists(mainFile));
  EXPECT_EQ(KovoInitializer::localHandler(), nullptr) << "the handler made for the deletion is dropped again";
  EXPECT_EQ(log.Count("Kovo Saves Deleted!", engine::LogLevel::Error), 1);
  // Kovo was handed a pointer to env, so the statics are reset while env still exists.
  engine::ResetSceneStatics();
}

TEST_F(KovoStartup, RestartingOnTheSameFolderBringsTheValuesBack) {
  float firstTimestamp = 0;
  {
    SaveGame game(dir.Path());
    game.keeper->saveAtFrame = 10;
    game.keeper->levelToSave = 9;
    // The largest uint64_t, which a signed or floating-point detour on the way to disk would
    // change.
    game.keeper->goldToSave = 18446744073709551615ull;
    game.RunThrough(15);
    game.WaitForWrites();
    firstTimestamp = *OnDisk(mainFile)->Find("KovoCommitTimestamp")->Get<float>();
  }
  EXPECT_TRUE(Kovo::KovoFiles().empty()) << "the scene's end resets the library";
  EXPECT_EQ(KovoInitializer::Instance(), nullptr);
  EXPECT_EQ(Kovo::Environment(), nullptr);

  SaveGame again(dir.Path());
  again.RunThrough(0);
  EXPECT_EQ(again.keeper->level, 9);
  EXPECT_EQ(again.keeper->gold, 18446744073709551615ull);
  // A first run has sound on, so false can only come from the file.
  EXPECT_FALSE(again.keeper->sound);
  again.keeper->saveAtFrame = 10;
  again.keeper->levelToSave = 10;
  again.RunThrough(11);
  again.WaitForWrites();
  // Both runs commit in frame 11, so a strictly greater value shows that the second run adds to
  // the stored timestamp instead of starting over.
  EXPECT_GT(*OnDisk(mainFile)->Find("KovoCommitTimestamp")->Get<float>(), firstTimestamp)
      << "play time accumulates across runs";
}

TEST_F(KovoStartup, QuittingWritesSavesOfTheFirstFrames) {
  {
    SaveGame game(dir.Path());
    game.keeper->saveAtFrame = 2;
    game.keeper->levelToSave = 3;
    // The commit due in frame 3 is skipped and its mark cleared, which leaves only the quit to
    // write the value.
    game.RunThrough(3);
    EXPECT_FALSE(fs::exists(mainFile)) << "frames 0 to 4 write nothing";
  }  // the end of the run is a normal quit
  std::optional<engine::nrbf::Dictionary> saved = OnDisk(mainFile);
  ASSERT_TRUE(saved);
  EXPECT_EQ(*saved->Find("CurrentLevel")->Get<int32_t>(), 3);

  // A quit with nothing new leaves the file as it is.
  const std::string before = *engine::ReadWholeFile(mainFile);
  {
    SaveGame game(dir.Path());
    game.RunThrough(8);
  }
  // A rewrite would carry a later timestamp, so equal bytes mean that no commit took place.
  EXPECT_EQ(engine::ReadWholeFile(mainFile), before);
}

TEST_F(KovoStartup, AFailingCommitIsLoggedOncePerStreakAndItsEndIsToo) {
  // A regular file where a parent folder is needed makes creating the data folder fail, so the
  // commit itself fails on the main thread.
  ASSERT_TRUE(engine::WriteFileAtomically(dir / "blocker", "a file where the data folder should be"));
  SaveGame game(dir / "blocker" / "data");
  game.keeper->saveAtFrame = 10;
  game.keeper->levelToSave = 5;
  game.RunThrough(40);
  EXPECT_EQ(log.Count("Kovo - saving failed", engine::LogLevel::Warning), 1);
  EXPECT_TRUE(Kovo::IsCommitDirty()) << "still marked, so every frame retries";

  fs::remove(dir / "blocker");
  game.RunThrough(41);
  game.WaitForWrites();
  std::optional<engine::nrbf::Dictionary> saved = OnDisk(dir / "blocker" / "data" / "main.kv");
  ASSERT_TRUE(saved);
  EXPECT_EQ(*saved->Find("CurrentLevel")->Get<int32_t>(), 5);
  // One more frame is needed: the write finished on the writer thread, and the library learns of
  // it only when it next runs.
  game.RunThrough(42);
  EXPECT_EQ(log.Count("Kovo - saving works again.", engine::LogLevel::Info), 1) << "once the write is on disk";
  game.RunThrough(50);
  EXPECT_EQ(log.Count("Kovo - saving"), 2);
}

// The file is written on the storage's writer thread; its failures must still reach
// the library on the main thread and follow the same rule as a failing commit.
TEST_F(KovoStartup, AWriteThatFailsOnTheWriterIsToldOnceAndTriedUntilItWorks) {
  SaveGame game(dir.Path());
  // The pull has to come before the folder is put in place, so that only writing fails.
  game.RunThrough(0);
  // A folder in the file's place: the data folder is fine, only the writer's rename fails.
  fs::create_directories(mainFile / "in the way");
  game.keeper->saveAtFrame = 10;
  game.keeper->levelToSave = 5;
  // Letting the writer finish after every step gives each frame a settled result to react to, so
  // the attempts do not depend on thread timing.
  auto runWaiting = [&](int frame) {
    while (game.driver.FramesRun() <= frame) {
      game.driver.Step();
      game.WaitForWrites();
    }
  };
  runWaiting(30);
  ASSERT_EQ(log.Count("Kovo - saving failed", engine::LogLevel::Warning), 1);
  EXPECT_TRUE(log.Contains((dir / "main.kv").string()));
  EXPECT_GE(game.Writer().Status(mainFile).failures, 5u) << "tried again and again";

  fs::remove_all(mainFile);
  runWaiting(34);
  std::optional<engine::nrbf::Dictionary> saved = OnDisk(mainFile);
  ASSERT_TRUE(saved);
  EXPECT_EQ(*saved->Find("CurrentLevel")->Get<int32_t>(), 5);
  EXPECT_EQ(log.Count("Kovo - saving works again.", engine::LogLevel::Info), 1);
  EXPECT_EQ(log.Count("Kovo - saving"), 2);
}

TEST_F(KovoStartup, AQuitWaitsForTheLastWriteAndHearsItFail) {
  SaveGame game(dir.Path());
  game.keeper->saveAtFrame = 2;
  game.RunThrough(3);
  fs::create_directories(mainFile / "in the way");
  // There is no WaitForWrites here; the quit itself must wait for the writer, or the failure would
  // go unheard.
  game.driver.scene().Quit();
  EXPECT_EQ(log.Count("Kovo - saving failed", engine::LogLevel::Warning), 1);
  EXPECT_TRUE(Kovo::HasUnwrittenChanges()) << "so a tool that quits can tell the save was lost";
}

TEST_F(KovoStartup, AnUnreadableSaveStartsFromDefaultsAndIsKept) {
  // The explicit length keeps the leading zero byte, at which a plain C string would end.
  ASSERT_TRUE(engine::WriteFileAtomically(mainFile, std::string("\0\x01\x02", 3)));
  SaveGame game(dir.Path());
  game.keeper->saveAtFrame = 10;
  game.keeper->levelToSave = 2;
  game.RunThrough(11);
  game.WaitForWrites();
  EXPECT_EQ(game.keeper->loads, 1);
  EXPECT_EQ(game.keeper->level, 1);
  EXPECT_FALSE(Kovo::DefaultKovoFile().PullResults().IsComplete());
  EXPECT_EQ(log.Count("is unreadable", engine::LogLevel::Warning), 1);
  const std::vector<std::string> entries = dir.Entries();
  // The unreadable bytes are moved aside under a longer name, so the commit of frame 11 can write
  // main.kv without losing them.
  ASSERT_EQ(entries.size(), 2u);
  EXPECT_EQ(entries[0], "main.kv");
  EXPECT_TRUE(entries[1].starts_with("main.kv.corrupt-"));
  EXPECT_EQ(engine::ReadWholeFile(dir / entries[1]), std::string("\0\x01\x02", 3));
  EXPECT_EQ(*OnDisk(mainFile)->Find("CurrentLevel")->Get<int32_t>(), 2);
}

}  // namespace
