/*
 * Keeps text records in a preference store that the scene supplies through SetPreferences. The
 * templates in the header convert values to and from JSON, and the functions here move the text.
 * Each change is followed by Save on the store.
 */
#include "save/save_utility.h"

#include "engine/core/log.h"
#include "engine/core/scene_static.h"

namespace haulhold {

namespace {
engine::SceneStatic<engine::PreferenceStore*> store;

// Warns and returns null without a store, so callers skip their work instead of failing.
engine::PreferenceStore* Require(std::string_view what) {
  if (*store == nullptr) engine::Log::Warning(engine::Format("SaveUtility - {0} without a preference store", what));
  return *store;
}
}  // namespace

void SaveUtility::SetPreferences(engine::PreferenceStore* preferences) { store = preferences; }

engine::PreferenceStore* SaveUtility::Preferences() { return *store; }

void SaveUtility::SaveText(std::string_view key, std::string_view text) {
  if (engine::PreferenceStore* s = Require("Save")) {
    s->SetString(key, text);
    s->Save();
  }
}

std::string SaveUtility::LoadText(std::string_view key) {
  // Reads without a warning: a missing store gives empty text, which Load turns into no record.
  engine::PreferenceStore* s = *store;
  return s ? s->GetString(key) : std::string();
}

void SaveUtility::Clear(std::string_view key) {
  if (engine::PreferenceStore* s = Require("Clear")) {
    if (!s->HasKey(key)) return;  // nothing to delete: the file stays as it is
    s->DeleteKey(key);
    s->Save();
  }
}

void SaveUtility::ClearAll() {
  if (engine::PreferenceStore* s = Require("ClearAll")) {
    s->DeleteAll();
    s->Save();
  }
}

void SaveUtility::LogMisuse(std::string_view line) { engine::Log::Warning(line); }

}  // namespace haulhold
