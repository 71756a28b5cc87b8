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
  Kovo::SetEnvironment(&*environment_);
  handler = std::make_shared<LocalSaveHandler>(false);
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
  try {
    if (atQuit) {
      Kovo::CommitOnQuit();
    } else {
      Kovo::Update();
    }
  } catch (const std::exception& e) {
    if (!commitFailing_)
      engine::Log::Warning(engine::Format("Kovo - saving failed ({0}); retrying every frame.", e.what()));
    commitFailing_ = true;
    return;
  }
  if (commitFailing_ && !Kovo::HasUnwrittenChanges()) {
    commitFailing_ = false;
    engine::Log::Info("Kovo - saving works again.");
  }
}

void KovoInitializer::OnDestroy() {
  if (*instance == this) instance = nullptr;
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
