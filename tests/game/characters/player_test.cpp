// The player's character and its controller: picking up by fraction and room, the
// payment target from the building it stands in, paying on release and stopping on a
// press on the scene, steering with the joystick, and the drag hint.
#include "game/characters/player.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "camera/camera_agent.h"
#include "camera/camera_controller.h"
#include "engine/render/camera.h"
#include "engine/ui/canvas.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/canvas_scaler.h"
#include "engine/ui/event_system.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "game/characters/movement_view.h"
#include "game/characters/player_controller.h"
#include "input/custom_standalone_input_module.h"
#include "input/input_controller.h"
#include "input/input_joy_stick.h"
#include "tests/game/carrying/printers.h"
#include "tests/support/level_fixture.h"

namespace {

using engine::GameObject;
using engine::Vector2;
using engine::Vector3;
using haulhold::Building;
using haulhold::Pickable;
using hh_test::Currency;
using hh_test::FractionType;

// The two points must stay on different sides of the button's rectangle, which spans 100 to 300 on
// both axes: (200, 200) is its centre, while (540, 1500) lies outside it and so counts as a press
// on the scene.
constexpr Vector2 kOnButton{200, 200};
constexpr Vector2 kOnScene{540, 1500};

// The game scene with the pointer, an interface button, the game camera and the
// joystick; a level with a blue house at (6, 0, 0) and a red one at (-6, 0, 0).
struct PlayerScene {
  // The member `game` is already built when this body runs, so the scene can be filled here. The
  // interface, camera and joystick are in place before the level is spawned and started, and two
  // frames then let the pieces settle before a test touches anything.
  PlayerScene() {
    engine::Scene& scene = game.h.scene();
    input = &scene.CreateObject("InputController").AddComponent<haulhold::InputController>();
    canvas = &scene.CreateObject("Canvas");
    canvas->AddComponent<engine::Canvas>();
    canvas->AddComponent<engine::RectTransform>();
    canvas->AddComponent<engine::CanvasScaler>();
    GameObject& button = Box("button", {100, 100, 200, 200});
    button.AddComponent<engine::Image>();
    GameObject& events = scene.CreateObject("EventSystem");
    events.AddComponent<engine::EventSystem>();
    events.AddComponent<haulhold::CustomStandaloneInputModule>();
    GameObject& cam = scene.CreateObject("Main Camera");
    cam.transform().SetPosition({0, 12, -14});
    cam.transform().SetRotation(engine::Quaternion::Euler(40, 0, 0));
    cam.AddComponent<engine::Camera>();
    auto& agent = cam.AddComponent<haulhold::CameraAgent>();
    scene.CreateObject("CameraController").AddComponent<haulhold::CameraController>().camera = &agent;
    joystick = &scene.CreateObject("Joystick").AddComponent<haulhold::InputJoyStick>();
    joystick->radius = 0.1f;  // a short drag is a full stick

    hh_test::LevelPlan level;
    // The house asks for five wood, so one delivered piece leaves 4. Tests that carry at most four
    // pieces can never finish it, which keeps a payment open while they look at it.
    level.Add(hh_test::Lot("house", {6, 0, 0}, {FractionType::Blue}, {{}, {{Currency::Wood, 5}}, {}}).OpenOnStart())
        .Add(hh_test::Lot("enemy", {-6, 0, 0}, {FractionType::Red}, {{}, {{Currency::Wood, 5}}, {}}).OpenOnStart())
        .Item(Currency::Wood, {0, 0, 4}, {FractionType::Red})
        .Item(Currency::Wood, {2, 0, 4}, {FractionType::Blue})
        .Item(Currency::Stone, {4, 0, 4}, {FractionType::Red, FractionType::Blue});
    game.Spawn(level);
    game.levels->StartLevel();
    game.h.Step(2);
  }
  // With anchors and pivot all at the parent's lower-left corner, the anchored position is the
  // box's own corner, so the rectangle passed in can be compared directly with touch points.
  GameObject& Box(const std::string& name, engine::Rect pixels) {
    GameObject& o = game.h.scene().CreateObject(name, &canvas->transform());
    auto& rt = o.AddComponent<engine::RectTransform>();
    rt.SetAnchorMin({0, 0});
    rt.SetAnchorMax({0, 0});
    rt.SetPivot({0, 0});
    rt.SetSizeDelta(pixels.size());
    rt.SetAnchoredPosition(pixels.position());
    return o;
  }
  // Puts the character there; its contacts are found again in the next frame.
  void StandAt(Vector3 at) {
    game.player->Teleport(at);
    game.h.Step();
  }
  Building& House() const { return game.BuildingNamed("house"); }
  Pickable& Item(size_t i) const { return *game.generator->CurrentLevel()->Pickables()[i]; }
  haulhold::Character::Resources& Resources() const { return game.player->ResourcesModule(); }

  hh_test::GameScene game;
  haulhold::InputController* input;
  haulhold::InputJoyStick* joystick;
  GameObject* canvas;
};

// The player takes the blue item and refuses the red one; the item with both fractions shows that
// sharing one of them is enough. Room is then tested by shrinking the backpack around what it
// already holds.
TEST(Player, PicksUpOnlyItemsOfItsFractionsWhileItHasRoom) {
  PlayerScene s;
  int told = 0;
  s.Resources().OnBackpackChanged.Add([&] { ++told; });
  s.StandAt({0, 0, 4});
  EXPECT_FALSE(s.Item(0).IsPicked()) << "a red item";
  s.StandAt({2, 0, 4});
  EXPECT_TRUE(s.Item(1).IsPicked());
  EXPECT_EQ(told, 1);

  haulhold::Backpack& backpack = s.game.PlayerBackpack();
  backpack.widthCount = backpack.heightCount = backpack.depthCount = 1;  // full with one
  s.StandAt({4, 0, 4});
  EXPECT_FALSE(s.Item(2).IsPicked()) << "no room";
  // Stepping away first matters: the item was refused on contact, and the retry comes from a new
  // contact. The width of 3 then gives 3 * 1 * 1 = 3 places, with one taken.
  s.StandAt({0, 0, -6});
  backpack.widthCount = 3;
  s.StandAt({4, 0, 4});
  EXPECT_TRUE(s.Item(2).IsPicked()) << "picked on coming back";
  EXPECT_EQ(backpack.CurrentItemsCount(), 2);
}

TEST(Player, PaysIntoItsOwnBuildingWhenTheFingerIsLifted) {
  PlayerScene s;
  s.game.Carry(Currency::Wood);
  s.game.Carry(Currency::Wood);
  // The finger goes down before the player reaches the house, so the building becomes the target
  // while paying still waits for the release.
  s.game.h.TouchDown(kOnScene);
  s.StandAt({6, 0, 0});
  s.game.h.Step(3);
  EXPECT_EQ(s.Resources().CurrentPayable(), &s.House());
  EXPECT_FALSE(s.Resources().IsPaying()) << "the finger is still down";
  s.game.h.TouchUp(kOnScene);
  s.game.h.Step();
  EXPECT_TRUE(s.Resources().IsPaying());

  // A press on the scene stops it; the flying item still pays.
  s.game.h.TouchDown(kOnScene);
  s.game.h.Step();
  EXPECT_FALSE(s.Resources().IsPaying());
  // Eight frames let the piece already in flight land. One of the two pieces is spent: the house
  // goes from 5 to 4 and one stays in the backpack, so stopping neither loses nor refunds it.
  s.game.h.Step(8);
  EXPECT_EQ(hh_test::Remaining(s.House()), std::vector<uint64_t>{4});
  EXPECT_EQ(s.game.PlayerBackpack().CurrentItemsCount(), 1);
}

TEST(Player, APressOnTheInterfaceDoesNotStopPayingButItsReleasePays) {
  PlayerScene s;
  // Four pieces against a price of five keep the payment from completing, so IsPaying can still be
  // true when the second press comes.
  for (int i = 0; i < 4; ++i) s.game.Carry(Currency::Wood);
  s.StandAt({6, 0, 0});
  s.game.h.Tap(kOnButton);
  EXPECT_TRUE(s.Resources().IsPaying()) << "the release on the button paid";
  s.game.h.TouchDown(kOnButton);
  s.game.h.Step();
  EXPECT_TRUE(s.Resources().IsPaying());
}

// The tap includes a release, which starts a payment in the blue house. Here the target itself
// stays null, so there is nothing for the release to pay into.
TEST(Player, AnEnemyBuildingIsNeverThePaymentTarget) {
  PlayerScene s;
  s.game.Carry(Currency::Wood);
  s.StandAt({-6, 0, 0});
  s.game.h.Tap(kOnScene);
  EXPECT_EQ(s.Resources().CurrentPayable(), nullptr);
  EXPECT_FALSE(s.Resources().IsPaying());
}

TEST(Player, WalkingOutOfTheBuildingStopsThePayment) {
  PlayerScene s;
  for (int i = 0; i < 4; ++i) s.game.Carry(Currency::Wood);
  s.StandAt({6, 0, 0});
  s.game.h.Tap(kOnScene);
  ASSERT_TRUE(s.Resources().IsPaying());
  s.game.player->transform().SetPosition({6, 0, -5});  // out of the trigger
  s.game.h.Step();
  EXPECT_FALSE(s.Resources().IsPaying());
  EXPECT_EQ(s.Resources().CurrentPayable(), nullptr);
  s.game.h.Step(8);
  // How many pieces left before the player walked out is not fixed, so the expected remainder is
  // worked out from the backpack. With 3 left, one was sent and 5 - (4 - 3) = 4 is still owed.
  const int left = s.game.PlayerBackpack().CurrentItemsCount();
  EXPECT_EQ(hh_test::Remaining(s.House()), std::vector<uint64_t>{static_cast<uint64_t>(5 - (4 - left))})
      << "what had left arrived and paid";
}

TEST(Player, TheControllerSteersWithTheJoystickOnlyWhileEnabled) {
  PlayerScene s;
  const Vector3 start = s.game.player->transform().Position();
  s.game.h.TouchDown(kOnScene);
  s.game.h.Step();
  // The drag goes 300 to the right with no vertical part, so the run must go along x and leave z
  // nearly unchanged.
  s.game.h.TouchMove(kOnScene + Vector2{300, 0});
  s.game.h.Step(4);
  const Vector3 moved = s.game.player->transform().Position() - start;
  EXPECT_GT(moved.x, 0.3f);
  EXPECT_NEAR(moved.z, 0, 0.05f);
  EXPECT_GT(s.game.player->transform().Forward().x, 0.5f) << "turning towards the run";

  // The finger is still down and dragged here, so the stick keeps its deflection. Standing exactly
  // still for four more frames therefore comes from the disabled controller and not from a
  // released stick.
  s.game.playerController->Disable();
  const Vector3 at = s.game.player->transform().Position();
  s.game.h.Step(4);
  EXPECT_EQ(s.game.player->transform().Position(), at);
}

TEST(MovementView, FadesOutAtTheFirstPressAnywhereOrHidesBeforeItsFirstFrame) {
  for (bool autohide : {false, true}) {
    SCOPED_TRACE(autohide);
    PlayerScene s;
    GameObject& hint = s.Box("hint", {400, 400, 200, 200});
    hint.SetActive(false);  // wired before it comes alive, as a template is
    auto& view = hint.AddComponent<haulhold::MovementView>();
    view.canvasGroup = &hint.AddComponent<engine::CanvasGroup>();
    view.icon = &s.Box("icon", {0, 0, 50, 50}).AddComponent<engine::Image>();
    view.hideOnClick = true;
    view.autohide = autohide;
    hint.SetActive(true);
    s.game.h.Step();
    EXPECT_EQ(view.IsShow(), !autohide);
    // With autohide the hint is already hidden after its first frame, so there is no pulse or fade
    // left to check in that pass.
    if (autohide) continue;
    s.game.h.Step(4);
    EXPECT_LT(view.icon->color.a, 1) << "the icon pulses";
    // The press lands on the button, outside the hint's own 400 to 600 square, which shows that
    // the place of the press does not matter.
    s.game.h.TouchDown(kOnButton);
    s.game.h.Step(4);
    EXPECT_FALSE(view.IsShow());
    EXPECT_EQ(view.canvasGroup->alpha, 0);
  }
}

}  // namespace
