#pragma once
// The faces the interface is set in: a regular one and a bold one (the regular stands in
// when the bold is missing).
#include <filesystem>
#include <memory>

#include "engine/text/font.h"
#include "engine/ui/font_style.h"

namespace engine {

struct FontFamily {
  std::shared_ptr<const Font> regular;
  std::shared_ptr<const Font> bold;

  // Falls back to the regular face; none when there is no face at all.
  const Font* For(FontStyle style) const;
  bool IsLoaded() const { return regular || bold; }

  // The folder where Debian's fonts-dejavu-core puts DejaVu Sans.
  static std::filesystem::path DefaultFolder();
  // DejaVuSans.ttf and DejaVuSans-Bold.ttf from `folder`; a missing file logs one line.
  static FontFamily LoadDejaVuSans(const std::filesystem::path& folder = DefaultFolder());
};

}  // namespace engine
