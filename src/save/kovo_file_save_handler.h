#pragma once
// The contract of a save handler: the storage that keeps a copy of a save file.
#include <functional>
#include <optional>
#include <string>

#include "save/kovo_data.h"

namespace Halvory::Kovo {

struct SaveHandlerPullResult {
  SaveHandlerPullResult() = default;
  explicit SaveHandlerPullResult(bool successful) : Successfull(successful) {}
  // The storage could be read; a file that does not exist yet still counts.
  bool Successfull = false;
};

class IKovoFileSaveHandler;

// A handler's answer to a pull: itself and the dictionary it loaded, or none.
using PullCallback = std::function<void(IKovoFileSaveHandler& saveHandler, std::optional<KovoData> data)>;

class IKovoFileSaveHandler {
 public:
  virtual ~IKovoFileSaveHandler() = default;
  // The outcome of the latest pull; already set when that pull's callback runs.
  virtual SaveHandlerPullResult LastPullResult() const = 0;
  // Stores the whole dictionary under the file name; failures are raised.
  virtual void Commit(const KovoData& data, const std::string& fileName) = 0;
  // Calls onPulled exactly once, inside this call or later on the main thread.
  virtual void Pull(const std::string& fileName, PullCallback onPulled) = 0;
  virtual void Exists(const std::string& fileName, std::function<void(bool)> callback) = 0;
  // Reports whether something was deleted.
  virtual void Delete(const std::string& fileName, std::function<void(bool)> callback) = 0;
};

// The handler's class name without namespaces ("LocalSaveHandler"), for log lines.
std::string HandlerTypeName(const IKovoFileSaveHandler& handler);

}  // namespace Halvory::Kovo
