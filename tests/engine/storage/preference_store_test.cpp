/*
 * Runs a string-to-string preference store mostly against real files in a temporary folder. Values
 * set in memory reach the disk through Save, and a second store opened on the same path must read
 * them back. A file that can't be used is moved aside with one warning, so the store starts empty
 * and the next Save leaves the old bytes alone. With a background writer, Save only hands the data
 * over, and a failure is told by a later call. The last test reaches the store through a scene's
 * storage module.
 */
#include "engine/storage/preference_store.h"

#include <gtest/gtest.h>

#include <fstream>

#include "engine/core/log.h"
#include "engine/core/scene.h"
#include "engine/storage/atomic_file.h"
#include "engine/storage/json.h"
#include "engine/storage/storage_module.h"
#include "tests/support/temp_folder.h"

namespace {

namespace fs = std::filesystem;
using engine::LogCapture;
using engine::LogLevel;
using engine::PreferenceStore;

// A file that can't be read yields a marker text, so a comparison fails and shows it.
std::string Read(const fs::path& file) { return engine::ReadWholeFile(file).value_or("<unreadable>"); }

class PreferenceStoreTest : public testing::Test {
 protected:
  // Members are built in the order they are declared, and file is computed from dir, so dir has to
  // come first.
  hh_test::TempFolder dir;
  fs::path file = dir / "prefs.json";
  LogCapture log;
};

TEST_F(PreferenceStoreTest, KeysRoundTripThroughTheFile) {
  const std::map<std::string, std::string> values = {
      {"CurrentLevel", "12"},
      {"building_3", R"({"level":2,"price":[1,0,4]})"},
      {"ключ ✓", "värde\nwith \"quotes\" and \\"},
      {"empty", ""},
  };
  {
    PreferenceStore store(file);
    EXPECT_TRUE(store.Keys().empty());
    for (const auto& [key, value] : values) store.SetString(key, value);
    store.SetString("gone", "x");
    store.DeleteKey("gone");
    // Deleting a key that was never set is allowed, and the log check further down shows that it
    // brings no warning.
    store.DeleteKey("never there");
    EXPECT_TRUE(store.HasKey("empty"));
    EXPECT_FALSE(store.HasKey("gone"));
    EXPECT_EQ(store.GetString("gone", "fallback"), "fallback");
    ASSERT_TRUE(store.Save());
  }
  // A temporary file left behind by saving would show up here as a second entry.
  EXPECT_EQ(dir.Entries(), std::vector<std::string>{"prefs.json"});
  // A plain JSON object, keys in sorted order, so the file diffs cleanly.
  const std::string text = Read(file);
  ASSERT_TRUE(engine::ParseJson(text).has_value()) << text;
  // The order is by byte value: uppercase C (0x43) comes before lowercase b (0x62).
  EXPECT_LT(text.find("\"CurrentLevel\""), text.find("\"building_3\""));
  EXPECT_LT(text.find("\"building_3\""), text.find("\"empty\""));

  PreferenceStore again(file);
  std::map<std::string, std::string> read;
  for (const std::string& key : again.Keys()) read[key] = again.GetString(key);
  EXPECT_EQ(read, values);
  // The streamed part is evaluated only when the check fails, so front() is not called on an empty
  // list.
  EXPECT_TRUE(log.Records().empty()) << log.Lines().front();

  again.DeleteAll();
  ASSERT_TRUE(again.Save());
  EXPECT_TRUE(PreferenceStore(file).Keys().empty());
}

TEST_F(PreferenceStoreTest, CorruptFileIsKeptAsideAndReplacedOnSave) {
  struct Case {
    const char* name;
    std::string bytes;
  };
  // One bad entry makes the whole file unusable: the good "a" beside a number is not kept. The NUL
  // case gives its length because a plain literal would end at the NUL: 10 bytes of valid JSON,
  // the NUL and 4 more bytes make 15.
  const Case cases[] = {
      {"not JSON", "CurrentLevel=3"},
      {"JSON array", R"(["a", "b"])"},
      {"JSON string", R"("a")"},
      {"non-string value", R"({"a": "x", "b": 1})"},
      {"nested object", R"({"a": {"b": "c"}})"},
      {"truncated", R"({"a": "x", "b": "y)"},
      {"empty file", ""},
      {"bad UTF-8", "{\"a\": \"\xff\xfe\"}"},
      {"NUL inside", std::string("{\"a\": \"x\"}\0junk", 15)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The entry count below must see this case's file alone, so the folder is emptied, and the log
    // is cleared just before the store opens.
    fs::remove_all(dir.Path());
    fs::create_directory(dir.Path());
    ASSERT_TRUE(engine::WriteFileAtomically(file, c.bytes));
    log.Clear();

    PreferenceStore store(file);
    EXPECT_TRUE(store.Keys().empty());
    ASSERT_EQ(log.Records().size(), 1u);
    const engine::LogRecord& warning = log.Records()[0];
    EXPECT_EQ(warning.level, LogLevel::Warning);
    std::vector<std::string> entries = dir.Entries();
    // A single entry means the bad file was moved and not copied: nothing is left at its old path.
    ASSERT_EQ(entries.size(), 1u);
    const fs::path aside = dir / entries[0];
    EXPECT_EQ(entries[0].rfind("prefs.json.corrupt-", 0), 0u) << entries[0];
    EXPECT_EQ(Read(aside), c.bytes);
    // The set-aside path begins with the original path, so the closing quote is needed to show
    // that the original is named in its own right.
    EXPECT_NE(warning.text.find(file.string() + "'"), std::string::npos) << warning.text;
    EXPECT_NE(warning.text.find(aside.string()), std::string::npos) << warning.text;

    store.SetString("isSoundEnabled", "True");
    ASSERT_TRUE(store.Save());
    log.Clear();
    PreferenceStore reread(file);
    EXPECT_EQ(reread.Keys(), std::vector<std::string>{"isSoundEnabled"});
    EXPECT_TRUE(log.Records().empty());
    EXPECT_EQ(Read(aside), c.bytes);
  }
}

TEST_F(PreferenceStoreTest, UnreadableFileIsKeptAsideToo) {
  // A directory at the file's path exists but can't be read as a file. It is moved aside as well,
  // so the folder ends up with that directory and the newly saved file.
  fs::create_directory(file);
  PreferenceStore store(file);
  EXPECT_EQ(log.Count("is unusable", LogLevel::Warning), 1);
  EXPECT_FALSE(fs::exists(file));
  store.SetString("a", "b");
  EXPECT_TRUE(store.Save());
  EXPECT_EQ(dir.Entries().size(), 2u);
}

TEST_F(PreferenceStoreTest, FailedSaveWarnsOnceAndKeepsValues) {
  // Save does not create the missing parent folder, so the write fails while the value stays in
  // memory.
  PreferenceStore store(dir / "absent" / "prefs.json");
  store.SetString("a", "b");
  EXPECT_FALSE(store.Save());
  EXPECT_EQ(log.Records().size(), 1u);
  EXPECT_EQ(log.Count((dir / "absent" / "prefs.json").string(), LogLevel::Warning), 1);
  EXPECT_EQ(store.GetString("a"), "b");
}

TEST_F(PreferenceStoreTest, AHugeFileIsKeptAsideUnread) {
  { std::ofstream(file).close(); }
  fs::resize_file(file, 200ull << 30);  // sparse: a read would try to hold 200 GiB
  PreferenceStore store(file);
  EXPECT_TRUE(store.Keys().empty());
  ASSERT_EQ(log.Count("is unusable", LogLevel::Warning), 1);
  // 200ull << 30 is 200 times 2^30 bytes, too large for a 32-bit integer, hence the ull.
  EXPECT_NE(log.Records()[0].text.find("200 GiB"), std::string::npos) << log.Records()[0].text;
  EXPECT_FALSE(fs::exists(file));
  ASSERT_EQ(dir.Entries().size(), 1u);
  EXPECT_EQ(fs::file_size(dir / dir.Entries()[0]), 200ull << 30);
}

TEST_F(PreferenceStoreTest, WithAWriterSavesGoToItAndItsFailuresAreToldOnce) {
  // The store is given a pointer to the writer, so the writer is declared first and outlives it.
  engine::BackgroundFileWriter writer;
  const fs::path nowhere = dir / "absent" / "prefs.json";
  PreferenceStore store(nowhere, &writer);
  store.SetString("a", "b");
  EXPECT_TRUE(store.Save()) << "handed over";
  // True from Save meant only that the write was accepted. Flush brings back its outcome, here a
  // failure with the first warning.
  EXPECT_FALSE(store.Flush());
  EXPECT_EQ(log.Count(nowhere.string(), LogLevel::Warning), 1);
  store.Save();
  // Drain lets the second write fail while the folder is still absent; otherwise it might run
  // after the folder is made and succeed.
  writer.Drain();
  EXPECT_EQ(log.Count(nowhere.string(), LogLevel::Warning), 1) << "told on the caller's thread, at its next look";

  fs::create_directory(dir / "absent");
  // This call reports the second write's failure, which takes the count to 2, and hands over a
  // third write that can now succeed.
  store.Save();
  EXPECT_EQ(log.Count(nowhere.string(), LogLevel::Warning), 2);
  EXPECT_TRUE(store.Flush());
  EXPECT_EQ(log.Count(nowhere.string(), LogLevel::Warning), 2);
  EXPECT_EQ(PreferenceStore(nowhere).GetString("a"), "b");
}

TEST(PreferenceStoreParse, AcceptsObjectsOfStringsOnly) {
  EXPECT_EQ(PreferenceStore::Parse("{}"), PreferenceStore::Values{});
  // Whitespace around the object is accepted, and of two equal keys the last one wins.
  EXPECT_EQ(PreferenceStore::Parse(" {\"a\":\"1\",\"a\":\"2\"}\n"), (PreferenceStore::Values{{"a", "2"}}));
  std::string error;
  EXPECT_EQ(PreferenceStore::Parse("[1]", &error), std::nullopt);
  EXPECT_EQ(error, "not a JSON object");
  // Brackets nested 100,000 deep could exhaust the stack of a parser that recurses once per level.
  // They must end in the same plain error as "[1]".
  EXPECT_EQ(PreferenceStore::Parse(std::string(100000, '[') + std::string(100000, ']'), &error), std::nullopt);
  EXPECT_EQ(error, "not a JSON object");
  EXPECT_EQ(PreferenceStore::Parse("{\"a\":", &error), std::nullopt);
  EXPECT_EQ(error, "not valid JSON");
}

TEST(StorageModule, OpensPreferencesInItsFolderOnFirstUse) {
  hh_test::TempFolder dir;
  const fs::path folder = dir / "nested" / "data";
  {
    engine::Scene scene;
    auto& storage = scene.AddModule<engine::Storage>(folder);
    EXPECT_EQ(&scene.Module<engine::Storage>(), &storage);
    // Adding the module leaves the disk alone; the folder and its missing parent appear with the
    // first call of Preferences().
    EXPECT_FALSE(fs::exists(folder));
    engine::PreferenceStore& prefs = storage.Preferences();
    EXPECT_TRUE(fs::is_directory(folder));
    EXPECT_EQ(prefs.FilePath(), folder / "prefs.json");
    prefs.SetString("GoldAmount", "40");
    ASSERT_TRUE(prefs.Save());
  }
  // The first scene is gone by now, so the value has to come from the saved file.
  engine::Scene next;
  EXPECT_EQ(next.AddModule<engine::Storage>(folder).Preferences().GetString("GoldAmount"), "40");
}

}  // namespace
