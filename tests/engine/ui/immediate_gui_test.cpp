// Immediate-mode passes: handlers in the order added, a throwing one logged and passed.
#include "engine/ui/immediate_gui.h"

#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/core/log.h"
#include "engine/platform/headless/driver.h"

namespace {

struct NullGui : engine::ImmediateGui {
  bool Button(engine::Rect, std::string_view) override { return false; }
  void Box(engine::Rect, std::string_view) override {}
  void Label(engine::Rect, std::string_view, engine::TextAnchor) override {}
};

struct Handler : engine::IGuiHandler {
  Handler(std::vector<std::string>* log, std::string name) : log(log), name(std::move(name)) {}
  // The name is logged before the action runs, so a handler that throws still leaves its entry.
  void OnGUI(engine::ImmediateGui&) override {
    log->push_back(name);
    if (action) action();
  }
  std::vector<std::string>* log;
  std::string name;
  std::function<void()> action;
};

TEST(ImmediateGui, APassRunsEveryHandlerOnceInOrder) {
  engine::headless::Driver driver;
  auto& module = driver.scene().Module<engine::ImmediateGuiModule>();
  std::vector<std::string> log;
  Handler a(&log, "a"), b(&log, "b"), c(&log, "c");
  module.Add(a);
  module.Add(b);
  module.Add(a);  // once is enough
  module.Add(c);
  // Set only now, after all the Add calls, so the removal of c happens in the middle of the pass.
  b.action = [&] {
    module.Remove(c);  // not reached in this pass
    throw std::runtime_error("boom");
  };
  NullGui gui;
  engine::LogCapture capture;
  module.RunPass(gui);
  // One a in spite of two Add calls, and no c, because b took it out before its turn came.
  EXPECT_EQ(log, (std::vector<std::string>{"a", "b"}));
  // The exception does not leave RunPass; it shows up as one captured log entry.
  EXPECT_EQ(capture.Count("immediate-mode interface pass"), 1);
  b.action = nullptr;
  // One Remove undoes both Add calls for a. Having thrown does not cost b its place, so it runs
  // alone in the second pass.
  module.Remove(a);
  log.clear();
  module.RunPass(gui);
  EXPECT_EQ(log, (std::vector<std::string>{"b"}));
  EXPECT_TRUE(module.HasHandlers());
}

}  // namespace
