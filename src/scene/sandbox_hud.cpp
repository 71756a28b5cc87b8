/*
 * Rewrites the label only when the carried count changes; because the remembered count starts at
 * -1, an empty backpack is still written once.
 */
#include "scene/sandbox_hud.h"

#include "engine/core/format.h"

namespace haulhold {

void SandboxHud::LateUpdate() {
  engine::Text* text = label.Get();
  SandboxRunner* r = runner.Get();
  if (!text || !r) return;
  Backpack* pack = r->backpack.Get();
  int carried = pack ? pack->CurrentItemsCount() : 0;
  if (carried == shown_) return;
  shown_ = carried;
  text->text = engine::Format("{0} / {1}", carried, pack ? pack->MaxItemsCount() : 0);
}

}  // namespace haulhold
