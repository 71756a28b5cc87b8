// Pointer routing: who gets down, up, click, exit and the drags, for touches and the mouse.
#include "engine/ui/event_system.h"

#include <gtest/gtest.h>

#include "engine/ui/canvas_group.h"
#include "engine/ui/scroll_rect.h"
#include "engine/ui/update_order.h"
#include "ui_fixture.h"

namespace {

using Log = std::vector<std::string>;
using namespace uitest;

// Feeds touches and mouse input into a scene and checks which objects hear of them and in what
// order. The objects write lines such as "button:down" to one shared log, and TakeLog hands over
// what has gathered since it was last called, so each comparison covers a single step of the
// gesture. The first tests follow presses, clicks, drags and hovering. The later ones ask the
// event system directly what lies under a point, switch it off and on, replace its input module,
// and check which event system a scene uses.
struct EventSystemTest : UiFixture {};

TEST_F(EventSystemTest, APressThatLeavesTheButtonEndsOnItWithoutAClick) {
  Button("button", {100, 100, 200, 100});
  Down({150, 150});
  EXPECT_EQ(TakeLog(), (Log{"button:down"}));
  // The finger moves 450 pixels, well over the drag threshold, so leaving the button also begins a
  // drag. The button handles drags itself, so it keeps its press until the finger lifts.
  Move({150, 600});  // far off the button, onto the scene
  EXPECT_EQ(TakeLog(), (Log{"button:exit", "button:beginDrag", "button:drag"}));
  Up({150, 600});
  EXPECT_EQ(TakeLog(), (Log{"button:up", "button:endDrag"})) << "up goes to the pressed object; no click";
}

// Two fingers on two buttons: each press, release and click stays with its own finger,
// whichever lifts first and wherever it lifts.
TEST_F(EventSystemTest, TwoFingersOnTwoButtonsEachKeepTheirOwnPress) {
  Button("left", {100, 100, 200, 100});
  Button("right", {500, 100, 200, 100});
  // Both fingers come down before the frame runs, so one frame has to handle two presses.
  input.TouchDown(0, {150, 150});
  input.TouchDown(1, {550, 150});
  driver.Step();
  EXPECT_EQ(TakeLog(), (Log{"left:down", "right:down"}));
  Move({553, 154}, 1);  // a jitter of the second finger, under the drag threshold
  EXPECT_EQ(TakeLog(), Log{});
  Up({150, 150}, 0);
  EXPECT_EQ(TakeLog(), (Log{"left:up", "left:click", "left:exit"})) << "the right button is still held";
  Up({553, 154}, 1);
  EXPECT_EQ(TakeLog(), (Log{"right:up", "right:click", "right:exit"}));

  // Crossed: each finger lifts over the other's button; neither clicks, and each button
  // hears only the exit of the finger that lifts off it.
  input.TouchDown(0, {150, 150});
  input.TouchDown(1, {550, 150});
  driver.Step();
  // The two downs were checked above, and are dropped here so that the next comparison begins with
  // the moves.
  TakeLog();
  input.TouchMove(0, {550, 160});
  input.TouchMove(1, {150, 160});
  driver.Step();
  EXPECT_EQ(TakeLog(), (Log{"left:exit", "left:beginDrag", "left:drag", "right:exit", "right:beginDrag", "right:drag"}));
  // Up and endDrag go to the button where the finger came down, and exit goes to the one it is
  // over now. That is why the first finger's lines end with the right button's exit.
  input.TouchUp(0, {550, 160});
  input.TouchUp(1, {150, 160});
  driver.Step();
  EXPECT_EQ(TakeLog(), (Log{"left:up", "left:endDrag", "right:exit", "right:up", "right:endDrag", "left:exit"}));

  // The first finger lifts and comes down again while the second holds on; fingers
  // lifting in one frame go in the order they came down.
  Down({550, 150}, 1);
  Down({150, 150}, 0);
  Up({150, 150}, 0);
  Down({150, 150}, 0);
  EXPECT_EQ(TakeLog(), (Log{"right:down", "left:down", "left:up", "left:click", "left:exit", "left:down"}));
  // Finger 0 is lifted first here but came down last, since it was put down again while finger 1
  // held on. The right button's lines therefore come first.
  input.TouchUp(0, {150, 150});
  input.TouchUp(1, {550, 150});
  driver.Step();
  EXPECT_EQ(TakeLog(), (Log{"right:up", "right:click", "right:exit", "left:up", "left:click", "left:exit"}));
}

TEST_F(EventSystemTest, TheMouseFollowsTheSameRules) {
  Button("button", {100, 100, 200, 100});
  input.MouseMove({150, 150});
  input.MouseButton(0, true);
  driver.Step();
  EXPECT_EQ(TakeLog(), (Log{"button:down"}));
  input.MouseMove({150, 600});
  driver.Step();
  EXPECT_EQ(TakeLog(), (Log{"button:exit", "button:beginDrag", "button:drag"}));
  // The mouse left the button on the frame before, so no second exit follows the release.
  input.MouseButton(0, false);
  driver.Step();
  EXPECT_EQ(TakeLog(), (Log{"button:up", "button:endDrag"}));
}

TEST_F(EventSystemTest, ATapReachesTheNearestAncestorThatHandlesIt) {
  GameObject& button = Button("button", {100, 100, 300, 300});
  GameObject& icon = Box("icon", {50, 50, 100, 100}, &button);
  Box("glyph", {10, 10, 20, 20}, &icon);  // deepest raycast target, no handler on the way
  // The glyph starts at 100 + 50 + 10 = 160, so this point is 5 units inside it. Neither the glyph
  // nor the icon handles a press yet, and the search goes up to the button.
  Tap({100 + 50 + 15, 100 + 50 + 15});
  EXPECT_EQ(TakeLog(), (Log{"button:down", "button:up", "button:click", "button:exit"}));

  // A handler nearer to the hit takes the events instead.
  icon.AddComponent<uitest::Recorder>(&log, false);
  Tap({100 + 50 + 15, 100 + 50 + 15});
  EXPECT_EQ(TakeLog(), (Log{"icon:down", "icon:up", "icon:click", "icon:exit"}));
}

TEST_F(EventSystemTest, AJitteryTapIsAClickUntilItMovesTenPixels) {
  struct Case {
    Vector2 move;
    bool drags;
  };
  // The length of the whole move decides: 5 and about 9.22 pixels stay clicks, while exactly 10,
  // from (6, 8), is already a drag.
  for (Case c : {Case{{3, 4}, false}, Case{{6, -7}, false}, Case{{6, 8}, true}, Case{{0, 12}, true}}) {
    SCOPED_TRACE(testing::Message() << c.move.x << "," << c.move.y);
    GameObject& b = Button("b", {100, 100, 400, 400});
    Vector2 press{300, 300};
    Down(press);
    // Moving in two halves shows that the distance is measured from the press and not from the
    // frame before: (6, 8) comes as two moves of 5 pixels, and still drags.
    Move(press + c.move * 0.5f);
    Move(press + c.move);
    Up(press + c.move);
    Log got = TakeLog();
    bool dragged = std::find(got.begin(), got.end(), "b:beginDrag") != got.end();
    EXPECT_EQ(dragged, c.drags);
    if (!c.drags) {
      EXPECT_EQ(got, (Log{"b:down", "b:up", "b:click", "b:exit"}));
    }
    // The next case puts its button in the same place, so this one has to be gone first.
    scene.Destroy(b);
    driver.Step();
  }
}

TEST_F(EventSystemTest, ADragBeginningOnAPressHandlerEndsThePressAndGoesToTheScrollView) {
  GameObject& view = Box("view", {0, 0, 1080, 1000});
  auto& scroll = view.AddComponent<engine::ScrollRect>();
  GameObject& content = Box("content", {0, 0, 1080, 3000}, &view);
  scroll.content = content.GetComponent<RectTransform>();
  // It takes presses and clicks but no drags, so the search for something to drag goes on past it
  // to the scroll view.
  struct PressOnly : engine::Component, engine::IPointerDownHandler, engine::IPointerUpHandler, engine::IPointerClickHandler {
    Log* log;
    explicit PressOnly(Log* l) : log(l) {}
    void OnPointerDown(PointerEventData&) override { log->push_back("down"); }
    void OnPointerUp(PointerEventData&) override { log->push_back("up"); }
    void OnPointerClick(PointerEventData&) override { log->push_back("click"); }
  };
  GameObject& cell = Box("cell", {100, 100, 200, 200}, &content);
  cell.AddComponent<PressOnly>(&log);
  Down({150, 150});
  // The move is 150 pixels. The object that was pressed and the one being dragged now differ,
  // which is what ends the press early; a button that handles both would keep it.
  Move({150, 300});
  EXPECT_EQ(TakeLog(), (Log{"down", "up"})) << "the press ends when the view's drag begins";
  EXPECT_TRUE(scroll.IsDragging());
  Up({150, 300});
  EXPECT_EQ(TakeLog(), Log{}) << "no second up and no click";
  EXPECT_FALSE(scroll.IsDragging());
}

TEST_F(EventSystemTest, ExitFollowsUpForAFingerButNotForTheMouse) {
  // The last argument makes the button note enter as well. Without it the logs in the tests above
  // have no enter line.
  Button("button", {100, 100, 200, 200}, nullptr, true);
  Tap({150, 150});
  EXPECT_EQ(TakeLog(), (Log{"button:enter", "button:down", "button:up", "button:click", "button:exit"}));

  input.MouseMove({150, 150});
  driver.Step();
  // The frame before this only hovers, so enter comes from the move and not from the button going
  // down.
  input.MouseButton(0, true);
  driver.Step();
  input.MouseButton(0, false);
  driver.Step();
  EXPECT_EQ(TakeLog(), (Log{"button:enter", "button:down", "button:up", "button:click"})) << "the mouse still hovers";
  input.MouseMove({700, 700});
  driver.Step();
  EXPECT_EQ(TakeLog(), (Log{"button:exit"}));
}

TEST_F(EventSystemTest, LeavingAChildForItsParentExitsOnlyTheChild) {
  GameObject& panel = Button("panel", {0, 0, 600, 600}, nullptr, true);
  Button("child", {100, 100, 100, 100}, &panel, true);
  input.MouseMove({150, 150});
  driver.Step();
  // Entering reaches the whole chain, the child first and then its parent. The panel is therefore
  // already hovered when the mouse moves off the child, and is not entered again.
  EXPECT_EQ(TakeLog(), (Log{"child:enter", "panel:enter"}));
  input.MouseMove({400, 400});
  driver.Step();
  EXPECT_EQ(TakeLog(), (Log{"child:exit"}));
  input.MouseMove({900, 900});
  driver.Step();
  EXPECT_EQ(TakeLog(), (Log{"panel:exit"}));
}

TEST_F(EventSystemTest, RaycastsRunFrontToBackAndSkipWhatCannotBeHit) {
  // These four overlap at the origin. Siblings made later lie in front of earlier ones, and a
  // child lies in front of its parent, so the ghost is hit before the group.
  GameObject& back = Box("back", {0, 0, 500, 500});
  GameObject& front = Box("front", {0, 0, 500, 500});
  GameObject& group = Box("group", {0, 0, 500, 500});
  GameObject& ghost = Box("ghost", {0, 0, 500, 500}, &group);
  GameObject& off = Box("off", {0, 0, 500, 500});
  off.SetActive(false);
  // It is drawn in front of the others on this canvas but is not a raycast target, so it must be
  // missing from every list below.
  Box("passive", {0, 0, 500, 500}).GetComponent<engine::Image>()->raycastTarget = false;
  GameObject& topCanvas = scene.CreateObject("Top");
  topCanvas.AddComponent<engine::Canvas>().sortingOrder = 5;
  GameObject& above = Box("above", {0, 0, 100, 100}, &topCanvas);
  GameObject& world = scene.CreateObject("World");
  world.AddComponent<engine::Canvas>().renderMode = engine::Canvas::RenderMode::WorldSpace;
  // The box is large enough to cover all the points tried here, so it would show up if its canvas
  // were raycast.
  Box("tag", {0, 0, 5000, 5000}, &world);
  auto& cg = group.AddComponent<engine::CanvasGroup>();
  driver.Step();

  // Only a position is filled in, since these queries stand for no real pointer. The names keep
  // the order of the hits, front to back.
  auto hitNames = [&](Vector2 p) {
    PointerEventData data;
    data.position = p;
    std::vector<engine::RaycastResult> hits;
    events.RaycastAll(data, hits);
    Log names;
    for (const auto& h : hits) names.push_back(h.gameObject->Name());
    return names;
  };
  EXPECT_EQ(hitNames({50, 50}), (Log{"above", "ghost", "group", "front", "back"}));
  EXPECT_EQ(hitNames({250, 250}), (Log{"ghost", "group", "front", "back"}));
  cg.blocksRaycasts = false;
  EXPECT_EQ(hitNames({250, 250}), (Log{"front", "back"})) << "a group that blocks no raycasts hides its tree";
  cg.blocksRaycasts = true;
  // Two ways of not being hit: the ghost's object is inactive, and the front box is active but has
  // its image disabled.
  ghost.SetActive(false);
  front.GetComponent<engine::Image>()->SetEnabled(false);
  EXPECT_EQ(hitNames({250, 250}), (Log{"group", "back"}));
  EXPECT_EQ(hitNames({600, 600}), Log{}) << "world-space canvases are not raycast";
  (void)back;
  (void)above;
}

TEST_F(EventSystemTest, OverTheInterfaceFollowsThePointerNowEvenWhileSwitchedOff) {
  Button("button", {100, 100, 200, 200});
  EXPECT_FALSE(events.IsPointerOverGameObject()) << "no pointer at all";
  input.MouseMove({150, 150});
  driver.Step();
  EXPECT_TRUE(events.IsPointerOverGameObject());
  // The id -1 stands for the mouse, and other ids for fingers. A call without an id looks at a
  // touch if there is one and otherwise at the mouse.
  EXPECT_TRUE(events.IsPointerOverGameObject(-1));

  events.SetEnabled(false);
  TakeLog();
  Down({900, 900}, 3);  // a touch elsewhere wins over the mouse
  EXPECT_FALSE(events.IsPointerOverGameObject());
  EXPECT_TRUE(events.IsPointerOverGameObject(-1));
  Move({150, 150}, 3);
  EXPECT_TRUE(events.IsPointerOverGameObject());
  EXPECT_TRUE(events.IsPointerOverGameObject(3));
  EXPECT_FALSE(events.IsPointerOverGameObject(4)) << "no such finger";
  // The mouse still rests on the button, so the answer below shows that the lifted finger wins
  // over it for this one frame.
  Up({900, 900}, 3);
  EXPECT_FALSE(events.IsPointerOverGameObject()) << "the release position counts in its frame";
  EXPECT_EQ(TakeLog(), Log{}) << "switched off: no events";
}

TEST_F(EventSystemTest, SwitchingOffLeavesHoveredObjectsAndForgetsThePress) {
  Button("button", {100, 100, 200, 200}, nullptr, true);
  Down({150, 150});
  EXPECT_EQ(TakeLog(), (Log{"button:enter", "button:down"}));
  // Switching off takes effect at once, without a frame: the hovered button gets its exit, but no
  // up, for the press that is dropped.
  events.SetEnabled(false);
  EXPECT_EQ(TakeLog(), (Log{"button:exit"}));
  Up({150, 150});
  events.SetEnabled(true);
  driver.Step();
  EXPECT_EQ(TakeLog(), Log{}) << "the release of a forgotten press reaches nobody";
  // A new tap gives the full set of lines again, so nothing is left over from the dropped press.
  Tap({150, 150});
  EXPECT_EQ(TakeLog(), (Log{"button:enter", "button:down", "button:up", "button:click", "button:exit"}));
}

TEST_F(EventSystemTest, PointerEventsComeAfterWhatIsOrderedBeforeThemAndBeforeTheGames) {
  struct Stepper : engine::Component {
    Log* log;
    int order;
    std::string name;
    Stepper(Log* l, int o, std::string n) : log(l), order(o), name(std::move(n)) {}
    // Lower orders update first. The game's step uses 0 and the controller's a value just below
    // the event system's own.
    int ExecutionOrder() const override { return order; }
    void Update() override { log->push_back(name); }
  };
  GameObject& steps = scene.CreateObject("steps");
  // The game's step is added before the controller's, so the order in the log cannot come from the
  // order in which they were added.
  steps.AddComponent<Stepper>(&log, 0, "game");
  steps.AddComponent<Stepper>(&log, engine::UpdateOrder::EventSystem - 10, "controller");
  Button("button", {100, 100, 200, 200});
  driver.Step();
  // The steppers write on every frame, so the lines of the frame that has just run are dropped
  // before the touch.
  TakeLog();
  input.TouchDown(0, {150, 150});
  driver.Step();
  EXPECT_EQ(TakeLog(), (Log{"controller", "button:down", "game"}));
}

// The game's module publishes the first finger's data.
class FirstTouchModule : public engine::StandaloneInputModule {
 public:
  // Looks up the data of the first touch in the list, whatever its finger id, and drops the
  // pressed and released flags. It needs a finger on the screen when it is called.
  PointerEventData& GetPointerData() {
    bool pressed = false, released = false;
    return GetTouchPointerEventData(input().GetTouch(0), pressed, released);
  }
};

TEST_F(EventSystemTest, ADerivedModuleRoutesAndReadsTheDataKeptForTheFirstTouch) {
  // The fixture's system is switched off so that the button hears each event once, from the new
  // one.
  events.SetEnabled(false);
  GameObject& own = scene.CreateObject("OwnEvents");
  own.AddComponent<engine::EventSystem>();
  auto& module = own.AddComponent<FirstTouchModule>();
  GameObject& button = Button("button", {100, 100, 200, 200});
  Down({150, 150}, 7);
  EXPECT_EQ(TakeLog(), (Log{"button:down"}));
  // The move of (10, 20) is about 22 pixels and so a drag, yet the press stays with the button,
  // which handles both. The position follows the finger while the press position stays where it
  // came down.
  Move({160, 170}, 7);
  PointerEventData& data = module.GetPointerData();
  // The id is the finger's own, 7, and not its place in the list, 0.
  EXPECT_EQ(data.pointerId, 7);
  EXPECT_EQ(data.position, (Vector2{160, 170}));
  EXPECT_EQ(data.pressPosition, (Vector2{150, 150}));
  EXPECT_EQ(data.pointerPress.Get(), &button);
  EXPECT_EQ(data.pointerCurrentRaycast.gameObject.Get(), &button);
  EXPECT_EQ(&module.GetPointerData(), &data) << "looked up, not made again";
}

// The scene's event system is the first, in the order objects were made, on an active
// object and not being destroyed; switched off still counts.
TEST_F(EventSystemTest, TheCurrentEventSystemIsTheFirstOnALiveObject) {
  EXPECT_EQ(engine::EventSystem::Current(scene), &events);
  GameObject& later = scene.CreateObject("Later");
  auto& second = later.AddComponent<engine::EventSystem>();
  EXPECT_EQ(engine::EventSystem::Current(scene), &events);
  // Put on an object made before the fixture's: that one comes first.
  auto& onCanvas = canvasObject.AddComponent<engine::EventSystem>();
  EXPECT_EQ(engine::EventSystem::Current(scene), &onCanvas);
  onCanvas.SetEnabled(false);
  EXPECT_EQ(engine::EventSystem::Current(scene), &onCanvas);
  canvasObject.SetActive(false);
  EXPECT_EQ(engine::EventSystem::Current(scene), &events);
  // Just the component is destroyed here, and it is passed over at once, before the frame that
  // removes it. The answer has to be the same after that frame.
  scene.Destroy(events);
  EXPECT_EQ(engine::EventSystem::Current(scene), &second);
  driver.Step();
  EXPECT_EQ(engine::EventSystem::Current(scene), &second);
  scene.Destroy(later);
  driver.Step();
  // The one on the canvas object still exists, but its object is inactive, so nothing is left to
  // choose.
  EXPECT_EQ(engine::EventSystem::Current(scene), nullptr);
  canvasObject.SetActive(true);
  // Its component is still switched off from before. Reactivating the object is enough to bring it
  // back.
  EXPECT_EQ(engine::EventSystem::Current(scene), &onCanvas);
}

}  // namespace
