// The save file: encoding the game's eight keys, decoding them, and a whole commit
// (the library's commit, the encoding and the atomic, flushed write of "main.kv").
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <filesystem>
#include <string>

#include "engine/core/scene_static.h"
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
  int FrameCount() const override { return 100; }
  float RealtimeSinceStartup() const override { return now; }
  std::optional<std::filesystem::path> PersistentDataPath() const override { return path; }
};

// What one frame's deferred commit costs the main thread.
void CommitGameKeys(benchmark::State& state) {
  std::string pattern = (std::filesystem::temp_directory_path() / "haulhold-bench-XXXXXX").string();
  if (mkdtemp(pattern.data()) == nullptr) {
    state.SkipWithError("mkdtemp failed");
    return;
  }
  engine::ResetSceneStatics();
  Folder env;
  env.path = pattern;
  Halvory::Kovo::Kovo::SetEnvironment(&env);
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
  for (auto _ : state) {
    env.now += 0.016f;
    Halvory::Kovo::Kovo::Commit();
  }
  engine::ResetSceneStatics();
  std::filesystem::remove_all(pattern);
}
BENCHMARK(CommitGameKeys)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
