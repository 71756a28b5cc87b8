#pragma once
// One JSON record per string id in the engine's preference store; buildings keep
// their level and remaining price this way. Separate from the save library: it
// writes neither "main.kv" nor any of its keys.
#include <optional>
#include <string>
#include <string_view>

#include "engine/core/format.h"
#include "engine/storage/json.h"
#include "engine/storage/preference_store.h"

namespace haulhold {

class SaveUtility {
 public:
  SaveUtility() = delete;

  // The store records go to; the scene's composition root sets it from
  // engine::Storage::Preferences(). Kept in a SceneStatic, so it is dropped with the scene.
  static void SetPreferences(engine::PreferenceStore* preferences);
  static engine::PreferenceStore* Preferences();

  // Stores the value's JSON text under `key` and flushes the store at once.
  template <class T>
  static void Save(std::string_view key, const T& value) {
    std::string error;
    std::string text = engine::ToJsonText(value, &error);
    if (!error.empty()) return LogMisuse(engine::Format("SaveUtility - record '{0}' not saved: {1}", key, error));
    SaveText(key, text);
  }
  // The record under `key`; none when the key is absent or its text is empty or
  // not a T.
  template <class T>
  static std::optional<T> Load(std::string_view key) {
    return engine::FromJsonText<T>(LoadText(key));
  }
  static void Clear(std::string_view key);
  // Every key of the store, including those the rest of the program keeps there.
  static void ClearAll();

 private:
  static void SaveText(std::string_view key, std::string_view text);
  static std::string LoadText(std::string_view key);
  static void LogMisuse(std::string_view line);
};

}  // namespace haulhold
