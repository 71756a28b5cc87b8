/*
 * Checks how a KovoFile gathers copies of one save from its handlers, picks one of them as its
 * data and writes it back. Make builds the file over fakes that the tests keep hold of, so a test
 * first sets what each fake has stored and whether it succeeds, then calls Pull and reads Data,
 * Load and PullResults. Commit and RepeatPull are tried after that pull. The last test goes
 * through the Kovo facade instead, to see an accepted repeated copy reach the default-save event.
 */
#include "save/kovo_file.h"

#include <gtest/gtest.h>

#include "tests/save/kovo_fakes.h"

namespace {

using Halvory::Kovo::IKovoFileSaveHandler;
using Halvory::Kovo::Kovo;
using Halvory::Kovo::KovoFile;
using hh_test::kovo::DataWith;
using hh_test::kovo::FakeHandler;
using hh_test::kovo::KovoData;
using hh_test::kovo::KovoValue;

class KovoFileTest : public hh_test::kovo::KovoFixture {
 protected:
  // A file over `n` fake handlers, not registered with the facade.
  KovoFile& Make(int n) {
    // A test may call Make twice. The second call destroys the first file, so the earlier
    // reference must not be used again, while pulled keeps its count.
    handlers.clear();
    std::vector<std::shared_ptr<IKovoFileSaveHandler>> list;
    for (int i = 0; i < n; ++i) {
      handlers.push_back(std::make_shared<FakeHandler>());
      list.push_back(handlers.back());
    }
    file = std::make_unique<KovoFile>("main.kv", list);
    file->OnPulled().Add([this] { ++pulled; });
    return *file;
  }

  std::vector<std::shared_ptr<FakeHandler>> handlers;
  std::unique_ptr<KovoFile> file;
  int pulled = 0;
};

TEST_F(KovoFileTest, FirstRunStartsANewEmptyDictionary) {
  KovoFile& f = Make(1);
  f.Save("early", 1);
  f.Pull();
  EXPECT_EQ(pulled, 1);
  ASSERT_TRUE(f.Data());
  EXPECT_TRUE(f.Data()->Empty()) << "a save before the pull is dropped";
  EXPECT_TRUE(f.PullResults().IsDataNew());
  EXPECT_TRUE(f.PullResults().IsComplete());
  EXPECT_EQ(f.PullResults().HandlerThatDataLoadedFrom(), nullptr);
  EXPECT_EQ(f.PullResults().ToString(), "{IsDataNew = True, IsComplete = True, Data by = null}");
}

// A copy saved without a timestamp is given one of 0.0 on the pull. Loading it without a default
// would otherwise throw for a missing key, and later comparisons and commits need a float there.
TEST_F(KovoFileTest, ACopyWithoutTimestampGetsZero) {
  KovoFile& f = Make(1);
  handlers[0]->stored = DataWith({{"CurrentLevel", KovoValue(int32_t{3})}});
  f.Pull();
  EXPECT_EQ(f.Load<float>("KovoCommitTimestamp"), 0.0f);
  EXPECT_EQ(f.Load<int>("CurrentLevel"), 3);
  EXPECT_FALSE(f.PullResults().IsDataNew());
  EXPECT_EQ(f.PullResults().ToString(), "{IsDataNew = False, IsComplete = True, Data by = FakeHandler}");
}

// A copy takes over when its timestamp is greater than that of the copy just before it. For 5, 1,
// 2: 1 is not above 5, so copy 0 stays; 2 is above 1, so copy 2 is chosen. Equal timestamps keep
// the earlier copy, as in 2, 2.
TEST_F(KovoFileTest, EachCopyIsComparedWithItsNeighbour) {
  struct Case {
    std::vector<float> timestamps;
    int chosen;
  } cases[] = {{{5, 1, 2}, 2}, {{1, 5, 2}, 1}, {{2, 2}, 0}, {{1, 2, 3}, 2}, {{3}, 0}};
  for (const Case& c : cases) {
    KovoFile& f = Make(static_cast<int>(c.timestamps.size()));
    for (size_t i = 0; i < c.timestamps.size(); ++i)
      handlers[i]->stored =
          DataWith({{"who", KovoValue(static_cast<int32_t>(i))}, {"KovoCommitTimestamp", KovoValue(c.timestamps[i])}});
    f.Pull();
    EXPECT_EQ(f.Load<int>("who"), c.chosen) << ::testing::PrintToString(c.timestamps);
    EXPECT_EQ(f.PullResults().HandlerThatDataLoadedFrom(), handlers[static_cast<size_t>(c.chosen)].get());
  }
}

TEST_F(KovoFileTest, APullCompletesOnlyWhenEveryHandlerHasAnswered) {
  KovoFile& f = Make(3);
  for (auto& h : handlers) h->answersLater = true;
  handlers[0]->stored = DataWith({{"KovoCommitTimestamp", KovoValue(4.0f)}});
  handlers[1]->succeeds = false;
  handlers[2]->stored = DataWith({{"KovoCommitTimestamp", KovoValue(9.0f)}});
  f.Pull();
  handlers[2]->AnswerNow();
  handlers[0]->AnswerNow();
  EXPECT_FALSE(f.Data());
  EXPECT_EQ(pulled, 0);
  handlers[1]->AnswerNow();
  EXPECT_EQ(pulled, 1);
  // In answer order the copies are 9 (handler 2) then 4 (handler 0): the first stays.
  EXPECT_EQ(f.PullResults().HandlerThatDataLoadedFrom(), handlers[2].get());
  // Handler 1 answered but failed, so the pull is over yet incomplete. The data is not new,
  // because at least one copy was found.
  EXPECT_FALSE(f.PullResults().IsComplete());
  EXPECT_FALSE(f.PullResults().IsDataNew());
}

// Each commit adds the time since the previous commit, or since start-up for the first one: 100 +
// 3 = 103 at second 3, then 103 + (13 - 3) = 113 at second 13.
TEST_F(KovoFileTest, CommitsAccumulateRealTime) {
  KovoFile& f = Make(1);
  handlers[0]->stored = DataWith({{"KovoCommitTimestamp", KovoValue(100.0f)}});
  f.Pull();
  env.now = 3;
  f.Commit();
  EXPECT_EQ(f.Load<float>("KovoCommitTimestamp"), 103.0f) << "the first commit adds the time since start-up";
  env.now = 13;
  f.Commit();
  EXPECT_EQ(f.Load<float>("KovoCommitTimestamp"), 113.0f);
  ASSERT_EQ(handlers[0]->commits.size(), 2u);
  EXPECT_EQ(*handlers[0]->commits[1].Find("KovoCommitTimestamp"), KovoValue(113.0f));
}

TEST_F(KovoFileTest, ATimestampThatIsNoFloatIsAFailure) {
  KovoFile& f = Make(2);
  handlers[0]->stored = DataWith({{"KovoCommitTimestamp", KovoValue(int32_t{1})}});
  handlers[1]->stored = DataWith({{"KovoCommitTimestamp", KovoValue(2.0f)}});
  // Two copies have to be compared, so the pull itself reads the timestamps as float and throws on
  // the Int32.
  EXPECT_THROW(f.Pull(), Halvory::Kovo::InvalidCastException);
  KovoFile& g = Make(1);
  handlers[0]->stored = DataWith({{"KovoCommitTimestamp", KovoValue(true)}});
  // A lone copy has nothing to be compared with, so the wrong type passes the pull and only shows
  // when the commit reads it, before the handler is asked to write.
  g.Pull();
  EXPECT_THROW(g.Commit(), Halvory::Kovo::InvalidCastException);
  EXPECT_TRUE(handlers[0]->commits.empty());
}

TEST_F(KovoFileTest, RepeatPullAfterACompletePullDoesNothing) {
  KovoFile& f = Make(1);
  f.Pull();
  int calls = 0;
  f.RepeatPull([&](KovoFile&, bool) { ++calls; });
  EXPECT_EQ(calls, 0);
  EXPECT_EQ(handlers[0]->pulls, 1);
}

TEST_F(KovoFileTest, RepeatPullAsksTheFailedHandlersAndWaitsForTheCaller) {
  KovoFile& f = Make(3);
  handlers[0]->succeeds = false;
  handlers[1]->stored = DataWith({{"who", KovoValue(int32_t{1})}});
  handlers[2]->succeeds = false;
  f.Pull();
  ASSERT_FALSE(f.PullResults().IsComplete());
  EXPECT_EQ(f.Load<int>("who"), 1);

  // The failed ones come back with copies; each answers inside its pull, so the
  // caller hears once per re-asked handler, over the answers gathered so far.
  handlers[0]->succeeds = true;
  handlers[0]->stored = DataWith({{"who", KovoValue(int32_t{0})}, {"KovoCommitTimestamp", KovoValue(1.0f)}});
  handlers[2]->succeeds = true;
  handlers[2]->stored = DataWith({{"who", KovoValue(int32_t{2})}, {"KovoCommitTimestamp", KovoValue(7.0f)}});
  std::vector<std::pair<bool, int>> heard;
  f.RepeatPull([&](KovoFile& file, bool got) {
    heard.emplace_back(got, file.RepeatedPullData() ? *file.RepeatedPullData()->Find("who")->Get<int32_t>() : -1);
  });
  // After handler 0 answers, its copy is the only one gathered; after handler 2 answers, 7.0 is
  // above 1.0 and who becomes 2.
  EXPECT_EQ(heard, (std::vector<std::pair<bool, int>>{{true, 0}, {true, 2}}));
  EXPECT_EQ(handlers[1]->pulls, 1) << "the handler that succeeded is not asked again";
  EXPECT_EQ(f.Load<int>("who"), 1) << "nothing changes before the caller decides";
  EXPECT_FALSE(f.PullResults().IsComplete());
  EXPECT_EQ(pulled, 1);

  // Keeping the current data drops the waiting copy without raising OnPulled, so listeners do not
  // load again.
  f.ResolveRepetedPullByKeepingCurrent();
  EXPECT_FALSE(f.RepeatedPullData());
  EXPECT_EQ(f.Load<int>("who"), 1);
  EXPECT_EQ(pulled, 1);

  // Those handlers succeeded now, so a further repeated pull asks nobody.
  f.RepeatPull([](KovoFile&, bool) { ADD_FAILURE() << "nobody was asked"; });
  EXPECT_EQ(handlers[0]->pulls, 2);
}

TEST_F(KovoFileTest, AcceptingTheRepeatedCopyReplacesTheDataAndRaisesOnPulled) {
  KovoFile& f = Make(2);
  handlers[0]->succeeds = false;
  handlers[1]->stored = DataWith({{"who", KovoValue(int32_t{1})}});
  f.Pull();
  handlers[0]->succeeds = true;
  handlers[0]->stored = DataWith({{"who", KovoValue(int32_t{0})}});
  f.RepeatPull([](KovoFile&, bool got) { EXPECT_TRUE(got); });
  f.ResolveRepetedPullByAcceptingNew();
  EXPECT_EQ(f.Load<int>("who"), 0);
  EXPECT_EQ(pulled, 2);
  EXPECT_FALSE(f.RepeatedPullData());
  EXPECT_EQ(f.PullResults().HandlerThatDataLoadedFrom(), handlers[1].get()) << "only Pull sets the results";
  f.ResolveRepetedPullByAcceptingNew();
  EXPECT_EQ(pulled, 2) << "nothing waiting, nothing raised";
}

TEST_F(KovoFileTest, AcceptedRepeatedDataAnnouncesTheDefaultSaveAgain) {
  auto h = std::make_shared<FakeHandler>();
  h->succeeds = false;
  Setup({h});
  int announced = 0;
  Kovo::OnDefaultSavePulled().Add([&] { ++announced; });
  // Even a failed pull ends with data, here a new empty dictionary, so the event is raised once.
  Kovo::Pull();
  EXPECT_EQ(announced, 1);
  h->succeeds = true;
  h->stored = DataWith({{"CurrentLevel", KovoValue(int32_t{6})}});
  bool got = false;
  Kovo::RepeatPull([&](KovoFile& file, bool gotData) {
    got = gotData;
    // The callback may resolve at once: the waiting copy is already in place when it runs.
    file.ResolveRepetedPullByAcceptingNew();
  });
  EXPECT_TRUE(got);
  EXPECT_EQ(announced, 2);
  EXPECT_EQ(Kovo::Load<int>("CurrentLevel", 1), 6);
}

}  // namespace
