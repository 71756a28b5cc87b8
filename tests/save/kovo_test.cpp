/*
 * Tests the static Kovo facade against a fake handler, with the frame number set by hand. Save
 * changes the dictionary in memory and marks the current frame; Update commits once the frame has
 * moved past the mark, and CommitOnQuit writes what was held back. A test normally pulls first,
 * because saves before a pull are lost and loads throw. The state lives in Kovo itself and not in
 * an object, so the fixture registers a new file for each test.
 */
#include "save/kovo.h"

#include <gtest/gtest.h>

#include "tests/save/kovo_fakes.h"

namespace {

using Halvory::Kovo::FileIndex;
using Halvory::Kovo::Kovo;
using hh_test::kovo::DataWith;
using hh_test::kovo::FakeHandler;
using hh_test::kovo::KovoValue;

class KovoFacade : public hh_test::kovo::KovoFixture {
 protected:
  KovoFacade() {
    handler = std::make_shared<FakeHandler>();
    file = Setup({handler});
  }
  // Steps the library to `frame`, as the initializer does once per frame.
  void Frame(int frame) {
    env.frame = frame;
    Kovo::Update();
  }

  std::shared_ptr<FakeHandler> handler;
  std::shared_ptr<Halvory::Kovo::KovoFile> file;
};

TEST_F(KovoFacade, SavesOfOneFrameBecomeOneCommitInTheNextFrame) {
  Kovo::Pull();
  env.frame = 10;
  Kovo::Save("CurrentLevel", 4);
  Kovo::Save("GoldAmount", uint64_t{250});
  Kovo::Save("isSoundEnabled", false);
  Kovo::Save("CurrentLevel", 5);
  // The mark carries frame 10 and the frame is still 10, so the commit waits for further saves of
  // the same frame.
  Frame(10);
  EXPECT_TRUE(handler->commits.empty()) << "committed in the frame of the saves";
  Frame(11);
  ASSERT_EQ(handler->commits.size(), 1u);
  Frame(12);
  Frame(13);
  ASSERT_EQ(handler->commits.size(), 1u);
  const auto& written = handler->commits[0];
  EXPECT_EQ(*written.Find("CurrentLevel"), KovoValue(int32_t{5}));
  EXPECT_EQ(*written.Find("GoldAmount"), KovoValue(uint64_t{250}));
  EXPECT_EQ(*written.Find("isSoundEnabled"), KovoValue(false));
  EXPECT_TRUE(written.Contains("KovoCommitTimestamp"));
  EXPECT_FALSE(Kovo::IsCommitDirty());
}

TEST_F(KovoFacade, NothingIsWrittenInFramesZeroToFour) {
  Kovo::Pull();
  env.frame = 2;
  Kovo::Save("CurrentLevel", 2);
  EXPECT_EQ(Kovo::IsCommitDirtyFrame(), 2);
  // Update meets the mark of frame 2 in frame 3, clears it and writes nothing. From then on only
  // HasUnwrittenChanges remembers the save.
  Frame(3);
  EXPECT_TRUE(handler->commits.empty());
  EXPECT_FALSE(Kovo::IsCommitDirty()) << "the mark is cleared even though nothing was written";
  for (int f = 4; f < 9; ++f) Frame(f);
  EXPECT_TRUE(handler->commits.empty()) << "the early save waits for the next marked commit";
  EXPECT_TRUE(Kovo::HasUnwrittenChanges());

  // This save sets a new mark, and as a commit writes the whole dictionary, it takes the level
  // saved in frame 2 along.
  env.frame = 9;
  Kovo::Save("GoldAmount", uint64_t{1});
  Frame(10);
  ASSERT_EQ(handler->commits.size(), 1u);
  EXPECT_EQ(*handler->commits[0].Find("CurrentLevel"), KovoValue(int32_t{2}));
  EXPECT_FALSE(Kovo::HasUnwrittenChanges());
}

TEST_F(KovoFacade, QuitWritesSavesTheEarlyFramesHeldBack) {
  Kovo::Pull();
  env.frame = 1;
  Kovo::Save("CurrentLevel", 3);
  Frame(2);
  // The mark is gone after frame 2, so the quit has to go by unwritten changes and not by the
  // mark.
  Kovo::CommitOnQuit();
  ASSERT_EQ(handler->commits.size(), 1u);
  EXPECT_EQ(*handler->commits[0].Find("CurrentLevel"), KovoValue(int32_t{3}));
  // Nothing new since: a second quit writes nothing.
  Kovo::CommitOnQuit();
  EXPECT_EQ(handler->commits.size(), 1u);
}

// Removing a key changes only the dictionary in memory: it sets no mark and does not count as an
// unwritten change, so the stored copy keeps the key until something else causes a commit.
TEST_F(KovoFacade, RemoveKeyAloneNeverWrites) {
  handler->stored = DataWith({{"CurrentLevel", KovoValue(int32_t{8})}});
  Kovo::Pull();
  env.frame = 20;
  Kovo::RemoveKey("CurrentLevel");
  for (int f = 21; f < 25; ++f) Frame(f);
  EXPECT_TRUE(handler->commits.empty());
  EXPECT_FALSE(Kovo::KeyExists("CurrentLevel"));
  Kovo::CommitOnQuit();
  EXPECT_TRUE(handler->commits.empty());
}

TEST_F(KovoFacade, LoadsKeepTheirTypes) {
  handler->stored = DataWith({{"GoldAmount", KovoValue(uint64_t{70})}});
  Kovo::Pull();
  EXPECT_EQ(Kovo::Load<int>("CurrentLevel", 1), 1) << "a fresh install gets the default";
  EXPECT_EQ(Kovo::Load<uint64_t>("GoldAmount", 0), 70u);
  EXPECT_EQ(Kovo::Load<uint64_t>("GoldAmount"), 70u);
  // FileIndex tells a file number from a default value: a plain 0 in this place is the default, as
  // two lines up.
  EXPECT_EQ(Kovo::Load<uint64_t>("GoldAmount", FileIndex(0)), 70u);

  // A value loads only with the type it was saved with, with or without a default.
  EXPECT_THROW(Kovo::Load<int>("GoldAmount", 0), Halvory::Kovo::InvalidCastException);
  EXPECT_THROW(Kovo::Load<bool>("GoldAmount"), Halvory::Kovo::InvalidCastException);
  EXPECT_THROW(Kovo::Load<int>("CurrentLevel"), Halvory::Kovo::KeyNotFoundException);
  try {
    Kovo::Load<int>("GoldAmount", 0);
    ADD_FAILURE() << "loading a UInt64 as Int32 threw nothing";
  } catch (const Halvory::Kovo::InvalidCastException& e) {
    EXPECT_STREQ(e.what(), "Kovo - the value under 'GoldAmount' is UInt64, not Int32");
  }
  // A later save of another type replaces the value and its type.
  Kovo::Save("GoldAmount", true);
  EXPECT_TRUE(Kovo::Load<bool>("GoldAmount"));
}

TEST_F(KovoFacade, FileIndexesOutsideTheFilesAreFailures) {
  Kovo::Pull();
  // Only index 0 exists with one file registered. The default save number counts from 1, so 2
  // would mean index 1 and fails as well.
  EXPECT_THROW(Kovo::Save("k", 1, 1), Halvory::Kovo::IndexOutOfRangeException);
  EXPECT_THROW(Kovo::Load<int>("k", 0, 3), Halvory::Kovo::IndexOutOfRangeException);
  EXPECT_THROW(Kovo::KeyExists("k", -2), Halvory::Kovo::IndexOutOfRangeException);
  EXPECT_THROW(Kovo::Pull(7), Halvory::Kovo::IndexOutOfRangeException);
  EXPECT_THROW(Kovo::SetDefaultSaveNumber(2), Halvory::Kovo::IndexOutOfRangeException);
  EXPECT_EQ(Kovo::DefaultSaveNumber(), 1);
}

TEST_F(KovoFacade, BeforeThePullSavesAreDroppedAndLoadsAreUsageErrors) {
  env.frame = 7;
  Kovo::Save("CurrentLevel", 9);
  EXPECT_TRUE(Kovo::IsCommitDirty()) << "the mark is still set";
  EXPECT_THROW(Kovo::Load<int>("CurrentLevel", 1), Halvory::Kovo::NoDataException);
  EXPECT_THROW(Kovo::KeyExists("CurrentLevel"), Halvory::Kovo::NoDataException);
  Frame(8);
  EXPECT_TRUE(handler->commits.empty()) << "a file without data writes nothing";
  Kovo::Pull();
  EXPECT_FALSE(Kovo::KeyExists("CurrentLevel"));
}

TEST_F(KovoFacade, DefaultSaveNumberGuardsAndConnectsOnce) {
  int pulled = 0;
  Kovo::OnDefaultSavePulled().Add([&] { ++pulled; });
  Kovo::SetDefaultSaveNumber(0);
  Kovo::SetDefaultSaveNumber(-3);
  EXPECT_EQ(log.Count("DefaultSaveNumber cant be lesser that 1", engine::LogLevel::Error), 2);
  EXPECT_EQ(Kovo::DefaultSaveNumber(), 1);
  Kovo::SetDefaultSaveNumber(1);
  // Setting the same number again must not connect a second time, or one pull would count twice.
  Kovo::SetDefaultSaveNumber(1);
  Kovo::Pull();
  EXPECT_EQ(pulled, 1);

  // Moving the default to a second file disconnects the first.
  auto second = std::make_shared<FakeHandler>();
  Kovo::RegisterKovoFile(std::make_shared<Halvory::Kovo::KovoFile>("slot2.kv", std::vector<std::shared_ptr<
                                                                       Halvory::Kovo::IKovoFileSaveHandler>>{second}));
  Kovo::SetDefaultSaveNumber(2);
  // Pull takes an index from 0, so this is the first file, no longer the default; Pull without an
  // argument takes the default one.
  Kovo::Pull(0);
  EXPECT_EQ(pulled, 1);
  Kovo::Pull();
  EXPECT_EQ(pulled, 2);
  EXPECT_EQ(&Kovo::DefaultKovoFile(), Kovo::KovoFiles()[1].get());
}

TEST_F(KovoFacade, AListenerThatLoadsWrongIsLoggedAndTheOthersStillLoad) {
  handler->stored = DataWith({{"GoldAmount", KovoValue(uint64_t{70})}});
  uint64_t gold = 0;
  // The failing listener is added first, so the second one only gets its value if the exception is
  // caught for each listener.
  Kovo::OnDefaultSavePulled().Add([] { Kovo::Load<int>("GoldAmount", 0); });
  Kovo::OnDefaultSavePulled().Add([&] { gold = Kovo::Load<uint64_t>("GoldAmount", 0); });
  Kovo::Pull();
  EXPECT_EQ(gold, 70u);
  EXPECT_EQ(log.Count("the value under 'GoldAmount' is UInt64, not Int32"), 1);
}

TEST_F(KovoFacade, DiagnosticLinesOnlyWhileLogging) {
  Kovo::Pull();
  env.frame = 5;
  Kovo::Save("CurrentLevel", 1);
  Frame(6);
  EXPECT_EQ(log.Count("Kovo - CommitMarkDirty"), 1);
  EXPECT_EQ(log.Count("Kovo - Commiting at frame 6"), 1);
  EXPECT_EQ(log.Count("Kovo - Commit, Timestamp = "), 1);
  Kovo::SetLogging(false);
  log.Clear();
  Kovo::Save("CurrentLevel", 2);
  Frame(7);
  Kovo::Pull();
  // The message after << is evaluated only on failure, so front is never called on an empty list.
  EXPECT_TRUE(log.Records().empty()) << log.Lines().front();
}

TEST_F(KovoFacade, AFailingCommitKeepsTheMark) {
  Kovo::Pull();
  env.frame = 10;
  Kovo::Save("CurrentLevel", 1);
  handler->failCommits = true;
  env.frame = 11;
  // The exception leaves Update with the mark still set, so the next frame tries again; the failed
  // attempt is not in commits.
  EXPECT_THROW(Kovo::Update(), Halvory::Kovo::SaveFileException);
  EXPECT_TRUE(Kovo::IsCommitDirty());
  handler->failCommits = false;
  Frame(12);
  EXPECT_EQ(handler->commits.size(), 1u);
  EXPECT_FALSE(Kovo::IsCommitDirty());
}

TEST_F(KovoFacade, AutoCommitOffMarksNothing) {
  Kovo::Pull();
  Kovo::SetAutoCommit(false);
  env.frame = 10;
  Kovo::Save("CurrentLevel", 1);
  EXPECT_FALSE(Kovo::IsCommitDirty());
  Frame(11);
  EXPECT_TRUE(handler->commits.empty());
  env.frame = 12;
  // A direct Commit needs no mark and writes at once, in the frame it is called.
  Kovo::Commit();
  EXPECT_EQ(handler->commits.size(), 1u);
}

}  // namespace
