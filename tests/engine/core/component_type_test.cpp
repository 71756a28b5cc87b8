// Looking components up by type: classes answer once per type asked and remember it,
// so the answers must hold for every class, base, interface and copy alike.
#include <gtest/gtest.h>

#include "engine/core/game_object.h"
#include "engine/core/scene.h"

namespace {

using engine::Component;
using engine::ComponentCast;
using engine::GameObject;
using engine::Scene;

// Builds small component families, puts them on objects in a scene and checks which typed lookups
// find them. Shape, Round, Ball and Block form one chain of bases, while Button and RoundButton
// also carry Touchable, an interface unrelated to Component. Each expected pointer is the
// reference AddComponent returned, so a lookup must give both the right object and the right
// address. The second test repeats the lookups on an object with several components and on a copy
// of it.
struct Shape : Component {};
struct Round : Shape {};
struct Ball : Round {};
struct Block : Shape {};

// An interface beside Component, laid out after it: a found one must be adjusted.
struct Touchable {
  virtual ~Touchable() = default;
  virtual int Touch() = 0;
  int touchPadding = 0;
};
struct Button : Component, Touchable {
  int Touch() override { return 42; }
};
struct RoundButton : Round, Touchable {
  int Touch() override { return 7; }
};

TEST(ComponentType, LookUpFindsTheClassItsBasesAndItsInterfacesOnly) {
  Scene scene;
  GameObject& ball = scene.CreateObject("ball");
  Ball& b = ball.AddComponent<Ball>();
  GameObject& block = scene.CreateObject("block");
  Block& k = block.AddComponent<Block>();
  GameObject& button = scene.CreateObject("button");
  Button& t = button.AddComponent<Button>();
  GameObject& roundButton = scene.CreateObject("round button");
  RoundButton& rb = roundButton.AddComponent<RoundButton>();

  // Asked twice each: the second answer comes from what the class remembered.
  for (int pass = 0; pass < 2; ++pass) {
    // The pass number tells a wrong first answer (0) from a wrongly remembered one (1).
    SCOPED_TRACE(pass);
    EXPECT_EQ(ball.GetComponent<Ball>(), &b);
    EXPECT_EQ(ball.GetComponent<Round>(), &b);
    EXPECT_EQ(ball.GetComponent<Shape>(), &b);
    EXPECT_EQ(ball.GetComponent<Block>(), nullptr);
    // Misses are asked twice too, so a remembered "no" must stay null.
    EXPECT_EQ(ball.GetComponent<Touchable>(), nullptr);
    EXPECT_EQ(block.GetComponent<Shape>(), &k);
    EXPECT_EQ(block.GetComponent<Round>(), nullptr);
    EXPECT_EQ(button.GetComponent<Shape>(), nullptr);
    // ASSERT, because the next line calls through this pointer. The static_cast shifts from the
    // start of Button to its Touchable part, so an unshifted address would fail here.
    ASSERT_EQ(button.GetComponent<Touchable>(), static_cast<Touchable*>(&t));
    EXPECT_EQ(button.GetComponent<Touchable>()->Touch(), 42);
    EXPECT_EQ(roundButton.GetComponent<Round>(), &rb);
    ASSERT_EQ(roundButton.GetComponent<Touchable>(), static_cast<Touchable*>(&rb));
    EXPECT_EQ(roundButton.GetComponent<Touchable>()->Touch(), 7);
    EXPECT_EQ(roundButton.GetComponent<Ball>(), nullptr);
  }
  // The argument is a plain Component pointer, so the answer has to come from the object's dynamic
  // type.
  EXPECT_EQ(ComponentCast<Touchable>(static_cast<Component*>(&rb)), static_cast<Touchable*>(&rb));
  EXPECT_EQ(ComponentCast<Shape>(static_cast<Component*>(&t)), nullptr);
  EXPECT_EQ(ComponentCast<Shape>(static_cast<Component*>(nullptr)), nullptr);
}

TEST(ComponentType, ManyOfOneObjectAndCopiesAreFoundByEveryType) {
  Scene scene;
  GameObject& o = scene.CreateObject("mixed");
  o.AddComponent<Block>();
  o.AddComponent<Button>();
  o.AddComponent<Ball>();
  o.AddComponent<RoundButton>();
  // Block, Ball and RoundButton count; Button derives from Component directly and does not.
  EXPECT_EQ(o.GetComponents<Shape>().size(), 3u);
  EXPECT_EQ(o.GetComponents<Round>().size(), 2u);
  EXPECT_EQ(o.GetComponents<Touchable>().size(), 2u);
  EXPECT_EQ(o.GetComponents<Component>().size(), 4u);

  GameObject& copy = scene.Instantiate(o);
  EXPECT_EQ(copy.GetComponents<Shape>().size(), 3u);
  EXPECT_EQ(copy.GetComponents<Touchable>().size(), 2u);
  ASSERT_NE(copy.GetComponent<RoundButton>(), nullptr);
  EXPECT_NE(copy.GetComponent<RoundButton>(), o.GetComponent<RoundButton>());
  // Button was added before RoundButton, so the copy's first Touchable answers 42; a 7 would mean
  // the order was lost.
  EXPECT_EQ(copy.GetComponent<Touchable>()->Touch(), 42);
}

}  // namespace
