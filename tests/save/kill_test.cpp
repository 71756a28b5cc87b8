// A game process that commits every frame is killed with SIGKILL at random moments,
// many times over: the save file must always load, whole, as one of the states the
// game committed, and never go back to an older one. Each run takes the data
// folder's lock as the game does, which clears what the killed run before it left.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <random>
#include <thread>

#include "engine/storage/atomic_file.h"
#include "engine/storage/folder_lock.h"
#include "engine/storage/nrbf/reader.h"
#include "engine/storage/nrbf/writer.h"
#include "save/kovo.h"
#include "tests/save/save_game.h"
#include "tests/support/temp_folder.h"

namespace {

namespace fs = std::filesystem;
using Halvory::Kovo::Kovo;

// Counts up every frame from the value it loaded; Check and Twice always agree.
class Counter : public engine::Component {
 public:
  void Awake() override { Kovo::OnDefaultSavePulled().Add(this, &Counter::OnLoad); }
  void OnLoad() { count_ = Kovo::Load<int>("Count", 0); }
  void Update() override {
    ++count_;
    Kovo::Save("Count", count_);
    Kovo::Save("Twice", uint64_t(count_) * 2);
  }

 private:
  int count_ = 0;
};

[[noreturn]] void RunForever(const fs::path& folder) {
  // The killed run before this one has let go of it with its death.
  std::optional<engine::FolderLock> lock = engine::FolderLock::Take(folder, "game", std::chrono::seconds(5));
  if (!lock) _exit(3);
  hh_test::kovo::SaveGame game(folder);
  game.driver.scene().CreateObject("Counter").AddComponent<Counter>();
  for (;;) game.driver.Step();
}

TEST(KovoKill, ACommitCutAnywhereLeavesAWholeFile) {
  hh_test::TempFolder dir;
  const fs::path file = dir / "main.kv";
  {
    engine::nrbf::Dictionary start;
    start.Set("Count", engine::nrbf::Value(int32_t{0}));
    start.Set("Twice", engine::nrbf::Value(uint64_t{0}));
    ASSERT_TRUE(engine::WriteFileAtomically(file, engine::nrbf::WriteDictionary(start)));
  }
  std::mt19937 random(20241223);
  std::uniform_int_distribution<int> delayMicros(0, 5000);
  auto countOnDisk = [&](int round) -> int {
    std::optional<std::string> bytes = engine::ReadWholeFile(file);
    EXPECT_TRUE(bytes) << "round " << round << ": the save file is gone";
    engine::nrbf::ReadResult read = engine::nrbf::ReadDictionary(bytes.value_or(""));
    EXPECT_TRUE(read) << "round " << round << ": " << read.error.Message();
    if (!read) return -1;
    const int count = *read.dictionary->Find("Count")->Get<int32_t>();
    EXPECT_EQ(*read.dictionary->Find("Twice")->Get<uint64_t>(), uint64_t(count) * 2) << "round " << round;
    return count;
  };
  auto temporaries = [&] {
    int found = 0;
    for (const std::string& name : dir.Entries()) found += name.starts_with(".main.kv.tmp-");
    return found;
  };
  int last = 0;
  int cutWrites = 0;
  for (int round = 0; round < 60; ++round) {
    pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) RunForever(dir.Path());
    // Once this run has committed, kill it a random moment later, mid-commit or between.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (countOnDisk(round) <= last && std::chrono::steady_clock::now() < deadline && !testing::Test::HasFailure())
      std::this_thread::sleep_for(std::chrono::microseconds(500));
    std::this_thread::sleep_for(std::chrono::microseconds(delayMicros(random)));
    kill(child, SIGKILL);
    int status = 0;
    waitpid(child, &status, 0);
    ASSERT_TRUE(WIFSIGNALED(status)) << "the child ended by itself";
    const int count = countOnDisk(round);
    ASSERT_GT(count, last) << "round " << round << ": no progress, or back to an older state";
    last = count;
    // One writer, one write at a time: at most this run's own cut-off temporary is
    // left, the earlier runs' were swept when the lock was taken.
    const int left = temporaries();
    ASSERT_LE(left, 1) << "round " << round;
    cutWrites += left;
  }
  // A kill inside a write leaves its temporary behind (never the save file itself):
  // some must have landed there, or the test proved nothing.
  EXPECT_GT(cutWrites, 0);
}

}  // namespace
