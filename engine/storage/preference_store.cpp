/*
 * Keeps text preferences in memory, reading them from a JSON object at construction and writing
 * the whole set back on Save. Setting and deleting touch only memory until then. Without a writer,
 * Save writes the file itself and returns the outcome. With one, it hands the text over, and
 * failures come to light in a later Save or Flush.
 */
#include "engine/storage/preference_store.h"

#include "engine/core/format.h"
#include "engine/core/log.h"
#include "engine/storage/atomic_file.h"
#include "engine/storage/json.h"

namespace engine {

PreferenceStore::PreferenceStore(std::filesystem::path file, FileWriter* writer)
    : file_(std::move(file)), writer_(writer) {
  Load();
}

void PreferenceStore::Load() {
  std::string error;
  bool missing = false;
  std::optional<std::string> text = ReadWholeFile(file_, &error, &missing, kMaxFileBytes);
  // A missing file is a normal first start: no warning, and the store stays empty.
  if (!text && missing) return;
  std::string problem;
  if (text) {
    // Values are taken over only after the whole text has parsed, so a bad file never leaves some
    // of its keys behind.
    std::optional<Values> values = Parse(*text, &problem);
    if (values) {
      values_ = std::move(*values);
      return;
    }
  } else {
    problem = error;
  }
  // Keep the bad file for a look later rather than overwrite it on the next Save.
  std::filesystem::path aside;
  std::string moveError;
  if (MoveAside(file_, &aside, &moveError)) {
    Log::Warning(Format("Preferences file '{0}' is unusable ({1}); kept it as '{2}' and started empty.",
                        file_.string(), problem, aside.string()));
  } else {
    Log::Warning(Format("Preferences file '{0}' is unusable ({1}) and could not be kept aside ({2}); started "
                        "empty.",
                        file_.string(), problem, moveError));
  }
}

bool PreferenceStore::HasKey(std::string_view key) const { return values_.find(key) != values_.end(); }

std::string PreferenceStore::GetString(std::string_view key, std::string_view defaultValue) const {
  auto it = values_.find(key);
  return it != values_.end() ? it->second : std::string(defaultValue);
}

void PreferenceStore::SetString(std::string_view key, std::string_view value) {
  auto it = values_.find(key);
  if (it != values_.end()) {
    it->second.assign(value);
  } else {
    values_.emplace(std::string(key), std::string(value));
  }
}

void PreferenceStore::DeleteKey(std::string_view key) {
  auto it = values_.find(key);
  if (it != values_.end()) values_.erase(it);
}

void PreferenceStore::DeleteAll() { values_.clear(); }

std::vector<std::string> PreferenceStore::Keys() const {
  std::vector<std::string> keys;
  keys.reserve(values_.size());
  for (const auto& [key, value] : values_) keys.push_back(key);
  return keys;
}

// With a writer, true means only that the text was handed over; Flush tells how it went. Failures
// known so far are reported before the new write is queued.
bool PreferenceStore::Save() {
  if (writer_ != nullptr) {
    ReportFailedWrites();
    writer_->Write(file_, Serialize(values_));
    return true;
  }
  std::string error;
  if (WriteFileAtomically(file_, Serialize(values_), &error)) return true;
  Log::Warning(Format("Preferences not saved: {0}", error));
  return false;
}

// Without a writer there is nothing to wait for, so this is true even if the last Save returned
// false. Otherwise the status is read after Drain, and an earlier failure can be logged here while
// the result is still true.
bool PreferenceStore::Flush() {
  if (writer_ == nullptr) return true;
  writer_->Drain();
  ReportFailedWrites();
  return !writer_->Status(file_).lastFailed;
}

// Warns once per change in the failure count. If it went from 2 to 5 since the last look, one
// warning appears, with the latest error only.
void PreferenceStore::ReportFailedWrites() {
  const FileWriter::FileStatus status = writer_->Status(file_);
  if (status.failures == failuresSeen_) return;
  failuresSeen_ = status.failures;
  Log::Warning(Format("Preferences not saved: {0}", status.lastError));
}

// All or nothing: {"a":"1","b":2} is rejected whole because of b, while {} is a valid empty set.
// The error pointer may be null.
std::optional<PreferenceStore::Values> PreferenceStore::Parse(std::string_view text, std::string* error) {
  auto fail = [&](const char* why) -> std::optional<Values> {
    if (error != nullptr) *error = why;
    return std::nullopt;
  };
  std::optional<Json> json = ParseJson(text);
  // Empty text fails to parse as well; the test only picks a clearer reason.
  if (!json) return fail(text.empty() ? "empty file" : "not valid JSON");
  if (!json->is_object()) return fail("not a JSON object");
  Values values;
  for (auto& [key, value] : json->items()) {
    // A value of another kind means someone else wrote the file: trust none of it.
    if (!value.is_string()) return fail("a value is not text");
    values.emplace(key, value.get_ref<const std::string&>());
  }
  return values;
}

std::string PreferenceStore::Serialize(const Values& values) {
  // nlohmann's objects are ordered maps, so the keys come out sorted.
  Json object = Json::object();
  for (const auto& [key, value] : values) object[key] = value;
  // With the replace handler, invalid UTF-8 in a value becomes U+FFFD where the default would
  // throw. The save goes through, but the original bytes do not come back on loading.
  return object.dump(2, ' ', /*ensure_ascii=*/false, Json::error_handler_t::replace) + "\n";
}

}  // namespace engine
