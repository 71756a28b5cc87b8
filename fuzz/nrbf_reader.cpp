// The save-file reader on arbitrary bytes: it must never crash, hang or read out of
// bounds; an error's offset lies inside the input; and whatever loads writes back to
// bytes that load to the same values and write back to themselves.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "engine/storage/nrbf/reader.h"
#include "engine/storage/nrbf/writer.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  engine::nrbf::ReadResult read = engine::nrbf::ReadDictionary(bytes);
  if (!read) {
    if (read.error.offset > size || read.error.expected.empty()) __builtin_trap();
    return 0;
  }
  const std::string back = engine::nrbf::WriteDictionary(*read.dictionary);
  engine::nrbf::ReadResult again = engine::nrbf::ReadDictionary(back);
  if (!again || !(*again.dictionary == *read.dictionary)) __builtin_trap();
  if (engine::nrbf::WriteDictionary(*again.dictionary) != back) __builtin_trap();
  return 0;
}
