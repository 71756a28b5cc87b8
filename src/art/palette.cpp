/*
 * Looks up a team colour by number, checking the range first so a bad index never reads outside
 * the table.
 */
#include "art/palette.h"

#include "engine/core/format.h"
#include "engine/core/log.h"

namespace haulhold {

engine::Color FractionColor(int fraction) {
  if (fraction < 0 || fraction >= kFractionCount) {
    engine::Log::Error(engine::Format("No fraction has the number {0}.", fraction));
    return engine::Color::white();
  }
  return kFractionColors[fraction];
}

}  // namespace haulhold
