/*
 * Holds one save in memory and exchanges it with its handlers, which may answer a pull at once or
 * later through a callback. A pull settles when as many answers have come as there are handlers:
 * the copy picked by timestamp becomes the contents and the pulled event is raised. A repeated
 * pull asks just the handlers whose last pull failed and parks its result until one of the two
 * resolve methods drops or takes it. Commit needs contents, so it does nothing before a pull has
 * settled.
 */
#include "save/kovo_file.h"

#include "engine/core/format.h"
#include "engine/core/log.h"
#include "save/kovo.h"

namespace Halvory::Kovo {

namespace {
void Diagnostic(const std::string& line) {
  if (Kovo::Logging()) engine::Log::Info(line);
}
}  // namespace

std::string KovoFile::KovoFilePullResults::ToString() const {
  if (handler_ != nullptr)
    return engine::Format("{{IsDataNew = {0}, IsComplete = {1}, Data by = {2}}}", isDataNew_, isComplete_,
                          HandlerTypeName(*handler_));
  return engine::Format("{{IsDataNew = {0}, IsComplete = {1}, Data by = null}}", isDataNew_, isComplete_);
}

KovoFile::KovoFile(std::string fileName, std::vector<std::shared_ptr<IKovoFileSaveHandler>> saveHandlers)
    : fileName_(std::move(fileName)), saveHandlers_(std::move(saveHandlers)) {}

// The flag covers a token still locked by a running callback; once the last reference is gone, the
// lock itself fails.
KovoFile::~KovoFile() { *alive_ = false; }

const KovoData& KovoFile::RequireData(std::string_view operation) const {
  if (!data_)
    throw NoDataException(
        engine::Format("Kovo - {0} on '{1}' before its first pull; load keys in OnDefaultSavePulled", operation,
                       fileName_));
  return *data_;
}

bool KovoFile::KeyExists(std::string_view key) const { return RequireData("KeyExists").Contains(key); }

void KovoFile::RemoveKey(std::string_view key) {
  // Called for its check alone: it throws when there is no data, so the next line can dereference
  // data_.
  RequireData("RemoveKey");
  data_->Remove(key);
}

// An absent timestamp counts as 0; one of another type throws from ValueAs.
float KovoFile::TimestampOf(const KovoData& data) {
  const KovoValue* v = data.Find(kCommitTimestampKey);
  return v ? ValueAs<float>(*v, kCommitTimestampKey) : 0.0f;
}

void KovoFile::Commit() {
  if (!data_) return;
  const float timestamp = TimestampOf(*data_);
  const KovoEnvironment* env = Kovo::Environment();
  const float now = env ? env->RealtimeSinceStartup() : 0.0f;
  // The timestamp adds up running time across sessions: a stored 100 with the last commit at 20 s
  // and the clock now at 35 s gives 115.
  const float advanced = timestamp + (now - lastCommitRealtimeSinceStartup_);
  // Stored before the loop, so every handler receives the same timestamp.
  data_->Set(kCommitTimestampKey, KovoValue(advanced));
  lastCommitRealtimeSinceStartup_ = now;
  Diagnostic(engine::Format("Kovo - Commit, Timestamp = {0}", advanced));
  for (const auto& handler : saveHandlers_) handler->Commit(*data_, fileName_);
}

PullCallback KovoFile::AnswerCallback(bool repeated) {
  std::weak_ptr<bool> alive = alive_;
  return [this, alive, repeated](IKovoFileSaveHandler& handler, std::optional<KovoData> data) {
    auto token = alive.lock();
    if (!token || !*token) return;
    if (repeated) {
      OnRepeatedAnswer(handler, std::move(data));
    } else {
      OnAnswer(handler, std::move(data));
    }
  };
}

void KovoFile::Pull() {
  // The answers are counted against the number of handlers, so leftovers from an earlier pull
  // would settle this one too soon.
  tempPulledData_.clear();
  // Copied: a handler's answer may not change whom we still have to ask.
  auto handlers = saveHandlers_;
  for (const auto& handler : handlers) handler->Pull(fileName_, AnswerCallback(false));
}

void KovoFile::OnAnswer(IKovoFileSaveHandler& handler, std::optional<KovoData> data) {
  tempPulledData_.push_back(PullData{&handler, std::move(data)});
  PullData& answer = tempPulledData_.back();
  // A copy without a timestamp joins the comparison as 0, and the logging below can rely on
  // finding the key.
  if (answer.data && !answer.data->Contains(kCommitTimestampKey)) answer.data->Set(kCommitTimestampKey, KovoValue(0.0f));
  if (Kovo::Logging()) {
    Diagnostic(engine::Format("Kovo - data {0} loaded by {1}, success = {2}", tempPulledData_.size(),
                              HandlerTypeName(handler), answer.data.has_value()));
    if (answer.data) {
      Diagnostic(engine::Format("Kovo - data = {0}", answer.data->Size()));
      // Printed as stored: a timestamp of the wrong type fails the comparison, not the log.
      const KovoValue* stamp = answer.data->Find(kCommitTimestampKey);
      const float* seconds = stamp->Get<float>();
      Diagnostic(seconds ? engine::Format("Kovo - data KovoCommitTimestamp = {0}", *seconds)
                         : engine::Format("Kovo - data KovoCommitTimestamp = ({0})",
                                          engine::nrbf::KindName(stamp->Kind())));
    }
  }
  // With two handlers the first answer stops here and the second goes on to settle the pull.
  if (tempPulledData_.size() != saveHandlers_.size()) return;

  bool isComplete = true;
  for (const PullData& p : tempPulledData_) {
    // Success is separate from data: a handler may report success and still deliver none, which
    // leaves the pull complete.
    if (!p.saveHandler->LastPullResult().Successfull) {
      isComplete = false;
      break;
    }
  }
  std::vector<PullData*> withData;
  for (PullData& p : tempPulledData_)
    if (p.data) withData.push_back(&p);

  IKovoFileSaveHandler* taken = nullptr;
  bool isDataNew = false;
  if (withData.empty()) {
    data_ = KovoData();
    isDataNew = true;
  } else {
    PullData* chosen = withData[withData.size() == 1 ? 0 : LatestCopy(withData)];
    data_ = std::move(*chosen->data);
    taken = chosen->saveHandler;
  }
  // Contents and results are both in place before the event is raised, since listeners may read
  // either.
  pullResults_ = KovoFilePullResults(isDataNew, isComplete, taken);
  Diagnostic(engine::Format("Kovo - data pulled, data count = {0}, Pull Results = {1}", data_->Size(),
                            pullResults_.ToString()));
  onPulled_.Raise();
}

size_t KovoFile::LatestCopy(const std::vector<PullData*>& answers) {
  // Each copy is compared with its neighbour before it, not with the best so far.
  size_t chosen = 0;
  // Strictly greater, so a tie keeps the earlier pick: timestamps 4, 7, 7 return index 1, and two
  // equal ones return 0.
  for (size_t i = 1; i < answers.size(); ++i)
    if (TimestampOf(*answers[i]->data) > TimestampOf(*answers[i - 1]->data)) chosen = i;
  return chosen;
}

void KovoFile::RepeatPull(RepeatPullCallback onPullRepeated) {
  // After a complete pull the callback is neither stored nor called.
  if (pullResults_.IsComplete()) return;
  Diagnostic("Kovo - RepeatPull called");
  onPullRepeated_ = std::move(onPullRepeated);
  tempPulledData_.clear();
  repeatedPullSaveHandlers_.clear();
  auto handlers = saveHandlers_;
  for (const auto& handler : handlers) {
    if (handler->LastPullResult().Successfull) continue;
    // Listed before it is asked, because it may answer inside Pull. If two failed handlers both
    // answer at once, the counts match at 1 and again at 2, so the callback runs twice, the second
    // time with both copies judged.
    repeatedPullSaveHandlers_.push_back(handler.get());
    handler->Pull(fileName_, AnswerCallback(true));
    Diagnostic(engine::Format("Kovo - RepeatPull at {0}", HandlerTypeName(*handler)));
  }
}

void KovoFile::OnRepeatedAnswer(IKovoFileSaveHandler& handler, std::optional<KovoData> data) {
  tempPulledData_.push_back(PullData{&handler, std::move(data)});
  PullData& answer = tempPulledData_.back();
  if (answer.data && !answer.data->Contains(kCommitTimestampKey)) answer.data->Set(kCommitTimestampKey, KovoValue(0.0f));
  if (tempPulledData_.size() != repeatedPullSaveHandlers_.size()) return;

  std::vector<PullData*> withData;
  for (PullData& p : tempPulledData_)
    if (p.data) withData.push_back(&p);
  bool result = false;
  if (withData.empty()) {
    // Also drops a result parked by an earlier repeated pull that was not resolved.
    repeatedPullData_.reset();
  } else {
    // Copied, not moved: with handlers that answer at once, later answers are judged
    // together with these again.
    repeatedPullData_ = *withData[withData.size() == 1 ? 0 : LatestCopy(withData)]->data;
    result = true;
  }
  if (onPullRepeated_) {
    // Run from a copy, since the callback may call RepeatPull, which replaces the stored function
    // while it is executing.
    RepeatPullCallback callback = onPullRepeated_;
    callback(*this, result);
  }
}

// Leaves data_ alone and raises no event; only the parked copy goes.
void KovoFile::ResolveRepetedPullByKeepingCurrent() {
  if (!repeatedPullData_) return;
  repeatedPullData_->Clear();
  repeatedPullData_.reset();
}

void KovoFile::ResolveRepetedPullByAcceptingNew() {
  if (!repeatedPullData_) return;
  // Replaced before the event, so listeners load the accepted values. The pull results stay as
  // they were.
  data_ = std::move(*repeatedPullData_);
  repeatedPullData_.reset();
  onPulled_.Raise();
}

}  // namespace Halvory::Kovo
