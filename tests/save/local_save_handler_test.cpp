/*
 * Tests LocalSaveHandler on real files in a temporary data folder. Commit turns a dictionary into
 * the file's bytes, and Pull reads them back and answers through a callback, with LastPullResult
 * saying whether it worked. A missing file is a success without data, while an unreadable one is a
 * failure and is moved aside under a corrupt name, so that the next commit cannot overwrite it.
 * PullOf gathers what a pull reported into an Answer.
 */
#include "save/local_save_handler.h"

#include "save/kovo_file.h"

#include <gtest/gtest.h>

#include <fstream>

#include "engine/storage/atomic_file.h"
#include "engine/storage/nrbf/reader.h"
#include "engine/storage/nrbf/writer.h"
#include "tests/save/kovo_fakes.h"
#include "tests/support/temp_folder.h"

namespace {

namespace fs = std::filesystem;
using Halvory::Kovo::LocalSaveHandler;
using hh_test::kovo::DataWith;
using hh_test::kovo::KovoData;
using hh_test::kovo::KovoValue;

struct Answer {
  // Counted because a pull must answer exactly once on every path, failures included.
  int calls = 0;
  bool success = false;
  std::optional<KovoData> data;
};

class LocalSaveHandlerTest : public hh_test::kovo::KovoFixture {
 protected:
  LocalSaveHandlerTest() { env.folder = dir.Path(); }

  Answer PullOf(LocalSaveHandler& handler, const std::string& name = "main.kv") {
    Answer a;
    // The lambda refers to the local a, so this works only with a handler that answers before Pull
    // returns.
    handler.Pull(name, [&](Halvory::Kovo::IKovoFileSaveHandler& h, std::optional<KovoData> data) {
      ++a.calls;
      a.success = h.LastPullResult().Successfull;
      a.data = std::move(data);
    });
    return a;
  }
  void WriteRaw(const std::string& name, const std::string& bytes) {
    // ASSERT_TRUE returns from this helper only; the calling test goes on with the failure
    // recorded.
    ASSERT_TRUE(engine::WriteFileAtomically(dir / name, bytes));
  }

  hh_test::TempFolder dir;
  // Three value types, so that a round trip shows each type surviving as well as each number.
  const KovoData game = DataWith({{"CurrentLevel", KovoValue(int32_t{4})},
                                  {"GoldAmount", KovoValue(uint64_t{99})},
                                  {"KovoCommitTimestamp", KovoValue(2.5f)}});
};

TEST_F(LocalSaveHandlerTest, CommitsAndPullsTheFileInTheDataFolder) {
  LocalSaveHandler handler(false);
  Answer none = PullOf(handler);
  EXPECT_EQ(none.calls, 1);
  EXPECT_TRUE(none.success) << "no file yet still counts as a successful pull";
  EXPECT_FALSE(none.data);

  handler.Commit(game, "main.kv");
  EXPECT_EQ(dir.Entries(), std::vector<std::string>{"main.kv"}) << "no temporary left behind";
  EXPECT_EQ(engine::ReadWholeFile(dir / "main.kv"), engine::nrbf::WriteDictionary(game));
  Answer back = PullOf(handler);
  EXPECT_EQ(back.calls, 1);
  EXPECT_TRUE(back.success);
  EXPECT_EQ(back.data, game);

  LocalSaveHandler prefixed(false, "slot2_");
  prefixed.Commit(game, "main.kv");
  EXPECT_TRUE(fs::exists(dir / "slot2_main.kv"));
}

TEST_F(LocalSaveHandlerTest, AnUnreadableFileIsKeptAsideAndThePullFails) {
  // Cutting a valid save after 300 bytes gives a file that starts well and then breaks off.
  const std::string garbage = engine::nrbf::WriteDictionary(game).substr(0, 300);
  WriteRaw("main.kv", garbage);
  LocalSaveHandler handler(false);
  Answer a = PullOf(handler);
  EXPECT_EQ(a.calls, 1);
  EXPECT_FALSE(a.success);
  EXPECT_FALSE(a.data);

  const std::vector<std::string> entries = dir.Entries();
  // A single entry means the file was renamed and not copied: the name main.kv is free for the
  // next commit.
  ASSERT_EQ(entries.size(), 1u);
  EXPECT_TRUE(entries[0].starts_with("main.kv.corrupt-")) << entries[0];
  EXPECT_EQ(engine::ReadWholeFile(dir / entries[0]), garbage);
  ASSERT_EQ(log.Count("", engine::LogLevel::Warning), 1);
  const std::string line = log.Records().back().text;
  EXPECT_NE(line.find((dir / "main.kv").string()), std::string::npos) << line;
  EXPECT_NE(line.find((dir / entries[0]).string()), std::string::npos) << line;
  EXPECT_NE(line.find("at byte "), std::string::npos) << line;

  // The next commit writes a fresh file and the kept copy stays.
  handler.Commit(game, "main.kv");
  EXPECT_EQ(dir.Entries().size(), 2u);
  EXPECT_EQ(engine::ReadWholeFile(dir / entries[0]), garbage);
  EXPECT_TRUE(PullOf(handler).success);
}

TEST_F(LocalSaveHandlerTest, AFileOverTheLimitIsKeptAsideUnread) {
  WriteRaw("main.kv", "");
  // The size is 200 * 2^30 bytes; the ull suffix is needed because 200 << 30 does not fit in an
  // int. The handler has to check the size before it reads.
  fs::resize_file(dir / "main.kv", 200ull << 30);  // sparse: reading it whole would need 200 GiB
  LocalSaveHandler handler(false);
  Answer a = PullOf(handler);
  EXPECT_EQ(a.calls, 1);
  EXPECT_FALSE(a.success);
  ASSERT_EQ(log.Count("is unreadable", engine::LogLevel::Warning), 1);
  const std::string line = log.Records().back().text;
  EXPECT_NE(line.find((dir / "main.kv").string()), std::string::npos) << line;
  EXPECT_NE(line.find("200 GiB"), std::string::npos) << line;
  ASSERT_EQ(dir.Entries().size(), 1u);
  EXPECT_TRUE(dir.Entries()[0].starts_with("main.kv.corrupt-"));
}

// A save file that is a link (into a synced folder, say) stays one: the commits go
// to the file it leads to, and a deletion deletes that file, not the link.
TEST_F(LocalSaveHandlerTest, ALinkedSaveFileIsWrittenReadAndDeletedThroughTheLink) {
  hh_test::TempFolder synced;
  // The link starts out with no target file; the first commit creates it.
  fs::create_symlink(synced / "haulhold.kv", dir / "main.kv");
  LocalSaveHandler handler(false);
  handler.Commit(game, "main.kv");
  EXPECT_TRUE(fs::is_symlink(dir / "main.kv"));
  EXPECT_EQ(engine::ReadWholeFile(synced / "haulhold.kv"), engine::nrbf::WriteDictionary(game));
  EXPECT_EQ(PullOf(handler).data, game);

  bool deleted = false;
  // The answer is about the target. The link stays, so the commit further down brings the target
  // back in the same place.
  handler.Delete("main.kv", [&](bool d) { deleted = d; });
  EXPECT_TRUE(deleted);
  EXPECT_TRUE(synced.Entries().empty());
  EXPECT_TRUE(fs::is_symlink(dir / "main.kv"));
  handler.Commit(game, "main.kv");
  EXPECT_EQ(synced.Entries(), std::vector<std::string>{"haulhold.kv"});
}

TEST_F(LocalSaveHandlerTest, TestSwitchAndEditableModeAnswerOnceWithoutData) {
  WriteRaw("main.kv", engine::nrbf::WriteDictionary(game));
  LocalSaveHandler failing(false);
  failing.SetDebugTempFailToLoad(true);
  Answer a = PullOf(failing);
  EXPECT_EQ(a.calls, 1);
  EXPECT_FALSE(a.success);
  EXPECT_FALSE(a.data);

  LocalSaveHandler editable(true);
  Answer e = PullOf(editable);
  EXPECT_EQ(e.calls, 1);
  EXPECT_TRUE(e.success);
  EXPECT_FALSE(e.data) << "an editable save is never loaded";
  // The level differs from the stored one, 1 against 4, so a write would show in the comparison
  // below.
  editable.Commit(DataWith({{"CurrentLevel", KovoValue(int32_t{1})}}), "main.kv");
  EXPECT_EQ(engine::ReadWholeFile(dir / "main.kv"), engine::nrbf::WriteDictionary(game)) << "editable writes nothing";
  // The test switch comes before editable mode: with both on, the pull fails instead of succeeding
  // without data.
  editable.SetDebugTempFailToLoad(true);
  EXPECT_FALSE(PullOf(editable).success);
  EXPECT_EQ(dir.Entries(), std::vector<std::string>{"main.kv"});
}

TEST_F(LocalSaveHandlerTest, WithTheTestSwitchTheFilePullIsIncompleteAndNew) {
  WriteRaw("main.kv", engine::nrbf::WriteDictionary(game));
  auto handler = std::make_shared<LocalSaveHandler>(false);
  handler->SetDebugTempFailToLoad(true);
  Halvory::Kovo::KovoFile file("main.kv", {handler});
  // The handler has a good file but reports failure, so the KovoFile gets no copy: the pull is
  // incomplete and the data is a new empty dictionary.
  file.Pull();
  EXPECT_FALSE(file.PullResults().IsComplete());
  EXPECT_TRUE(file.PullResults().IsDataNew());
  EXPECT_TRUE(file.Data() && file.Data()->Empty());
}

TEST_F(LocalSaveHandlerTest, ExistsAndDeleteReportWhatIsThere) {
  LocalSaveHandler handler(false);
  std::vector<bool> heard;
  auto record = [&](bool b) { heard.push_back(b); };
  handler.Exists("main.kv", record);
  handler.Commit(game, "main.kv");
  handler.Exists("main.kv", record);
  handler.Delete("main.kv", record);
  handler.Delete("main.kv", record);
  handler.Delete("main.kv", nullptr);
  // In order: not there, there after the commit, deleted, nothing left to delete.
  EXPECT_EQ(heard, (std::vector<bool>{false, true, true, false}));
  EXPECT_TRUE(dir.Entries().empty());

  // Something else in the file's place is not the save file, whatever its name.
  fs::create_directory(dir / "main.kv");
  // A folder is not deleted, and the answer is false as for a missing file.
  handler.Delete("main.kv", record);
  EXPECT_EQ(heard.back(), false);
  EXPECT_TRUE(fs::is_directory(dir / "main.kv"));
}

TEST_F(LocalSaveHandlerTest, AFolderThatCannotBeMadeFailsTheCommit) {
  WriteRaw("blocker", "a file where the folder should be");
  env.folder = dir / "blocker" / "data";
  LocalSaveHandler handler(false);
  EXPECT_THROW(handler.Commit(game, "main.kv"), Halvory::Kovo::SaveFileException);
  // No data folder at all: the pull fails with one warning, the commit raises.
  env.folder.reset();
  // A pull reports failure through its callback, while a commit has none and has to throw.
  Answer a = PullOf(handler);
  EXPECT_EQ(a.calls, 1);
  EXPECT_FALSE(a.success);
  EXPECT_THROW(handler.Commit(game, "main.kv"), Halvory::Kovo::SaveFileException);
  // A name that would leave the folder is refused, never written.
  env.folder = dir.Path();
  // The .. would lead to the parent of the data folder, so the name is refused before anything is
  // written.
  EXPECT_THROW(handler.Commit(game, "../main.kv"), Halvory::Kovo::SaveFileException);
  EXPECT_EQ(dir.Entries(), std::vector<std::string>{"blocker"});
}

}  // namespace
