/*
 * Decodes UTF-8 in one forward pass. The lead byte tells how many continuation bytes follow, each
 * adds six bits, and the result is checked before it is stored. Every round consumes at least one
 * byte, so the loop ends on any input.
 */
#include "engine/text/utf8.h"

#include <string>

namespace engine {

std::u32string DecodeUtf8(std::string_view text) {
  constexpr char32_t kReplacement = 0xFFFD;
  std::u32string out;
  // Each code point takes at least one byte, so this is enough room.
  out.reserve(text.size());
  size_t i = 0;
  while (i < text.size()) {
    auto byte = [&](size_t k) { return static_cast<unsigned char>(text[k]); };
    unsigned char b = byte(i);
    int extra = 0;
    char32_t cp = 0;
    if (b < 0x80) {
      cp = b;
    } else if ((b & 0xE0) == 0xC0) {
      extra = 1;
      cp = b & 0x1F;
    } else if ((b & 0xF0) == 0xE0) {
      extra = 2;
      cp = b & 0x0F;
    } else if ((b & 0xF8) == 0xF0) {
      extra = 3;
      cp = b & 0x07;
    } else {
      out.push_back(kReplacement);
      ++i;
      continue;
    }
    size_t k = 1;
    for (; k <= static_cast<size_t>(extra); ++k) {
      if (i + k >= text.size() || (byte(i + k) & 0xC0) != 0x80) break;
      // E2 82 AC goes from 0x2 to 0x82 to 0x20AC, the euro sign.
      cp = (cp << 6) | (byte(i + k) & 0x3F);
    }
    if (k <= static_cast<size_t>(extra)) {
      // A broken sequence: one replacement, and go on at the byte that broke it.
      out.push_back(kReplacement);
      // E2 82 41 gives one replacement and then 'A'; a sequence cut off by the end of the text is
      // handled the same way.
      i += k;
      continue;
    }
    bool ok = true;
    // Overlong forms, surrogates and values past U+10FFFF are not characters.
    static constexpr char32_t kSmallest[] = {0, 0x80, 0x800, 0x10000};
    if (ok && (cp < kSmallest[extra] || (cp >= 0xD800 && cp <= 0xDFFF) || cp > 0x10FFFF)) ok = false;
    out.push_back(ok ? cp : kReplacement);
    i += static_cast<size_t>(extra) + 1;
  }
  return out;
}

}  // namespace engine
