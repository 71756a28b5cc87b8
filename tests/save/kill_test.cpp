// A game process that commits every frame is killed with SIGKILL at random moments,
// many times over: the save file must always load, whole, as one of the states the
// game committed, and never go back to an older one.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <random>
#include <thread>

#include "engine/storage/atomic_file.h"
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
  std::uniform_int_distribution<int> delayMicros(2000, 40000);
  int last = 0, advanced = 0;
  for (int round = 0; round < 60; ++round) {
    pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) RunForever(dir.Path());
    std::this_thread::sleep_for(std::chrono::microseconds(delayMicros(random)));
    kill(child, SIGKILL);
    int status = 0;
    waitpid(child, &status, 0);
    ASSERT_TRUE(WIFSIGNALED(status)) << "the child ended by itself";

    std::optional<std::string> bytes = engine::ReadWholeFile(file);
    ASSERT_TRUE(bytes) << "round " << round << ": the save file is gone";
    engine::nrbf::ReadResult read = engine::nrbf::ReadDictionary(*bytes);
    ASSERT_TRUE(read) << "round " << round << ": " << read.error.Message();
    const int count = *read.dictionary->Find("Count")->Get<int32_t>();
    EXPECT_EQ(*read.dictionary->Find("Twice")->Get<uint64_t>(), uint64_t(count) * 2) << "round " << round;
    EXPECT_GE(count, last) << "round " << round << " went back to an older state";
    advanced += count > last;
    last = count;
  }
  // The kills must land while the game is committing, or the test proves nothing.
  EXPECT_GT(advanced, 30);
}

}  // namespace
