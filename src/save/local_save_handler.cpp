/*
 * Maps a save name to a path in the data folder and reads or writes the encoded dictionary there.
 * With a writer in the environment, a commit hands the bytes over and remembers the target in
 * handed_, and errors are found later by comparing failure counts; without one it writes at once
 * and throws on failure. Pull, Exists and Delete wait for the writer before they touch a file.
 * keptUnreadable_ links reading to writing: a file that could neither be read nor moved aside
 * blocks commits to it until Delete removes it.
 */
#include "save/local_save_handler.h"

#include <system_error>

#include "engine/core/format.h"
#include "engine/core/log.h"
#include "engine/storage/atomic_file.h"
#include "engine/storage/data_folder.h"
#include "engine/storage/file_writer.h"
#include "engine/storage/nrbf/reader.h"
#include "engine/storage/nrbf/writer.h"
#include "save/kovo.h"

namespace Halvory::Kovo {

LocalSaveHandler::LocalSaveHandler(bool isSaveEditable, std::optional<std::string> fileNamePrefix)
    : isEditable_(isSaveEditable), fileNamePrefix_(fileNamePrefix.value_or("")) {}

std::optional<std::filesystem::path> LocalSaveHandler::FilePath(const std::string& fileName) const {
  const KovoEnvironment* env = Kovo::Environment();
  std::optional<std::filesystem::path> folder = env ? env->PersistentDataPath() : std::nullopt;
  if (!folder) return std::nullopt;
  return engine::DataFolder(*folder).File(fileNamePrefix_ + fileName);
}

std::filesystem::path LocalSaveHandler::RequirePath(const std::string& fileName) const {
  std::optional<std::filesystem::path> path = FilePath(fileName);
  if (!path)
    throw SaveFileException(engine::Format("Kovo - no place for save file '{0}{1}': no data folder, or a name that "
                                           "leaves it",
                                           fileNamePrefix_, fileName));
  return *path;
}

namespace {

engine::FileWriter* Writer() {
  const KovoEnvironment* env = Kovo::Environment();
  return env ? env->Writer() : nullptr;
}

void EnsureFolder(const std::filesystem::path& folder) {
  std::string error;
  if (!engine::DataFolder(folder).Ensure(&error)) throw SaveFileException("Kovo - " + error);
}

}  // namespace

std::filesystem::path LocalSaveHandler::WritablePath(const std::string& fileName) const {
  std::filesystem::path path = RequirePath(fileName);
  // Keyed by the full path string, the same form ReadForPull inserts and Delete erases.
  if (!keptUnreadable_.empty() && keptUnreadable_.count(path.string()))
    throw SaveFileException(engine::Format("Kovo - not overwriting '{0}': it could not be read nor kept aside",
                                           path.string()));
  return path;
}

void LocalSaveHandler::Commit(const KovoData& data, const std::string& fileName) {
  if (isEditable_) return;
  engine::FileWriter* writer = Writer();
  // The direct route checks the path and makes the folder on every call, and its errors reach the
  // caller as exceptions.
  if (writer == nullptr) return SaveBinaryFile(data, fileName);
  Handed& target = HandedFor(*writer, fileName);
  // Once, not every frame; a failed write makes us look again.
  if (!target.folderMade) {
    EnsureFolder(target.path.parent_path());
    target.folderMade = true;
  }
  // The dictionary is encoded before the hand-over, so the writer gets finished bytes and never
  // reads data that the main thread may change.
  writer->Write(target.path, engine::nrbf::WriteDictionary(data));
}

// The returned reference points into handed_, so it holds only until the next new entry is added.
LocalSaveHandler::Handed& LocalSaveHandler::HandedFor(engine::FileWriter& writer, const std::string& fileName) {
  // Where a commit goes is worked out once per folder and name: it is most of what a
  // commit costs the main thread after the encoding.
  const std::optional<std::filesystem::path> folder = Kovo::Environment()->PersistentDataPath();
  for (Handed& h : handed_) {
    // Without a data folder no entry matches, and WritablePath below throws before folder is
    // dereferenced.
    if (!folder || h.folder != folder->native() || h.name != fileName) continue;
    // A pull may have marked the file as unreadable after this entry was made, so the check is
    // repeated; its throw is the point and the returned path is not needed.
    if (!keptUnreadable_.empty()) WritablePath(fileName);
    return h;
  }
  std::filesystem::path path = WritablePath(fileName);
  // Counted before the first write, whose failure may come at once.
  const uint64_t failures = writer.Status(path).failures;
  handed_.push_back(Handed{folder->native(), fileName, std::move(path), failures, false});
  return handed_.back();
}

// Compares each file's failure count with the one last told. With failuresSeen at 1 and a status
// of 3, one message comes back and failuresSeen becomes 3, so the next call is silent unless
// another write fails. The loop runs to its end to update every entry; if several files failed,
// the last one in the list gives the message.
std::optional<std::string> LocalSaveHandler::TakeWriteFailure() {
  engine::FileWriter* writer = Writer();
  if (writer == nullptr) return std::nullopt;
  std::optional<std::string> failure;
  for (Handed& h : handed_) {
    const engine::FileWriter::FileStatus status = writer->Status(h.path);
    if (status.failures > h.failuresSeen) failure = "Kovo - " + status.lastError;
    h.failuresSeen = status.failures;
  }
  // The folder may have gone since it was made, so the next commit to each file ensures it again.
  if (failure)
    for (Handed& h : handed_) h.folderMade = false;
  return failure;
}

bool LocalSaveHandler::WritesPending() const {
  engine::FileWriter* writer = Writer();
  if (writer == nullptr) return false;
  for (const Handed& h : handed_)
    if (writer->Status(h.path).Pending()) return true;
  return false;
}

void LocalSaveHandler::WaitForWrites() {
  // Skips the drain when this handler has handed nothing over.
  if (engine::FileWriter* writer = Writer(); writer != nullptr && !handed_.empty()) writer->Drain();
}

void LocalSaveHandler::SaveBinaryFile(const KovoData& data, const std::string& fileName) {
  const std::filesystem::path path = WritablePath(fileName);
  EnsureFolder(path.parent_path());
  std::string error;
  if (!engine::WriteFileAtomically(path, engine::nrbf::WriteDictionary(data), &error))
    throw SaveFileException("Kovo - " + error);
}

// Keeps two cases apart that both yield no data: a missing file returns none, while one that
// cannot be read or decoded throws. The exception carries the decoder's offset, or -1 when there
// were no bytes to decode.
std::optional<KovoData> LocalSaveHandler::LoadBinaryFile(const std::string& fileName) {
  const std::filesystem::path path = RequirePath(fileName);
  std::string error;
  bool missing = false;
  std::optional<std::string> bytes = engine::ReadWholeFile(path, &error, &missing, kMaxFileBytes);
  if (!bytes) {
    if (missing) return std::nullopt;
    throw UnreadableSaveFileException(error, -1);
  }
  engine::nrbf::ReadResult read = engine::nrbf::ReadDictionary(*bytes);
  if (!read)
    throw UnreadableSaveFileException(
        engine::Format("'{0}' is not a save file: {1}", path.string(), read.error.Message()),
        static_cast<long long>(read.error.offset));
  return std::move(*read.dictionary);
}

void LocalSaveHandler::Pull(const std::string& fileName, PullCallback callback) {
  std::optional<KovoData> data;
  const bool success = ReadForPull(fileName, data);
  // Set before the callback, which may ask LastPullResult for this pull's outcome.
  lastPullResult_ = SaveHandlerPullResult(success);
  if (callback) callback(*this, std::move(data));
}

bool LocalSaveHandler::ReadForPull(const std::string& fileName, std::optional<KovoData>& data) {
  // Tested before the editable mode, so the switch makes an editable save's pull fail too.
  if (debugTempFailToLoad_) return false;
  // An editable save is never loaded: the file starts new and is left alone.
  if (isEditable_) return true;
  // Without the wait, a pull right after a commit could load the older file.
  WaitForWrites();
  try {
    data = LoadBinaryFile(fileName);
    return true;
  } catch (const UnreadableSaveFileException& e) {
    // LoadBinaryFile raises this exception only after it has found a path, so there is one to
    // dereference.
    const std::filesystem::path path = *FilePath(fileName);
    std::filesystem::path aside;
    std::string moveError;
    if (engine::MoveAside(path, &aside, &moveError)) {
      engine::Log::Warning(engine::Format("Kovo - save file '{0}' is unreadable ({1}); kept it as '{2}' and started "
                                          "from the defaults.",
                                          path.string(), e.what(), aside.string()));
    } else {
      keptUnreadable_.insert(path.string());
      engine::Log::Warning(engine::Format("Kovo - save file '{0}' is unreadable ({1}) and could not be kept aside "
                                          "({2}); started from the defaults and will not overwrite it.",
                                          path.string(), e.what(), moveError));
    }
  } catch (const SaveFileException& e) {
    // Having no path for the name ends here: there is no file to move aside, so the pull just
    // fails.
    engine::Log::Warning(e.what());
  }
  return false;
}

void LocalSaveHandler::Exists(const std::string& fileName, std::function<void(bool)> callback) {
  WaitForWrites();
  std::optional<std::filesystem::path> path = FilePath(fileName);
  std::error_code ec;
  // The error_code form reports a failed lookup as false instead of throwing.
  const bool exists = path && std::filesystem::exists(*path, ec);
  if (callback) callback(exists);
}

void LocalSaveHandler::Delete(const std::string& fileName, std::function<void(bool)> callback) {
  WaitForWrites();
  std::optional<std::filesystem::path> path = FilePath(fileName);
  bool deleted = false;
  if (path) {
    // The save is the file a link leads to; the link stays for the next commit to write through.
    std::string error;
    std::optional<std::filesystem::path> file = engine::FollowLinks(*path, &error);
    std::error_code ec;
    // Links are already followed, so this looks at the target itself. A missing target matches
    // neither branch below and reports false without a warning.
    const std::filesystem::file_status status = file ? std::filesystem::symlink_status(*file, ec)
                                                     : std::filesystem::file_status();
    if (!file) {
      engine::Log::Warning(engine::Format("Kovo - cannot delete '{0}': {1}", path->string(), error));
    } else if (std::filesystem::is_regular_file(status)) {
      deleted = std::filesystem::remove(*file, ec);
      if (ec) engine::Log::Warning(engine::Format("Kovo - cannot delete '{0}': {1}", file->string(), ec.message()));
    } else if (std::filesystem::exists(status)) {
      engine::Log::Warning(engine::Format("Kovo - not deleting '{0}': it is not a save file", file->string()));
    }
    // With the unreadable file gone there is nothing left to protect, and commits to this path may
    // write again.
    if (deleted) keptUnreadable_.erase(path->string());
  }
  if (callback) callback(deleted);
}

}  // namespace Halvory::Kovo
