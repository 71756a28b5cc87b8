#include "engine/ui/immediate_gui.h"

#include <algorithm>

#include "engine/core/guard.h"
#include "engine/core/object.h"

namespace engine {

void ImmediateGuiModule::Add(IGuiHandler& handler) {
  if (std::find(handlers_.begin(), handlers_.end(), &handler) == handlers_.end()) handlers_.push_back(&handler);
}

void ImmediateGuiModule::Remove(IGuiHandler& handler) { std::erase(handlers_, &handler); }

void ImmediateGuiModule::RunPass(ImmediateGui& gui) {
  std::vector<IGuiHandler*> snapshot = handlers_;
  for (IGuiHandler* h : snapshot) {
    // A handler removed by an earlier one in this pass is gone (it may be freed).
    if (std::find(handlers_.begin(), handlers_.end(), h) == handlers_.end()) continue;
    Guarded("an immediate-mode interface pass", dynamic_cast<const Object*>(h), [&] { h->OnGUI(gui); });
  }
}

}  // namespace engine
