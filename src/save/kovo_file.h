#pragma once
// One save of the library: a named dictionary of typed values held in memory,
// pulled from and committed to its save handlers.
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/event.h"
#include "save/kovo_data.h"
#include "save/kovo_file_save_handler.h"

namespace Halvory::Kovo {

class KovoFile {
 public:
  // One handler's answer to a pull.
  struct PullData {
    IKovoFileSaveHandler* saveHandler = nullptr;
    std::optional<KovoData> data;
  };

  class KovoFilePullResults {
   public:
    KovoFilePullResults() = default;
    KovoFilePullResults(bool isDataNew, bool isComplete, IKovoFileSaveHandler* handlerThatDataLoadedFrom)
        : isDataNew_(isDataNew), isComplete_(isComplete), handler_(handlerThatDataLoadedFrom) {}
    // No handler delivered data, so the file started as a new empty dictionary.
    bool IsDataNew() const { return isDataNew_; }
    // Every handler that answered reported a successful pull.
    bool IsComplete() const { return isComplete_; }
    IKovoFileSaveHandler* HandlerThatDataLoadedFrom() const { return handler_; }
    void UpdateComplete(bool isComplete) { isComplete_ = isComplete; }
    void UpdateDataNew(bool isDataNew) { isDataNew_ = isDataNew; }
    void UpdateHandler(IKovoFileSaveHandler* handlerThatDataLoadedFrom) { handler_ = handlerThatDataLoadedFrom; }
    // "{IsDataNew = False, IsComplete = True, Data by = LocalSaveHandler}"
    std::string ToString() const;

   private:
    bool isDataNew_ = false;
    bool isComplete_ = false;
    IKovoFileSaveHandler* handler_ = nullptr;
  };

  // Receives the file and whether a repeated pull brought data.
  using RepeatPullCallback = std::function<void(KovoFile& file, bool gotData)>;

  KovoFile(std::string fileName, std::vector<std::shared_ptr<IKovoFileSaveHandler>> saveHandlers);
  ~KovoFile();
  KovoFile(const KovoFile&) = delete;
  KovoFile& operator=(const KovoFile&) = delete;

  const std::string& FileName() const { return fileName_; }
  const std::vector<std::shared_ptr<IKovoFileSaveHandler>>& SaveHandlers() const { return saveHandlers_; }
  const KovoFilePullResults& PullResults() const { return pullResults_; }
  void SetPullResults(const KovoFilePullResults& results) { pullResults_ = results; }
  const std::optional<KovoData>& RepeatedPullData() const { return repeatedPullData_; }
  // The current contents; none until the first pull completes.
  const std::optional<KovoData>& Data() const { return data_; }
  // Raised when a pull completes and when a repeated pull's data is accepted.
  engine::Event<>& OnPulled() { return onPulled_; }

  // Advances the commit timestamp and hands the dictionary to every handler.
  void Commit();
  // Asks every handler; the answers complete the pull once all have come.
  void Pull();
  // Asks again the handlers whose last pull failed (nothing when the last pull was complete).
  void RepeatPull(RepeatPullCallback onPullRepeated);
  void ResolveRepetedPullByKeepingCurrent();
  void ResolveRepetedPullByAcceptingNew();

  // Before the first pull a save is dropped; loads and key queries are a usage error.
  template <class T>
    requires KovoValue::Holds<T>
  void Save(std::string_view key, T value) {
    if (data_) data_->Set(key, KovoValue(std::move(value)));
  }
  template <class T>
    requires KovoValue::Holds<T>
  T Load(std::string_view key, T defaultValue) const {
    const KovoValue* v = RequireData("Load").Find(key);
    return v ? ValueAs<T>(*v, key) : defaultValue;
  }
  template <class T>
    requires KovoValue::Holds<T>
  T Load(std::string_view key) const {
    const KovoValue* v = RequireData("Load").Find(key);
    if (!v) throw KeyNotFoundException(engine::Format("Kovo - no key '{0}' in '{1}'", key, fileName_));
    return ValueAs<T>(*v, key);
  }
  bool KeyExists(std::string_view key) const;
  void RemoveKey(std::string_view key);

 private:
  const KovoData& RequireData(std::string_view operation) const;
  PullCallback AnswerCallback(bool repeated);
  void OnAnswer(IKovoFileSaveHandler& handler, std::optional<KovoData> data);
  void OnRepeatedAnswer(IKovoFileSaveHandler& handler, std::optional<KovoData> data);
  // Index of the copy the latest-timestamp rule picks among answers with data.
  static size_t LatestCopy(const std::vector<PullData*>& answers);
  static float TimestampOf(const KovoData& data);

  std::string fileName_;
  std::vector<std::shared_ptr<IKovoFileSaveHandler>> saveHandlers_;
  KovoFilePullResults pullResults_;
  engine::Event<> onPulled_;
  std::optional<KovoData> data_;
  std::optional<KovoData> repeatedPullData_;
  float lastCommitRealtimeSinceStartup_ = 0;
  RepeatPullCallback onPullRepeated_;
  std::vector<IKovoFileSaveHandler*> repeatedPullSaveHandlers_;
  std::vector<PullData> tempPulledData_;
  // Answers that come after the file is gone are ignored.
  std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

}  // namespace Halvory::Kovo
