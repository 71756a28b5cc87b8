#pragma once
// The save library's failures that its callers see. The game never triggers them:
// it loads its keys with defaults, with the types it saved them with, from the
// default file after the pull. Inside engine callbacks the engine's failure rule
// catches and logs them.
#include <stdexcept>

namespace Halvory::Kovo {

class KovoException : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};
// A value loaded with a type other than the one it was saved with.
class InvalidCastException : public KovoException {
 public:
  using KovoException::KovoException;
};
// Load without a default of a key that is not there.
class KeyNotFoundException : public KovoException {
 public:
  using KovoException::KovoException;
};
// A file index or default save number outside the registered files.
class IndexOutOfRangeException : public KovoException {
 public:
  using KovoException::KovoException;
};
// Load, KeyExists or RemoveKey on a file that has not been pulled yet.
class NoDataException : public KovoException {
 public:
  using KovoException::KovoException;
};
// A handler could not write or read its storage.
class SaveFileException : public KovoException {
 public:
  using KovoException::KovoException;
};
// A save file that exists but cannot be read; `offset` is where decoding stopped,
// or -1 when the bytes could not be read at all.
class UnreadableSaveFileException : public SaveFileException {
 public:
  UnreadableSaveFileException(const std::string& message, long long offset)
      : SaveFileException(message), offset_(offset) {}
  long long Offset() const { return offset_; }

 private:
  long long offset_;
};

}  // namespace Halvory::Kovo
