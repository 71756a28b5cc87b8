/*
 * Ties together the environment this component holds, the local handler shared through a scene
 * static, and the library that uses both. Each commit step first collects failures of earlier
 * background writes and then lets the library commit, so thrown errors and late write errors end
 * in the same ReportFailure and the same commitFailing_ flag.
 */
#include "save/kovo_initializer.h"

#include "engine/core/log.h"
#include "engine/core/scene.h"
#include "engine/core/scene_static.h"
#include "engine/input/input.h"
#include "save/kovo.h"
#include "save/local_save_handler.h"

namespace Halvory::Kovo {

namespace {
engine::SceneStatic<KovoInitializer*> instance;
engine::SceneStatic<std::shared_ptr<IKovoFileSaveHandler>> handler;

void LogDeleted(bool deleted) {
  engine::Log::Error(deleted ? "Kovo Saves Deleted!" : "Kovo Error while deleting saves!");
}
}  // namespace

KovoInitializer* KovoInitializer::Instance() { return *instance; }

std::shared_ptr<IKovoFileSaveHandler> KovoInitializer::localHandler() { return *handler; }

void KovoInitializer::Awake() {
  instance = this;
  environment_.emplace(scene());
  // LocalSaveHandler asks Kovo::Environment() for its folder and writer on every call, and without
  // one it has no path to use.
  Kovo::SetEnvironment(&*environment_);
  auto local = std::make_shared<LocalSaveHandler>(false);
  // A plain pointer to reach the write-failure methods the interface lacks; the shared pointers
  // own the handler.
  local_ = local.get();
  handler = local;
  auto file = std::make_shared<KovoFile>(kMainFileName, std::vector<std::shared_ptr<IKovoFileSaveHandler>>{*handler});
  Kovo::Initialize(1, {file});
  Kovo::SetLogging(false);
}

void KovoInitializer::Update() {
  CommitStep(false);
  if (scene().Module<engine::Input>().GetKeyDown(engine::KeyCode::Delete)) ClearAllSaves();
}

void KovoInitializer::OnApplicationQuit() { CommitStep(true); }

void KovoInitializer::CommitStep(bool atQuit) {
  TookWriteFailure();
  try {
    if (atQuit) {
      Kovo::CommitOnQuit();
    } else {
      Kovo::Update();
    }
  } catch (const std::exception& e) {
    ReportFailure(e.what());
    return;
  }
  if (atQuit && local_ != nullptr) {
    local_->WaitForWrites();
    // No later frame follows a quit, so a failure found after the wait is reported here.
    if (TookWriteFailure()) return;
  }
  // A commit may only have handed its bytes to the writer, so the streak ends once no write is
  // pending either.
  if (commitFailing_ && !Kovo::HasUnwrittenChanges() && !(local_ != nullptr && local_->WritesPending())) {
    commitFailing_ = false;
    engine::Log::Info("Kovo - saving works again.");
  }
}

bool KovoInitializer::TookWriteFailure() {
  std::optional<std::string> failure = local_ != nullptr ? local_->TakeWriteFailure() : std::nullopt;
  if (!failure) return false;
  Kovo::CommitMarkDirty();
  ReportFailure(*failure);
  return true;
}

void KovoInitializer::ReportFailure(const std::string& reason) {
  if (!commitFailing_) engine::Log::Warning(engine::Format("Kovo - saving failed ({0}); retrying every frame.", reason));
  commitFailing_ = true;
}

void KovoInitializer::OnDestroy() {
  // Clears only what is still its own, so a newer instance keeps its registration.
  if (*instance == this) instance = nullptr;
  local_ = nullptr;
  if (environment_ && Kovo::Environment() == &*environment_) Kovo::SetEnvironment(nullptr);
}

void KovoInitializer::ClearAllSaves() {
  // Held here too: the callback below may drop the static one while it deletes.
  std::shared_ptr<IKovoFileSaveHandler> deleting = *handler;
  if (deleting) {
    deleting->Delete(kMainFileName, [](bool deleted) { LogDeleted(deleted); });
    return;
  }
  // Never created: a handler for this one deletion.
  deleting = std::make_shared<LocalSaveHandler>(false);
  handler = deleting;
  deleting->Delete(kMainFileName, [](bool deleted) {
    handler = nullptr;
    LogDeleted(deleted);
  });
}

}  // namespace Halvory::Kovo
