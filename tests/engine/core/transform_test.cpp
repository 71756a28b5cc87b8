// Transforms: parent and child, world and local values, conversions, sibling order.
#include <gtest/gtest.h>

#include "engine/core/log.h"
#include "engine/core/scene.h"

namespace {

using engine::Quaternion;
using engine::Vector3;

// Compares each component within eps, since world values pass through rotations and scales that
// round.
void ExpectNear(Vector3 a, Vector3 b, float eps = 1e-4f) {
  EXPECT_NEAR(a.x, b.x, eps);
  EXPECT_NEAR(a.y, b.y, eps);
  EXPECT_NEAR(a.z, b.z, eps);
}

// The parent is declared before the child because the child's initialiser takes its address, and
// the scene comes before both because it creates them.
struct TransformTest : ::testing::Test {
  engine::Scene scene;
  engine::Transform& parent = scene.CreateObject("parent").transform();
  engine::Transform& child = scene.CreateObject("child", &parent).transform();
};

TEST_F(TransformTest, ChildWorldValuesFollowTheParent) {
  parent.SetPosition({10, 0, 0});
  parent.SetRotation(Quaternion::Euler(0, 90, 0));
  parent.SetLocalScale({2, 2, 2});
  child.SetLocalPosition({0, 0, 1});
  // The child's (0, 0, 1) is doubled by the scale, turned by 90 degrees onto x and added to the
  // parent's position: 10 + 2 = 12.
  ExpectNear(child.Position(), {12, 0, 0});
  ExpectNear(child.Forward(), Vector3::right());
  ExpectNear(child.LossyScale(), {2, 2, 2});
  child.SetPosition({10, 5, 0});
  // Going back from world to local undoes these in reverse: the offset (0, 5, 0) is unchanged by a
  // turn about y and halved by the scale to 2.5.
  ExpectNear(child.LocalPosition(), {0, 2.5f, 0});
  ExpectNear(parent.InverseTransformPoint(parent.TransformPoint({1, 2, 3})), {1, 2, 3});
  // A direction is only rotated and keeps its length. The vector below is scaled as well, giving 2
  // instead of 1, but neither is moved by the parent's position.
  ExpectNear(parent.TransformDirection(Vector3::forward()), Vector3::right());
  ExpectNear(parent.InverseTransformDirection(Vector3::right()), Vector3::forward());
  ExpectNear(parent.TransformVector({0, 0, 1}), {2, 0, 0});
}

TEST_F(TransformTest, ReparentingKeepsTheWorldPlacementUnlessAsked) {
  parent.SetPosition({5, 0, 0});
  parent.SetLocalScale({2, 1, 1});
  auto& other = scene.CreateObject("other").transform();
  other.SetPosition({0, 0, 3});
  other.SetRotation(Quaternion::Euler(0, 45, 0));
  child.SetPosition({1, 1, 1});
  // By default the local values are recomputed so that the object stays where it is in the world;
  // the new parent is turned by 45 degrees and unscaled, so they have to change.
  child.SetParent(&other);
  ExpectNear(child.Position(), {1, 1, 1});
  ExpectNear(child.LossyScale(), {2, 1, 1});
  EXPECT_EQ(child.Parent(), &other);
  EXPECT_EQ(parent.ChildCount(), 0);

  // With false the local values are kept instead. Without a parent they are the world values,
  // which the last check relies on.
  child.SetParent(nullptr, false);
  EXPECT_EQ(child.Parent(), nullptr);
  ExpectNear(child.Position(), child.LocalPosition());
}

TEST_F(TransformTest, ACycleIsRefusedWithOneLine) {
  engine::LogCapture log;
  // The child already hangs under the parent, so this would close a loop. It is refused, and the
  // parent stays a root.
  parent.SetParent(&child);
  EXPECT_EQ(parent.Parent(), nullptr);
  EXPECT_EQ(log.Count("child of itself", engine::LogLevel::Error), 1);
}

TEST_F(TransformTest, SiblingOrderAndLookUp) {
  auto& b = scene.CreateObject("b", &parent).transform();
  auto& c = scene.CreateObject("c", &parent).transform();
  // The fixture's child holds index 0 and b holds 1, so c comes third.
  EXPECT_EQ(c.GetSiblingIndex(), 2);
  c.SetAsFirstSibling();
  EXPECT_EQ(parent.GetChild(0), &c);
  EXPECT_EQ(parent.GetChild(1), &child);
  // Moving b to the front pushes the others back: the order goes from c, child, b to b, c, child.
  b.SetSiblingIndex(0);
  EXPECT_EQ(parent.GetChild(0), &b);
  // An index past the end gives null rather than failing.
  EXPECT_EQ(parent.GetChild(5), nullptr);
  scene.CreateObject("leaf", &c);
  // A slash in the path steps down one level, so the leaf is found below c.
  EXPECT_EQ(parent.Find("c/leaf")->gameObject().Name(), "leaf");
  EXPECT_EQ(parent.Find("nope"), nullptr);
}

TEST_F(TransformTest, WatchedTransformsReportMovesOfThemselvesAndTheirAncestors) {
  constexpr auto kPhysics = engine::TransformWatch::Physics;
  child.SetWatched(kPhysics, true);
  // Empties the list first, so that what is taken below comes from the moves alone.
  scene.TakeChangedTransforms(kPhysics);
  parent.SetPosition({1, 0, 0});
  auto changed = scene.TakeChangedTransforms(kPhysics);
  ASSERT_EQ(changed.size(), 1u);
  // Only the watched child is listed, although it was the unwatched parent that moved.
  EXPECT_EQ(changed[0], &child);
  EXPECT_TRUE(scene.TakeChangedTransforms(kPhysics).empty());
  child.SetLocalPosition({0, 1, 0});
  child.SetLocalPosition({0, 2, 0});
  // Two moves between drains make a single entry.
  EXPECT_EQ(scene.TakeChangedTransforms(kPhysics).size(), 1u);
}

// Moves in a row that nobody reads in between: each one after a channel drained its
// list reports the watched transforms below again, world values stay right, and a
// watched object made or moved under an already moved one is reported too.
TEST_F(TransformTest, RepeatedMovesOfAnUnreadTreeReportEveryWatchedTransformAfterEachDrain) {
  constexpr auto kPhysics = engine::TransformWatch::Physics;
  // The child between the two is not watched, so a move of the parent has to be passed through it
  // to reach the grandchild.
  engine::Transform& grandchild = scene.CreateObject("grandchild", &child).transform();
  grandchild.SetWatched(kPhysics, true);
  scene.TakeChangedTransforms(kPhysics);
  using List = std::vector<engine::Transform*>;
  for (int i = 1; i <= 3; ++i) {
    parent.SetLocalPosition({static_cast<float>(i), 0, 0});
    parent.SetLocalPosition({static_cast<float>(i), 0, 0});
    // No world position is read in this loop. Each round must still report the grandchild, even
    // though nothing has brought its world values up to date since the last move.
    EXPECT_EQ(scene.TakeChangedTransforms(kPhysics), List{&grandchild}) << i;
  }
  engine::Transform& late = scene.CreateObject("late", &child).transform();
  late.SetWatched(kPhysics, true);
  // Starting to watch is enough to be listed once; the grandchild has not moved since the last
  // drain and stays out.
  EXPECT_EQ(scene.TakeChangedTransforms(kPhysics), List{&late});
  parent.SetLocalPosition({5, 0, 0});
  EXPECT_EQ(scene.TakeChangedTransforms(kPhysics), (List{&grandchild, &late}));
  engine::Transform& other = scene.CreateObject("other").transform();
  other.SetWatched(kPhysics, true);
  scene.TakeChangedTransforms(kPhysics);
  parent.SetLocalPosition({6, 0, 0});
  // Keeping the local position of zero puts the object exactly at the child, so from here on it
  // shares the parent's world position.
  other.SetParent(&child, false);
  scene.TakeChangedTransforms(kPhysics);
  parent.SetLocalPosition({7, 0, 0});
  EXPECT_EQ(scene.TakeChangedTransforms(kPhysics), (List{&grandchild, &late, &other}));
  ExpectNear(grandchild.Position(), {7, 0, 0});
  ExpectNear(other.Position(), {7, 0, 0});
  parent.SetLocalPosition({8, 0, 0});
  // These positions are first read after several moves in a row, and must show the latest one, not
  // an earlier value.
  ExpectNear(late.Position(), {8, 0, 0});
  ExpectNear(other.Position(), {8, 0, 0});

  // Made under a moved tree and watched by the other channel alone, which drains it
  // while this one still holds its own.
  constexpr auto kRendering = engine::TransformWatch::Rendering;
  parent.SetLocalPosition({9, 0, 0});
  engine::Transform& drawn = scene.CreateObject("drawn", &child).transform();
  drawn.SetWatched(kRendering, true);
  EXPECT_EQ(scene.TakeChangedTransforms(kRendering), List{&drawn});
  parent.SetLocalPosition({10, 0, 0});
  EXPECT_EQ(scene.TakeChangedTransforms(kRendering), List{&drawn});
  // The physics list was not drained after the move to 9, so it has gathered two moves, yet each
  // transform appears once. The drawn object is watched for rendering alone and is absent.
  EXPECT_EQ(scene.TakeChangedTransforms(kPhysics), (List{&grandchild, &late, &other}));
}

// Physics and rendering each drain their own list: one taking its changes leaves the
// other's in place.
TEST_F(TransformTest, EachWatchChannelKeepsItsOwnChanges) {
  constexpr auto kPhysics = engine::TransformWatch::Physics;
  constexpr auto kRendering = engine::TransformWatch::Rendering;
  child.SetWatched(kPhysics, true);
  child.SetWatched(kRendering, true);
  auto& other = scene.CreateObject("other").transform();
  other.SetWatched(kRendering, true);
  EXPECT_TRUE(child.IsWatched(kPhysics) && child.IsWatched(kRendering));
  EXPECT_FALSE(other.IsWatched(kPhysics));
  // Both lists are drained because starting to watch has already put entries in them.
  scene.TakeChangedTransforms(kPhysics);
  scene.TakeChangedTransforms(kRendering);

  parent.SetPosition({1, 0, 0});
  other.SetPosition({2, 0, 0});
  EXPECT_EQ(scene.TakeChangedTransforms(kPhysics), std::vector<engine::Transform*>{&child});
  parent.SetPosition({3, 0, 0});
  // The child moved twice since rendering last took its list and is still there from the first
  // move, although physics has drained its own list in between.
  EXPECT_EQ(scene.TakeChangedTransforms(kRendering), (std::vector<engine::Transform*>{&child, &other}))
      << "each once, however often it moved";
  EXPECT_EQ(scene.TakeChangedTransforms(kPhysics), std::vector<engine::Transform*>{&child});

  // Ending the watch on one channel leaves the other in force, so the next move reaches physics
  // only.
  child.SetWatched(kRendering, false);
  child.SetLocalPosition({0, 1, 0});
  EXPECT_TRUE(scene.TakeChangedTransforms(kRendering).empty());
  EXPECT_EQ(scene.TakeChangedTransforms(kPhysics).size(), 1u);
}

// A destroyed object leaves every list it was waiting in; the others stay.
TEST_F(TransformTest, ADestroyedTransformLeavesTheChangeLists) {
  auto& gone = scene.CreateObject("gone").transform();
  for (auto* t : {&child, &gone}) {
    t->SetWatched(engine::TransformWatch::Physics, true);
    t->SetWatched(engine::TransformWatch::Rendering, true);
  }
  scene.Destroy(gone.gameObject());
  // Destroy takes effect at the end of a step, so one has to run before the lists are looked at.
  scene.Step(0.01);
  child.SetLocalPosition({0, 1, 0});
  // The list was never drained since both were added, so the destroyed object would show up here
  // if it had stayed in it.
  EXPECT_EQ(scene.TakeChangedTransforms(engine::TransformWatch::Rendering), std::vector<engine::Transform*>{&child});
}

}  // namespace
