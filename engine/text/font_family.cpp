/*
 * Picks a face for a style and loads the DejaVu pair; either face may be null.
 */
#include "engine/text/font_family.h"

namespace engine {

// The pointer is borrowed from the family. A lone bold face serves regular text too.
const Font* FontFamily::For(FontStyle style) const {
  if (style == FontStyle::Bold && bold) return bold.get();
  return regular ? regular.get() : bold.get();
}

std::filesystem::path FontFamily::DefaultFolder() { return "/usr/share/fonts/truetype/dejavu"; }

FontFamily FontFamily::LoadDejaVuSans(const std::filesystem::path& folder) {
  FontFamily family;
  family.regular = Font::Load(folder / "DejaVuSans.ttf");
  family.bold = Font::Load(folder / "DejaVuSans-Bold.ttf");
  return family;
}

}  // namespace engine
