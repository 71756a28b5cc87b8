#pragma once
// Stand-ins for the save library's environment and handlers, and a fixture that
// gives each test a clean library.
#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/log.h"
#include "engine/core/scene_static.h"
#include "save/kovo.h"

namespace hh_test::kovo {

using Halvory::Kovo::IKovoFileSaveHandler;
using Halvory::Kovo::KovoData;
using Halvory::Kovo::KovoValue;
using Halvory::Kovo::PullCallback;
using Halvory::Kovo::SaveHandlerPullResult;

struct FakeEnvironment : Halvory::Kovo::KovoEnvironment {
  int frame = 0;
  float now = 0;
  std::optional<std::filesystem::path> folder;
  int FrameCount() const override { return frame; }
  float RealtimeSinceStartup() const override { return now; }
  std::optional<std::filesystem::path> PersistentDataPath() const override { return folder; }
};

// Answers pulls with `stored` (inside the call, or later with AnswerNow), records commits.
class FakeHandler : public IKovoFileSaveHandler {
 public:
  std::optional<KovoData> stored;
  bool succeeds = true;
  bool answersLater = false;
  bool failCommits = false;
  std::vector<KovoData> commits;
  int pulls = 0;

  SaveHandlerPullResult LastPullResult() const override { return last_; }
  void Commit(const KovoData& data, const std::string&) override {
    if (failCommits) throw Halvory::Kovo::SaveFileException("disk full");
    commits.push_back(data);
    stored = data;
  }
  void Pull(const std::string&, PullCallback onPulled) override {
    ++pulls;
    pending_ = std::move(onPulled);
    if (!answersLater) AnswerNow();
  }
  void AnswerNow() {
    last_ = SaveHandlerPullResult(succeeds);
    PullCallback callback = std::move(pending_);
    callback(*this, succeeds ? stored : std::nullopt);
  }
  void Exists(const std::string&, std::function<void(bool)> callback) override { callback(stored.has_value()); }
  void Delete(const std::string&, std::function<void(bool)> callback) override {
    const bool had = stored.has_value();
    stored.reset();
    callback(had);
  }

 private:
  SaveHandlerPullResult last_{false};
  PullCallback pending_;
};

inline KovoData DataWith(std::initializer_list<std::pair<const char*, KovoValue>> values) {
  KovoData d;
  for (const auto& [k, v] : values) d.Set(k, v);
  return d;
}

// A library reset before and after each test, with a fake environment installed.
class KovoFixture : public testing::Test {
 protected:
  KovoFixture() {
    engine::ResetSceneStatics();
    Halvory::Kovo::Kovo::SetEnvironment(&env);
  }
  ~KovoFixture() override { engine::ResetSceneStatics(); }

  // Registers one file with these handlers as save number 1.
  std::shared_ptr<Halvory::Kovo::KovoFile> Setup(std::vector<std::shared_ptr<IKovoFileSaveHandler>> handlers) {
    auto file = std::make_shared<Halvory::Kovo::KovoFile>("main.kv", std::move(handlers));
    Halvory::Kovo::Kovo::Initialize(1, {file});
    return file;
  }

  FakeEnvironment env;
  engine::LogCapture log;
};

}  // namespace hh_test::kovo
