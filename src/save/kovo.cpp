/*
 * Keeps the registered files and the commit flags in per-scene state and forwards keyed operations
 * to the file that File() resolves. Files must be registered before one can become the default,
 * and the default file's pulled event is passed on through a listener that moves along with the
 * default. Marking a commit only records a flag and the frame; Update does the writing in a later
 * frame, and CommitOnQuit writes what is still outstanding.
 */
#include "save/kovo.h"

#include "engine/core/format.h"
#include "engine/core/log.h"
#include "engine/core/scene_static.h"

namespace Halvory::Kovo {

namespace {

struct KovoState {
  engine::Event<> onDefaultSavePulled;
  bool logging = true;
  bool autoCommit = true;
  std::vector<std::shared_ptr<KovoFile>> kovoFiles;
  int isCommitDirtyFrame = 0;
  bool isCommitDirty = false;
  // -1 until a default is chosen; then 1-based, so number 1 means kovoFiles[0].
  int defaultSaveNumber = -1;
  engine::ListenerId defaultFileListener = 0;
  // Kept apart from isCommitDirty, which Update clears even when Commit returned early; this one
  // falls only after all files have been written.
  bool unwrittenChanges = false;
  const KovoEnvironment* environment = nullptr;
};

engine::SceneStatic<KovoState> state;

// Without an environment the frame is 0, which Commit treats as start-up, so only WriteAll through
// CommitOnQuit still writes.
int FrameCount() { return state->environment ? state->environment->FrameCount() : 0; }

}  // namespace

void Kovo::Initialize(int defaultSaveNumber, std::vector<std::shared_ptr<KovoFile>> files) {
  for (auto& file : files) RegisterKovoFile(std::move(file));
  SetDefaultSaveNumber(defaultSaveNumber);
}

void Kovo::RegisterKovoFile(std::shared_ptr<KovoFile> saveFileData) { state->kovoFiles.push_back(std::move(saveFileData)); }

int Kovo::DefaultSaveNumber() { return state->defaultSaveNumber; }

void Kovo::SetDefaultSaveNumber(int value) {
  if (value <= 0) {
    engine::Log::Error("DefaultSaveNumber cant be lesser that 1");
    return;
  }
  // Checked before the old listener is removed, so a throw leaves the former default working.
  if (static_cast<size_t>(value) > state->kovoFiles.size())
    throw IndexOutOfRangeException(engine::Format("Kovo - default save number {0} is past the {1} registered files",
                                                  value, state->kovoFiles.size()));
  // Without this removal, pulls of the former default file would still raise the default event.
  if (state->defaultSaveNumber != -1)
    state->kovoFiles[static_cast<size_t>(state->defaultSaveNumber - 1)]->OnPulled().Remove(state->defaultFileListener);
  state->defaultSaveNumber = value;
  state->defaultFileListener =
      state->kovoFiles[static_cast<size_t>(value - 1)]->OnPulled().Add([] { OnDefaultSavePulledEventHandler(); });
}

engine::Event<>& Kovo::OnDefaultSavePulled() { return state->onDefaultSavePulled; }

void Kovo::OnDefaultSavePulledEventHandler() {
  if (state->onDefaultSavePulled.HasListeners()) state->onDefaultSavePulled.Raise();
}

KovoFile& Kovo::File(int fileIndex) {
  // With default number 2, -1 resolves to index 1; with no default chosen it becomes -2 and fails
  // the range check below.
  const int index = fileIndex == -1 ? state->defaultSaveNumber - 1 : fileIndex;
  if (index < 0 || static_cast<size_t>(index) >= state->kovoFiles.size()) {
    if (fileIndex == -1)
      throw IndexOutOfRangeException(engine::Format("Kovo - no default file (default save number {0}, {1} files)",
                                                    state->defaultSaveNumber, state->kovoFiles.size()));
    throw IndexOutOfRangeException(
        engine::Format("Kovo - file index {0} is outside the {1} registered files", fileIndex, state->kovoFiles.size()));
  }
  return *state->kovoFiles[static_cast<size_t>(index)];
}

bool Kovo::KeyExists(std::string_view key, int fileIndex) { return File(fileIndex).KeyExists(key); }

void Kovo::RemoveKey(std::string_view key, int fileIndex) { File(fileIndex).RemoveKey(key); }

void Kovo::CommitMarkDirty() {
  if (state->logging) engine::Log::Info("Kovo - CommitMarkDirty");
  state->isCommitDirty = true;
  state->isCommitDirtyFrame = FrameCount();
  state->unwrittenChanges = true;
}

void Kovo::Update() {
  // A new mark moves the recorded frame: marks in frames 10 and 11, each made before that frame's
  // Update, are written together in frame 12.
  if (state->isCommitDirty && state->isCommitDirtyFrame != FrameCount()) {
    Commit();
    // Lowered after Commit, so when a handler throws the flag stays up and the next Update tries
    // again.
    state->isCommitDirty = false;
  }
}

void Kovo::Commit() {
  // The first frames belong to start-up: nothing is written then.
  const int frame = FrameCount();
  if (frame < 5) return;
  if (state->logging) engine::Log::Info(engine::Format("Kovo - Commiting at frame {0}", frame));
  WriteAll();
}

void Kovo::WriteAll() {
  // Copied: a handler may register files while we write.
  auto files = state->kovoFiles;
  for (const auto& file : files) file->Commit();
  // Reached only when no handler threw; otherwise the changes still count as unwritten.
  state->unwrittenChanges = false;
}

bool Kovo::HasUnwrittenChanges() { return state->unwrittenChanges; }

void Kovo::CommitOnQuit() {
  // Looks at marks alone: with auto-commit off, a save that was not followed by CommitMarkDirty
  // does not trigger a write here.
  if (!state->unwrittenChanges) return;
  if (state->logging) engine::Log::Info(engine::Format("Kovo - Commiting at quit, frame {0}", FrameCount()));
  WriteAll();
  // Keeps an Update that still runs afterwards from writing the same data again.
  state->isCommitDirty = false;
}

void Kovo::Pull(int fileIndex) { File(fileIndex).Pull(); }

void Kovo::RepeatPull(KovoFile::RepeatPullCallback onPulled, int fileIndex) {
  File(fileIndex).RepeatPull(std::move(onPulled));
}

bool Kovo::Logging() { return state->logging; }
void Kovo::SetLogging(bool logging) { state->logging = logging; }
bool Kovo::AutoCommit() { return state->autoCommit; }
void Kovo::SetAutoCommit(bool autoCommit) { state->autoCommit = autoCommit; }

const std::vector<std::shared_ptr<KovoFile>>& Kovo::KovoFiles() { return state->kovoFiles; }
KovoFile& Kovo::DefaultKovoFile() { return File(-1); }
bool Kovo::IsCommitDirty() { return state->isCommitDirty; }
int Kovo::IsCommitDirtyFrame() { return state->isCommitDirtyFrame; }

void Kovo::SetEnvironment(const KovoEnvironment* environment) { state->environment = environment; }
const KovoEnvironment* Kovo::Environment() { return state->environment; }

}  // namespace Halvory::Kovo
