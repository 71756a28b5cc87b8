// The save file: encoding the game's eight keys, decoding them, and a commit: what it
// costs the main thread when the atomic, flushed write of "main.kv" is done there
// (as it was) and when it is handed to the storage's writer thread, and how long a
// commit takes until it is on disk. And `save show` of large files.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "app/save_text.h"
#include "engine/core/scene_static.h"
#include "engine/storage/file_writer.h"
#include "engine/storage/nrbf/reader.h"
#include "engine/storage/nrbf/writer.h"
#include "save/kovo.h"
#include "save/local_save_handler.h"

namespace {

using engine::nrbf::Dictionary;
using engine::nrbf::Value;

Dictionary GameKeys() {
  Dictionary d;
  d.Set("CurrentLevel", Value(int32_t{37}));
  d.Set("currentLevelsIndex", Value(int32_t{5}));
  d.Set("currentThemeIndex", Value(int32_t{2}));
  d.Set("GoldAmount", Value(uint64_t{123456}));
  d.Set("GemsAmount", Value(uint64_t{78}));
  d.Set("isSoundEnabled", Value(true));
  d.Set("isVibroEnabled", Value(false));
  d.Set("KovoCommitTimestamp", Value(4321.5f));
  return d;
}

void EncodeGameKeys(benchmark::State& state) {
  const Dictionary d = GameKeys();
  for (auto _ : state) benchmark::DoNotOptimize(engine::nrbf::WriteDictionary(d));
  state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(engine::nrbf::WriteDictionary(d).size()));
}
BENCHMARK(EncodeGameKeys);

void DecodeGameKeys(benchmark::State& state) {
  const std::string file = engine::nrbf::WriteDictionary(GameKeys());
  for (auto _ : state) benchmark::DoNotOptimize(engine::nrbf::ReadDictionary(file));
  state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(file.size()));
}
BENCHMARK(DecodeGameKeys);

struct Folder : Halvory::Kovo::KovoEnvironment {
  std::filesystem::path path;
  float now = 0;
  engine::FileWriter* writer = nullptr;
  int FrameCount() const override { return 100; }
  float RealtimeSinceStartup() const override { return now; }
  std::optional<std::filesystem::path> PersistentDataPath() const override { return path; }
  engine::FileWriter* Writer() const override { return writer; }
};

// The library with the game's keys saved, committing into a fresh folder.
class CommitFixture {
 public:
  explicit CommitFixture(benchmark::State& state, engine::FileWriter* writer) {
    std::string pattern = (std::filesystem::temp_directory_path() / "haulhold-bench-XXXXXX").string();
    if (mkdtemp(pattern.data()) == nullptr) {
      state.SkipWithError("mkdtemp failed");
      return;
    }
    engine::ResetSceneStatics();
    env_.path = pattern;
    env_.writer = writer;
    Halvory::Kovo::Kovo::SetEnvironment(&env_);
    auto handler = std::make_shared<Halvory::Kovo::LocalSaveHandler>(false);
    auto file = std::make_shared<Halvory::Kovo::KovoFile>(
        "main.kv", std::vector<std::shared_ptr<Halvory::Kovo::IKovoFileSaveHandler>>{handler});
    Halvory::Kovo::Kovo::Initialize(1, {file});
    Halvory::Kovo::Kovo::SetLogging(false);
    Halvory::Kovo::Kovo::Pull();
    const Dictionary keys = GameKeys();
    for (const auto& [key, value] : keys.Entries()) {
      if (const int32_t* i = value.Get<int32_t>()) Halvory::Kovo::Kovo::Save(key, *i);
      if (const uint64_t* u = value.Get<uint64_t>()) Halvory::Kovo::Kovo::Save(key, *u);
      if (const bool* b = value.Get<bool>()) Halvory::Kovo::Kovo::Save(key, *b);
    }
  }
  ~CommitFixture() {
    if (env_.writer != nullptr) env_.writer->Drain();
    engine::ResetSceneStatics();
    if (!env_.path.empty()) std::filesystem::remove_all(env_.path);
  }
  void Commit() {
    env_.now += 0.016f;
    Halvory::Kovo::Kovo::Commit();
  }

 private:
  Folder env_;
};

// What one frame's deferred commit cost the main thread when it wrote and flushed
// the file itself (no writer: what every commit did before the writer thread).
void CommitWritingOnTheMainThread(benchmark::State& state) {
  CommitFixture fixture(state, nullptr);
  for (auto _ : state) fixture.Commit();
}
BENCHMARK(CommitWritingOnTheMainThread)->Unit(benchmark::kMicrosecond);

// What it costs the main thread now: encoding, and handing the bytes to the writer.
// Commits come faster here than the disk takes them, so most replace a waiting one,
// as a game's would if the disk fell behind.
void CommitHandedToTheWriter(benchmark::State& state) {
  engine::BackgroundFileWriter writer;
  CommitFixture fixture(state, &writer);
  for (auto _ : state) fixture.Commit();
}
BENCHMARK(CommitHandedToTheWriter)->Unit(benchmark::kMicrosecond);

// The same with the writer idle: each commit comes after the last one is on disk,
// as a game's usually does. The main thread has just slept through that write, so
// its caches are cold; the median says what a typical commit costs.
void CommitHandedToAnIdleWriter(benchmark::State& state) {
  engine::BackgroundFileWriter writer;
  CommitFixture fixture(state, &writer);
  std::vector<double> micros;
  for (auto _ : state) {
    writer.Drain();
    const auto begin = std::chrono::steady_clock::now();
    fixture.Commit();
    const std::chrono::duration<double> took = std::chrono::steady_clock::now() - begin;
    state.SetIterationTime(took.count());
    micros.push_back(took.count() * 1e6);
  }
  std::sort(micros.begin(), micros.end());
  if (!micros.empty()) state.counters["median_us"] = micros[micros.size() / 2];
}
BENCHMARK(CommitHandedToAnIdleWriter)->Unit(benchmark::kMicrosecond)->UseManualTime()->Iterations(2000);

// A whole commit until "main.kv" is on disk, flushed, with the writer thread doing
// the writing.
void CommitUntilOnDisk(benchmark::State& state) {
  engine::BackgroundFileWriter writer;
  CommitFixture fixture(state, &writer);
  for (auto _ : state) {
    fixture.Commit();
    writer.Drain();
  }
}
BENCHMARK(CommitUntilOnDisk)->Unit(benchmark::kMicrosecond)->UseRealTime();

// `save show`'s text for a file of N keys: linear in N (it was quadratic).
void ShowKeys(benchmark::State& state) {
  Dictionary d;
  for (int64_t i = 0; i < state.range(0); ++i) d.Set("key" + std::to_string(i), Value(int32_t(i)));
  for (auto _ : state) benchmark::DoNotOptimize(haulhold::app::SaveFileJson(d));
  state.SetComplexityN(state.range(0));
}
BENCHMARK(ShowKeys)->RangeMultiplier(4)->Range(1 << 10, 1 << 18)->Unit(benchmark::kMillisecond)->Complexity();

}  // namespace

BENCHMARK_MAIN();
