// Developer tools: the point marker, the developer menu, the frame-rate setting.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/debug_lines.h"
#include "engine/core/game_object.h"
#include "engine/core/log_console.h"
#include "engine/platform/headless/driver.h"
#include "engine/services/quality_settings.h"
#include "engine/ui/immediate_gui.h"
#include "util/debug_x.h"
#include "util/developer_menu.h"
#include "util/fps_and_vsync.h"

namespace {

using engine::Vector3;

// Compares the lines index by index, so the order in which DrawPoint adds them counts as well as
// their ends.
TEST(DebugX, DrawPointAddsTheAxesThenTheOctahedronEdges) {
  engine::headless::Driver driver;
  engine::Scene& scene = driver.scene();
  haulhold::DebugX::DrawPoint(scene, {1, 2, 3}, engine::Color::red(), 0.5f, 2);
  // The six tips lie 0.5 from the centre (1, 2, 3) along each axis, so up is at y = 2 + 0.5 = 2.5.
  // These numbers are exact in binary, which lets the loop compare with EXPECT_EQ.
  const Vector3 up(1, 2.5f, 3), down(1, 1.5f, 3), right(1.5f, 2, 3), left(0.5f, 2, 3), fwd(1, 2, 3.5f),
      back(1, 2, 2.5f);
  // Three axes, then twelve edges: up to its four neighbours, down to the same four, and the four
  // around the middle.
  const std::vector<std::pair<Vector3, Vector3>> expected = {
      {up, down},    {right, left}, {fwd, back},    {up, right},   {up, left},
      {up, fwd},     {up, back},    {down, right},  {down, left},  {down, fwd},
      {down, back},  {fwd, right},  {fwd, left},    {back, right}, {back, left},
  };
  // Held by reference, so the size checks after each RunFor see the module's current list and not
  // a copy.
  const auto& lines = scene.Module<engine::DebugLines>().Lines();
  // An ASSERT, because the loop indexes expected by the number of lines drawn.
  ASSERT_EQ(lines.size(), expected.size());
  for (size_t i = 0; i < lines.size(); ++i) {
    EXPECT_EQ(lines[i].from, expected[i].first) << i;
    EXPECT_EQ(lines[i].to, expected[i].second) << i;
    EXPECT_EQ(lines[i].color, engine::Color::red());
  }
  // At 1.5 s the lines have half a second left; one more second brings the clock to 2.5 s, past
  // their end.
  driver.RunFor(1.5);
  EXPECT_EQ(lines.size(), 15u);  // two seconds of game time
  driver.RunFor(1);
  EXPECT_TRUE(lines.empty());
}

// Records what a pass draws and clicks the buttons it is told to.
struct RecordingGui : engine::ImmediateGui {
  bool Button(engine::Rect r, std::string_view caption) override {
    drawn.push_back("button " + std::string(caption));
    rects.push_back(r);
    // erase returns how many entries it removed, so a requested click is reported once and then
    // used up. A caption that was not asked for returns false.
    return clicks.erase(std::string(caption)) > 0;
  }
  void Box(engine::Rect r, std::string_view title) override {
    drawn.push_back("box " + std::string(title));
    rects.push_back(r);
  }
  void Label(engine::Rect r, std::string_view text, engine::TextAnchor a) override {
    // The anchor is written into the text so that comparing drawn also checks the label's
    // alignment.
    drawn.push_back("label " + std::string(text) + (a == engine::TextAnchor::UpperCenter ? " (upper centre)" : ""));
    rects.push_back(r);
  }
  // Each control adds one entry here and one to rects, so an index into one list fits the other.
  std::vector<std::string> drawn;
  std::vector<engine::Rect> rects;
  std::set<std::string> clicks;
};

// Runs four passes over the same menu: hidden, opened by its toggle, with Logs clicked, and
// disabled. State carries over from one pass to the next, so their order matters.
TEST(DeveloperMenu, EachPassDrawsTheToggleAndWhileVisibleTheMenu) {
  engine::headless::Driver driver;
  engine::Scene& scene = driver.scene();
  auto& menu = scene.CreateObject("dev").AddComponent<haulhold::DeveloperMenu>();
  // The menu adds its Logs button in this step; the second pass expects to find it.
  driver.Step();
  auto& passes = scene.Module<engine::ImmediateGuiModule>();
  RecordingGui gui;
  passes.RunPass(gui);
  EXPECT_EQ(gui.drawn, (std::vector<std::string>{"button DevMenu"}));

  // Clears the drawings, rectangles and pending clicks together, so nothing from the last pass
  // reaches the next comparison.
  gui = {};
  gui.clicks = {"DevMenu"};
  passes.RunPass(gui);
  EXPECT_TRUE(menu.isVisible);
  // The toggle is drawn first and its click takes effect at once, so the menu's box, label and
  // button already appear in this same pass.
  EXPECT_EQ(gui.drawn, (std::vector<std::string>{"button DevMenu", "box Developer Menu",
                                                 "label DONT USE IF DONT KNOW! (upper centre)", "button Logs"}));
  haulhold::DeveloperMenu::Layout layout = menu.ComputeLayout();
  // Index 0 is the toggle, 1 the box, 2 the label and 3 the first menu button.
  EXPECT_EQ(gui.rects[1], layout.box);
  EXPECT_EQ(gui.rects[3], layout.buttons[0]);

  gui = {};
  gui.clicks = {"Logs"};
  passes.RunPass(gui);
  EXPECT_TRUE(scene.Module<engine::LogConsole>().IsOpen());

  // A disabled menu leaves the pass.
  menu.SetEnabled(false);
  // isVisible was left on, so an empty list shows that disabling removes the toggle and the open
  // menu alike.
  gui = {};
  passes.RunPass(gui);
  EXPECT_TRUE(gui.drawn.empty());
}

TEST(DeveloperMenu, LogsButtonTogglesTheConsoleAndTheLayoutFollowsTheScreen) {
  engine::headless::Driver driver;
  engine::Scene& scene = driver.scene();
  auto& menu = scene.CreateObject("dev").AddComponent<haulhold::DeveloperMenu>();
  EXPECT_FALSE(menu.isVisible);
  driver.Step();  // before its first frame it adds "Logs"
  int pressed = 0;
  // Added after the step, so Logs keeps index 0 and this button gets index 1.
  menu.AddButton("Reset save", [&] { ++pressed; });
  ASSERT_EQ(menu.buttons.size(), 2u);
  EXPECT_EQ(menu.buttons[0].first, "Logs");

  auto& console = scene.Module<engine::LogConsole>();
  menu.Press(0);
  EXPECT_TRUE(console.IsOpen());
  menu.Press(0);
  EXPECT_FALSE(console.IsOpen());
  menu.Press(1);
  menu.Press(7);  // no such button: nothing
  EXPECT_EQ(pressed, 1);
  menu.ToggleMenu();
  EXPECT_TRUE(menu.isVisible);

  // 1080 x 1920: the box is a third of the width, centred, a tenth of the height down.
  haulhold::DeveloperMenu::Layout l = menu.ComputeLayout();
  // The toggle's x is 1080 − 100 = 980. The box is 1080 / 3 = 360 wide, so its x is 540 − 180 =
  // 360, and its y is 1920 / 10 = 192. The label sits 20 below the box's top and the first button
  // 50 below.
  EXPECT_EQ(l.toggleButton, engine::Rect(980, 50, 100, 50));
  EXPECT_EQ(l.box, engine::Rect(360, 192, 360, 200));
  EXPECT_EQ(l.label, engine::Rect(360, 212, 360, 20));
  ASSERT_EQ(l.buttons.size(), 2u);
  EXPECT_EQ(l.buttons[0], engine::Rect(520, 242, 40, 100));  // "Logs": 4 characters, 10 px each
  // "Reset save" has 10 characters, so it is 100 wide and starts at 540 − 50 = 490, one button
  // height of 100 below Logs.
  EXPECT_EQ(l.buttons[1], engine::Rect(490, 342, 100, 100));

  // Odd sizes: whole-number halves and tenths for the box's corner, a real third for its width.
  scene.screen().width = 801;
  scene.screen().height = 999;
  // A Layout is a snapshot, so it has to be computed again after the screen changes. Here 801 / 3
  // = 267, 801 / 2 gives 400 and 999 / 10 gives 99.
  l = menu.ComputeLayout();
  EXPECT_FLOAT_EQ(l.box.width, 267);
  EXPECT_FLOAT_EQ(l.box.x, 400 - 133.5f);
  EXPECT_FLOAT_EQ(l.box.y, 99);
  EXPECT_FLOAT_EQ(l.toggleButton.x, 701);
}

}  // namespace

namespace {

TEST(FPS_and_VSYNC, SetsTheFrameRateAndVerticalSyncWhenCreated) {
  engine::headless::Driver driver;
  engine::Scene& scene = driver.scene();
  driver.Step();
  auto& quality = scene.Module<engine::QualitySettings>();
  // Start values that differ from the component's 300 and 0, so the checks can only pass if it
  // writes both.
  quality.SetTargetFrameRate(60);
  quality.SetVSyncCount(1);
  scene.CreateObject("fps").AddComponent<haulhold::FPS_and_VSYNC>();
  EXPECT_EQ(quality.TargetFrameRate(), 300);
  EXPECT_EQ(quality.VSyncCount(), 0);

  // Values set on the template are the ones applied.
  auto prefab = engine::MakePrefab("fps", [](engine::GameObject& root) {
    auto& c = root.AddComponent<haulhold::FPS_and_VSYNC>();
    c.fpsCount = 30;
    c.vsyncCount = 2;
  });
  // No Step follows, so the new object must already carry 30 and 2 when it applies its settings on
  // creation.
  scene.Instantiate(*prefab);
  EXPECT_EQ(quality.TargetFrameRate(), 30);
  EXPECT_EQ(quality.VSyncCount(), 2);
}

}  // namespace
