// Callback order at scene start, for objects created, activated, deactivated and
// destroyed during a frame, and the execution order of per-frame callbacks.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/core/log.h"
#include "engine/core/scene.h"
#include "engine/platform/headless/driver.h"

namespace {

using engine::Component;
using engine::GameObject;
using engine::Scene;

// Runs scenes frame by frame through the headless driver and checks which component callbacks run,
// in which order and in which frame. Recorder and the classes derived from it write a stamped line
// to a Journal for each callback, and a test takes the lines out after a step and compares them.
// Objects made before the first Step wait for it, while those made afterwards are created inside
// the call. The table-driven SceneOrder cases change the hierarchy between two frames. The
// remaining tests cover destruction, copying, lookups, exceptions, quitting and the teardown of
// large scenes.
struct Journal {
  std::vector<std::string> lines;
  void Add(const std::string& s) { lines.push_back(s); }
  // Hands the lines over and leaves the journal empty, so each check sees only what happened since
  // the last Take.
  std::vector<std::string> Take() { return std::exchange(lines, {}); }
};

// Writes "<tag>.<callback>@<frame>" for every callback.
class Recorder : public Component {
 public:
  // The journal is not owned and must outlive the component. Among components, lower order values
  // run first.
  Recorder(Journal* j, std::string tag, int order = 0) : journal_(j), tag_(std::move(tag)), order_(order) {}
  int ExecutionOrder() const override { return order_; }
  void Awake() override { Note("Awake"); }
  void OnEnable() override { Note("OnEnable"); }
  void Start() override { Note("Start"); }
  void Update() override { Note("Update"); }
  void LateUpdate() override { Note("LateUpdate"); }
  void OnDisable() override { Note("OnDisable"); }
  void OnDestroy() override { Note("OnDestroy"); }

 protected:
  // The stamp is the scene's current frame number. Between two steps this is still the number of
  // the frame just finished, so a call made after frame 0 is stamped @0.
  void Note(const char* what) { journal_->Add(tag_ + "." + what + "@" + std::to_string(time().frameCount)); }
  Journal* journal_;
  std::string tag_;
  int order_;
};

using Lines = std::vector<std::string>;

// Awake and OnEnable come as a pair for each component, whereas Start waits until every component
// has had its pair. A Start may thus rely on all the others being awake.
TEST(Lifecycle, SceneStartRunsCreationAndEnablePerObjectThenEveryStart) {
  Journal j;
  engine::headless::Driver d;
  Scene& s = d.scene();
  GameObject& a = s.CreateObject("a");
  a.AddComponent<Recorder>(&j, "a1");
  a.AddComponent<Recorder>(&j, "a2");
  GameObject& b = s.CreateObject("b", &a.transform());
  b.AddComponent<Recorder>(&j, "b1");
  EXPECT_TRUE(j.lines.empty()) << "nothing runs while the scene is built";

  d.Step();
  EXPECT_EQ(j.Take(), (Lines{"a1.Awake@0", "a1.OnEnable@0", "a2.Awake@0", "a2.OnEnable@0", "b1.Awake@0",
                             "b1.OnEnable@0", "a1.Start@0", "a2.Start@0", "b1.Start@0", "a1.Update@0",
                             "a2.Update@0", "b1.Update@0", "a1.LateUpdate@0", "a2.LateUpdate@0",
                             "b1.LateUpdate@0"}));
  d.Step();
  // The count moves on with a new step, not at the end of the old one: two steps leave it at 1.
  EXPECT_EQ(s.time().frameCount, 1);
}

// Creates an object in its Update of frame 1 and destroys one in frame 3.
class Spawner : public Recorder {
 public:
  using Recorder::Recorder;
  // Set in frame 1 and dereferenced in frame 3, so the spawner has to run in both.
  GameObject* spawned = nullptr;
  void Update() override {
    Recorder::Update();
    if (time().frameCount == 1) {
      spawned = &scene().CreateObject("spawned");
      spawned->AddComponent<Recorder>(journal_, "n");
    }
    if (time().frameCount == 3) scene().Destroy(*spawned);
  }
};

TEST(Lifecycle, ObjectCreatedDuringAFrameStartsAtTheNextFramesUpdatePhase) {
  Journal j;
  engine::headless::Driver d;
  d.scene().CreateObject("s").AddComponent<Spawner>(&j, "s");
  d.RunFrames(2);
  // Discards frames 0 and 1, including the Awake and OnEnable that n got inside frame 1's
  // AddComponent.
  j.Take();
  d.Step();  // frame 2
  // Start of n runs ahead of s.Update, because pending starts are handled before any update of the
  // frame.
  EXPECT_EQ(j.Take(), (Lines{"n.Start@2", "s.Update@2", "n.Update@2", "s.LateUpdate@2", "n.LateUpdate@2"}));
  d.RunFrames(2);
  Lines all = j.Take();
  // Destroyed in frame 3: it still runs to the end of the frame, then disable and destroy.
  Lines frame3(all.begin(), all.begin() + 6);
  // Six lines belong to frame 3: two updates, two late updates, then n's disable and destroy. The
  // split at 6 relies on that count.
  EXPECT_EQ(frame3, (Lines{"s.Update@3", "n.Update@3", "s.LateUpdate@3", "n.LateUpdate@3", "n.OnDisable@3",
                           "n.OnDestroy@3"}));
  Lines frame4(all.begin() + 6, all.end());
  EXPECT_EQ(frame4, (Lines{"s.Update@4", "s.LateUpdate@4"}));
}

TEST(Lifecycle, CreationHappensInsideAddComponentOnALiveObject) {
  Journal j;
  engine::headless::Driver d;
  // The scene is live only after this step; components added before it would wait for scene start.
  d.Step();
  GameObject& o = d.scene().CreateObject("late");
  o.AddComponent<Recorder>(&j, "x");
  EXPECT_EQ(j.Take(), (Lines{"x.Awake@0", "x.OnEnable@0"}));
}

TEST(Lifecycle, ActivationAndDeactivationFollowTheHierarchy) {
  Journal j;
  engine::headless::Driver d;
  Scene& s = d.scene();
  GameObject& parent = s.CreateObject("parent");
  GameObject& child = s.CreateObject("child", &parent.transform());
  child.AddComponent<Recorder>(&j, "c");
  // Switched off before the scene starts, so the child's Awake is held back until the parent is
  // activated.
  parent.SetActive(false);
  d.Step();
  EXPECT_TRUE(j.lines.empty()) << "an object inactive at scene start is not created";
  EXPECT_FALSE(child.ActiveInHierarchy());
  EXPECT_TRUE(child.ActiveSelf());

  parent.SetActive(true);
  // The first activation runs Awake and OnEnable inside SetActive itself; Start follows in the
  // next frame.
  EXPECT_EQ(j.Take(), (Lines{"c.Awake@0", "c.OnEnable@0"}));
  d.Step();
  EXPECT_EQ(j.Take(), (Lines{"c.Start@1", "c.Update@1", "c.LateUpdate@1"}));

  parent.SetActive(false);
  EXPECT_EQ(j.Take(), (Lines{"c.OnDisable@1"}));
  d.Step();
  EXPECT_TRUE(j.lines.empty()) << "inactive objects get no per-frame callbacks";

  child.SetActive(false);
  parent.SetActive(true);
  EXPECT_TRUE(j.lines.empty()) << "the child's own flag keeps it inactive";
  child.SetActive(true);
  // Awake is not repeated, as it runs once in a component's life. The stamp is 2 because the step
  // taken while inactive was frame 2.
  EXPECT_EQ(j.Take(), (Lines{"c.OnEnable@2"}));
}

// Disabling is heard at once (@0), frame 1 passes in silence, and enabling is heard before frame 2
// (@1). Start does not run a second time.
TEST(Lifecycle, DisablingAComponentSkipsItsStepsAndReEnablingCallsEnableAgain) {
  Journal j;
  engine::headless::Driver d;
  auto& r = d.scene().CreateObject("o").AddComponent<Recorder>(&j, "r");
  d.Step();
  j.Take();
  r.SetEnabled(false);
  d.Step();
  r.SetEnabled(true);
  d.Step();
  EXPECT_EQ(j.Take(), (Lines{"r.OnDisable@0", "r.OnEnable@1", "r.Update@2", "r.LateUpdate@2"}));
}

// A component switched off before its first frame waits to start; destroying it then
// (its object, or it alone) must leave nothing behind for the frames after.
TEST(Lifecycle, AComponentSwitchedOffBeforeItsFirstFrameCanBeDestroyed) {
  for (bool wholeObject : {true, false}) {
    SCOPED_TRACE(wholeObject ? "object destroyed" : "component destroyed");
    Journal j;
    engine::headless::Driver d;
    d.Step();
    GameObject& o = d.scene().CreateObject("late");
    auto& r = o.AddComponent<Recorder>(&j, "r");
    r.SetEnabled(false);
    d.Step();
    d.Step();
    if (wholeObject) {
      d.scene().Destroy(o);
    } else {
      d.scene().Destroy(r);
    }
    d.Step();
    d.Step();  // the start list holds nothing freed (the sanitizer build reads it)
    // Start never ran, and OnDisable appears once, since the component was already off when
    // destroyed. The destruction comes at the end of frame 3, the first step after the Destroy
    // call.
    EXPECT_EQ(j.Take(), (Lines{"r.Awake@0", "r.OnEnable@0", "r.OnDisable@0", "r.OnDestroy@3"}));
  }
}

// Sorted by value: b and e at -100, a and c at 0, d at 5. Equal values keep the order of creation.
TEST(Lifecycle, ExecutionOrderValueThenCreationOrder) {
  Journal j;
  engine::headless::Driver d;
  Scene& s = d.scene();
  s.CreateObject("a").AddComponent<Recorder>(&j, "a", 0);
  s.CreateObject("b").AddComponent<Recorder>(&j, "b", -100);
  s.CreateObject("c").AddComponent<Recorder>(&j, "c", 0);
  s.CreateObject("d").AddComponent<Recorder>(&j, "d", 5);
  s.CreateObject("e").AddComponent<Recorder>(&j, "e", -100);
  d.Step();
  Lines updates;
  // The leading dot keeps LateUpdate lines out, and the tags are one letter long, so the first
  // character is the whole tag.
  for (auto& l : j.Take())
    if (l.find(".Update") != std::string::npos) updates.push_back(l.substr(0, 1));
  EXPECT_EQ(updates, (Lines{"b", "e", "a", "c", "d"}));
}

// The tags of the components whose `what` callback ran, in the order they ran.
Lines Calls(const Lines& lines, const std::string& what) {
  Lines out;
  for (const auto& l : lines) {
    // The first dot ends the tag, so tags must not contain one.
    size_t dot = l.find('.');
    // Comparing right after the dot keeps "Update" from matching LateUpdate, and the "@" makes the
    // callback name match to its end.
    if (l.compare(dot + 1, what.size() + 1, what + "@") == 0) out.push_back(l.substr(0, dot));
  }
  return out;
}

// First-frame and per-frame callbacks follow the scene (an object before its children,
// siblings in order) whatever order the components were put on, and keep following it
// as the hierarchy changes; execution order values still come first.
struct SceneOrderCase {
  const char* name;
  // Builds the scene before it starts; objects are named after their recorders.
  std::function<void(Scene&, Journal&)> build;
  // Run between frame 0 and frame 1.
  std::function<void(Scene&, Journal&)> change;
  Lines frame0;  // Start, then Update, in frame 0
  Lines frame1;  // Update in frame 1
};

// GoogleTest finds this by argument lookup and prints the case's name instead of its raw bytes.
void PrintTo(const SceneOrderCase& c, std::ostream* os) { *os << c.name; }

// The name must belong to an object in the scene, since the result is dereferenced unchecked.
GameObject& Obj(Scene& s, const char* name) { return *s.Find(name); }

class SceneOrder : public ::testing::TestWithParam<SceneOrderCase> {};

// Build runs before the first step, so everything starts in frame 0. The change falls between the
// steps, and frame 1 must already follow it in both Update and LateUpdate.
TEST_P(SceneOrder, StartsAndUpdatesRunInSceneOrder) {
  const SceneOrderCase& c = GetParam();
  Journal j;
  engine::headless::Driver d;
  c.build(d.scene(), j);
  d.Step();
  Lines frame0 = j.Take();
  EXPECT_EQ(Calls(frame0, "Start"), c.frame0) << "Start";
  EXPECT_EQ(Calls(frame0, "Update"), c.frame0) << "Update";
  EXPECT_EQ(Calls(frame0, "LateUpdate"), c.frame0) << "LateUpdate";
  // Empty where a case has no change; frame 1 then has to repeat the order of frame 0.
  if (c.change) c.change(d.scene(), j);
  d.Step();
  Lines frame1 = j.Take();
  EXPECT_EQ(Calls(frame1, "Update"), c.frame1) << "Update";
  EXPECT_EQ(Calls(frame1, "LateUpdate"), c.frame1) << "LateUpdate";
}

// Starting point of most cases: three roots a, b, c, all with order value 0.
void Three(Scene& s, Journal& j) {
  for (const char* n : {"a", "b", "c"}) s.CreateObject(n).AddComponent<Recorder>(&j, n);
}

const SceneOrderCase kSceneOrderCases[] = {
    {"RootDressedAfterItsChildren",
     [](Scene& s, Journal& j) {
       // Recorders go on as grandkid, kid, next, root, nearly the reverse of the expected order,
       // so following the order of adding would fail.
       GameObject& root = s.CreateObject("root");
       GameObject& kid = s.CreateObject("kid", &root.transform());
       GameObject& grandkid = s.CreateObject("grandkid", &kid.transform());
       grandkid.AddComponent<Recorder>(&j, "grandkid");
       kid.AddComponent<Recorder>(&j, "kid");
       s.CreateObject("next").AddComponent<Recorder>(&j, "next");
       root.AddComponent<Recorder>(&j, "root");
     },
     nullptr, Lines{"root", "kid", "grandkid", "next"}, Lines{"root", "kid", "grandkid", "next"}},
    {"SiblingMovedFirst", Three, [](Scene& s, Journal&) { Obj(s, "c").transform().SetAsFirstSibling(); },
     Lines{"a", "b", "c"}, Lines{"c", "a", "b"}},
    {"SiblingMovedLast", Three, [](Scene& s, Journal&) { Obj(s, "a").transform().SetAsLastSibling(); },
     Lines{"a", "b", "c"}, Lines{"b", "c", "a"}},
    {"SiblingIndexSet", Three, [](Scene& s, Journal&) { Obj(s, "c").transform().SetSiblingIndex(1); },
     Lines{"a", "b", "c"}, Lines{"a", "c", "b"}},
    {"Reparented", Three, [](Scene& s, Journal&) { Obj(s, "c").transform().SetParent(&Obj(s, "a").transform()); },
     Lines{"a", "b", "c"}, Lines{"a", "c", "b"}},
    {"CreatedBetweenFramesUnderAnEarlierObject", Three,
     [](Scene& s, Journal& j) {
       // The new child is the last object created, yet it runs between a and b, because a parent's
       // children come before its next sibling.
       s.CreateObject("n", &Obj(s, "a").transform()).AddComponent<Recorder>(&j, "n");
     },
     Lines{"a", "b", "c"}, Lines{"a", "n", "b", "c"}},
    // Objects with nothing that runs per frame move without the scene being ranked
    // again; what later runs on them still finds its place.
    {"EmptyObjectMovedFirstThenDressed", Three,
     [](Scene& s, Journal& j) {
       GameObject& m = s.CreateObject("m");
       // Moved while it still has no component; the recorder added next must land in front of a.
       m.transform().SetAsFirstSibling();
       m.AddComponent<Recorder>(&j, "m");
     },
     Lines{"a", "b", "c"}, Lines{"m", "a", "b", "c"}},
    {"EmptyObjectCreatedUnderAnEarlierOneThenDressed", Three,
     [](Scene& s, Journal& j) {
       GameObject& n = s.CreateObject("n", &Obj(s, "b").transform());
       GameObject& item = s.CreateObject("item");
       // The item leaves the root level for a, and n gets its recorder before item does. The
       // expected order a, item, b, n, c follows the tree alone.
       item.transform().SetParent(&Obj(s, "a").transform());
       n.AddComponent<Recorder>(&j, "n");
       item.AddComponent<Recorder>(&j, "item");
     },
     Lines{"a", "b", "c"}, Lines{"a", "item", "b", "n", "c"}},
    {"ExecutionOrderFirst",
     [](Scene& s, Journal& j) {
       GameObject& root = s.CreateObject("root");
       // A value of -10 puts this child ahead of its own parent, whose value is 0.
       s.CreateObject("early", &root.transform()).AddComponent<Recorder>(&j, "early", -10);
       root.AddComponent<Recorder>(&j, "root");
       s.CreateObject("late").AddComponent<Recorder>(&j, "late", 10);
       s.CreateObject("early2").AddComponent<Recorder>(&j, "early2", -10);
     },
     [](Scene& s, Journal&) { Obj(s, "early2").transform().SetAsFirstSibling(); },
     Lines{"early", "early2", "root", "late"}, Lines{"early2", "early", "root", "late"}},
};

// The case name becomes part of the test name, so it must be unique and made of letters and digits
// only.
INSTANTIATE_TEST_SUITE_P(Lifecycle, SceneOrder, ::testing::ValuesIn(kSceneOrderCases),
                         [](const auto& info) { return std::string(info.param.name); });

// Moves its object in front of its siblings in the Update of frame 1.
class Jumper : public Recorder {
 public:
  using Recorder::Recorder;
  void Update() override {
    Recorder::Update();
    // Moves the object in the middle of the update pass, after its own Update has been recorded.
    if (time().frameCount == 1) transform().SetAsFirstSibling();
  }
};

// In frame 1 a and b have both updated by the time b jumps ahead, so Update reads a, b and
// LateUpdate b, a. The order is thus worked out again between the two passes.
TEST(Lifecycle, AHierarchyChangeInUpdateReordersThatFramesLateUpdates) {
  Journal j;
  engine::headless::Driver d;
  d.scene().CreateObject("a").AddComponent<Recorder>(&j, "a");
  d.scene().CreateObject("b").AddComponent<Jumper>(&j, "b");
  d.Step();
  j.Take();
  d.Step();
  Lines frame1 = j.Take();
  EXPECT_EQ(Calls(frame1, "Update"), (Lines{"a", "b"}));
  EXPECT_EQ(Calls(frame1, "LateUpdate"), (Lines{"b", "a"}));
}

TEST(Lifecycle, DestroyedObjectRunsToTheEndOfItsFrameThenReferencesReadEmpty) {
  engine::headless::Driver d;
  Scene& s = d.scene();
  GameObject& o = s.CreateObject("doomed");
  GameObject& child = s.CreateObject("child", &o.transform());
  Journal j;
  auto& r = child.AddComponent<Recorder>(&j, "r");
  engine::Ref<GameObject> ref(o);
  engine::Ref<Recorder> rref(r);
  d.Step();
  // Called between frames, so the object lives through the whole of the next step and goes at its
  // end.
  s.Destroy(o);
  EXPECT_TRUE(ref) << "the object exists until the end of the frame";
  EXPECT_TRUE(child.IsPendingDestroy()) << "its children are pending with it";
  EXPECT_EQ(s.Find("doomed"), nullptr) << "queries ignore it from the Destroy call on";
  EXPECT_EQ(s.FindObjectOfType<Recorder>(), nullptr);
  d.Step();
  EXPECT_FALSE(ref);
  // The component sat on the child, so destroying the parent empties references to it as well.
  EXPECT_FALSE(rref);
  EXPECT_EQ(rref.Get(), nullptr);
  // Get on an empty reference returns null, while the arrow throws.
  EXPECT_THROW((void)rref->Name(), engine::MissingReferenceError);
}

// Destroy(object, seconds): the object lives on, unseen as pending, until the first frame
// at which that much game time has passed, and goes at that frame's end.
TEST(Lifecycle, DestroyWithADelayWaitsItsGameTimeThenGoesAtTheEndOfThatFrame) {
  struct Case {
    const char* name;
    double delay;
    int goneAfterFrame;  // the frames run at 1/8 s; the call comes between frames 0 and 1
  };
  const Case cases[] = {
      {"two frames", 0.25, 2}, {"a little over one frame", 0.13, 2}, {"none", 0, 1}, {"negative", -1, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    engine::headless::DriverConfig config;
    config.deltaTime = 0.125;
    engine::headless::Driver d(config);
    Scene& s = d.scene();
    GameObject& o = s.CreateObject("timed");
    s.CreateObject("child", &o.transform());
    engine::Ref<GameObject> ref(o);
    d.Step();
    s.Destroy(o, c.delay);
    // Only a delay of zero or less marks the object at once.
    EXPECT_EQ(o.IsPendingDestroy(), c.delay <= 0);
    int frame = 0;
    // The limit of 10 makes an object that never goes fail the test instead of looping forever.
    while (ref && frame < 10) {
      d.Step();
      ++frame;
    }
    EXPECT_EQ(frame, c.goneAfterFrame);
    EXPECT_EQ(s.ObjectCount(), 0u) << "with its child";
  }

  // Gone earlier by other means: the timer finds nothing; a second timer does not delay the first.
  engine::headless::Driver d;
  Scene& s = d.scene();
  GameObject& early = s.CreateObject("early");
  engine::Ref<GameObject> earlyRef(early);
  s.Destroy(early, 1);
  s.Destroy(early);
  d.RunFrames(128);
  EXPECT_FALSE(earlyRef);
  GameObject& twice = s.CreateObject("twice");
  engine::Ref<GameObject> twiceRef(twice);
  s.Destroy(twice, 0.5);
  s.Destroy(twice, 10);
  d.RunFor(0.5);
  d.Step();
  EXPECT_FALSE(twiceRef);
}

TEST(Lifecycle, ReparentingOutOfADestroyedObjectSavesTheChild) {
  engine::headless::Driver d;
  Scene& s = d.scene();
  GameObject& pack = s.CreateObject("pack");
  GameObject& item = s.CreateObject("item", &pack.transform());
  GameObject& container = s.CreateObject("container");
  engine::Ref<GameObject> itemRef(item);
  d.Step();
  // Has to come before Destroy, which marks the children the object has at that moment.
  item.transform().SetParent(&container.transform());
  s.Destroy(pack);
  d.Step();
  EXPECT_TRUE(itemRef);
  EXPECT_EQ(item.transform().Parent(), &container.transform());
}

// AddComponent on a live object normally runs Awake at once, but here "built" comes first. The
// callbacks wait until the builder has finished, so root's Awake can already find its part.
TEST(Lifecycle, InstantiateRunsCreationAndEnableInsideTheCallAfterTheTreeIsBuilt) {
  Journal j;
  engine::headless::Driver d;
  d.Step();
  engine::PrefabRef prefab = engine::MakePrefab("thing", [&](GameObject& root) {
                          root.AddComponent<Recorder>(&j, "root");
                          GameObject& c = root.scene().CreateObject("part", &root.transform());
                          c.AddComponent<Recorder>(&j, "part");
                          j.Add("built");
                        });
  GameObject& copy = d.scene().Instantiate(*prefab, {1, 2, 3}, engine::Quaternion::identity());
  EXPECT_EQ(j.Take(), (Lines{"built", "root.Awake@0", "root.OnEnable@0", "part.Awake@0", "part.OnEnable@0"}));
  EXPECT_EQ(copy.transform().Position(), (engine::Vector3{1, 2, 3}));
  EXPECT_EQ(copy.transform().GetChild(0)->gameObject().Name(), "part");
}

// The template's offset of (1, 0, 0) is read in the parent's space. Turned by the panel's 90
// degrees it becomes (0, 0, -1), and added to the panel's position (10, 5, 0) it gives (10, 5,
// -1). Without a parent the same offset is the world position.
TEST(Lifecycle, ATemplateCopiedUnderAParentTakesItsPlacementInTheParentsSpace) {
  engine::headless::Driver d;
  GameObject& panel = d.scene().CreateObject("panel");
  panel.transform().SetPosition({10, 5, 0});
  panel.transform().SetRotation(engine::Quaternion::Euler(0, 90, 0));
  engine::PrefabRef line = engine::MakePrefab("line", [](GameObject&) {}, {1, 0, 0});
  GameObject& under = d.scene().Instantiate(*line, &panel.transform());
  EXPECT_EQ(under.transform().Parent(), &panel.transform());
  EXPECT_EQ(under.transform().LocalPosition(), (engine::Vector3{1, 0, 0}));
  engine::Vector3 world = under.transform().Position();
  // Compared with a tolerance, because the rotation leaves rounding errors.
  EXPECT_NEAR(world.x, 10, 1e-5f);  // the panel's +x is the world's -z
  EXPECT_NEAR(world.z, -1, 1e-5f);
  GameObject& atRoot = d.scene().Instantiate(*line);
  EXPECT_EQ(atRoot.transform().Position(), (engine::Vector3{1, 0, 0}));
}

TEST(Lifecycle, CopyOfAnObjectCopiesItsComponentsAndChildren) {
  struct Value : Component {
    int v = 0;
  };
  engine::headless::Driver d;
  Scene& s = d.scene();
  GameObject& orig = s.CreateObject("orig");
  orig.SetTag("Pickable");
  orig.AddComponent<Value>().v = 7;
  s.CreateObject("kid", &orig.transform()).transform().SetLocalPosition({0, 1, 0});
  d.Step();
  // The copy is placed under its own original, so it becomes a sibling of kid.
  GameObject& copy = s.Instantiate(orig, &orig.transform());
  ASSERT_NE(copy.GetComponent<Value>(), nullptr);
  EXPECT_EQ(copy.GetComponent<Value>()->v, 7);
  EXPECT_NE(copy.GetComponent<Value>(), orig.GetComponent<Value>());
  EXPECT_EQ(copy.Tag(), "Pickable");
  // One child, the copied kid. The copy must not contain itself, although it now hangs under the
  // object it was made from.
  EXPECT_EQ(copy.transform().ChildCount(), 1);
  EXPECT_EQ(copy.transform().Parent(), &orig.transform());
  EXPECT_NE(copy.GetInstanceID(), orig.GetInstanceID());
}

TEST(Lifecycle, ComponentLookUpOnObjectParentsAndChildren) {
  struct Marker : Component {};
  struct Other : Component {};
  engine::headless::Driver d;
  Scene& s = d.scene();
  GameObject& top = s.CreateObject("top");
  GameObject& mid = s.CreateObject("mid", &top.transform());
  GameObject& low = s.CreateObject("low", &mid.transform());
  auto& m = top.AddComponent<Marker>();
  auto& o = low.AddComponent<Other>();
  d.Step();
  // The search climbs from low past mid, which has no components, up to top.
  EXPECT_EQ(low.GetComponentInParent<Marker>(), &m);
  EXPECT_EQ(top.GetComponentInChildren<Other>(), &o);
  EXPECT_EQ(mid.GetComponent<Other>(), nullptr);
  // An inactive object is left out of the search below unless true is passed.
  low.SetActive(false);
  EXPECT_EQ(top.GetComponentInChildren<Other>(), nullptr);
  EXPECT_EQ(top.GetComponentInChildren<Other>(true), &o);
  // The Marker on top and the Other on low.
  EXPECT_EQ(top.GetComponentsInChildren<Component>(true).size(), 2u);
}

class Thrower : public Component {
 public:
  int updates = 0;
  void Update() override {
    // Counted before the throw, so the number tells how often Update was called, not how often it
    // finished.
    ++updates;
    throw std::runtime_error("boom");
  }
};

TEST(Lifecycle, AnExceptionInACallbackIsLoggedAndTheFrameGoesOn) {
  engine::LogCapture log;
  Journal j;
  engine::headless::Driver d;
  Scene& s = d.scene();
  auto& t = s.CreateObject("bad").AddComponent<Thrower>();
  s.CreateObject("good").AddComponent<Recorder>(&j, "g");
  d.RunFrames(2);
  // Throwing does not disable the component: it is called again in the second frame.
  EXPECT_EQ(t.updates, 2);
  EXPECT_EQ(log.Count("Exception in Update of", engine::LogLevel::Error), 2);
  EXPECT_EQ(log.Count("on 'bad': std::runtime_error: boom"), 2);
  // The recorder on the next object still gets its Update in the frame where the exception was
  // thrown.
  EXPECT_EQ(std::count(j.lines.begin(), j.lines.end(), "g.Update@1"), 1);
}

}  // namespace

namespace {

class QuitListener : public engine::Component {
 public:
  // Must be set before the scene quits, as the callback writes through it.
  int* count = nullptr;
  void OnApplicationQuit() override { ++*count; }
};

TEST(Lifecycle, TheEndOfAHeadlessRunIsANormalQuitHeardOnceByActiveComponents) {
  // Declared outside the block because they are written up to the destruction of the driver.
  int heard = 0, inactiveHeard = 0;
  {
    engine::headless::Driver d;
    d.scene().CreateObject("a").AddComponent<QuitListener>().count = &heard;
    auto& off = d.scene().CreateObject("b").AddComponent<QuitListener>();
    off.count = &inactiveHeard;
    d.Step();
    off.gameObject().SetActive(false);
    // Quit is asked for here and the driver also ends with the block, yet the callback is heard
    // once in total.
    d.scene().Quit();
  }
  EXPECT_EQ(heard, 1);
  EXPECT_EQ(inactiveHeard, 0);
}

// Counts its disable and destruction callbacks in one shared list, by tag; the ones
// given a `spawn` make a new object as they are destroyed, which goes too.
class Farewell : public Component {
 public:
  Farewell(std::vector<int>* log, int tag, bool spawn) : log_(log), tag_(tag), spawn_(spawn) {}
  // Negative numbers mark a disable. The extra -1 keeps tag 0 apart from its own destruction
  // entry: tag 0 gives -1 and tag 3 gives -4, and -v - 1 turns them back.
  void OnDisable() override { log_->push_back(-tag_ - 1); }
  void OnDestroy() override {
    log_->push_back(tag_);
    // Adding 1'000'000 marks the object as a late one, and passing false stops it from making
    // another, so the chain ends after one step.
    if (spawn_) scene().CreateObject("late").AddComponent<Farewell>(log_, 1'000'000 + tag_, false);
  }

 private:
  std::vector<int>* log_;
  int tag_;
  bool spawn_;
};

// A scene torn down gives every object, however many, its disable and destruction
// callbacks in scene order (roots in order, each before its child), objects made by
// those callbacks included.
TEST(Lifecycle, TearingDownABigSceneCallsEveryObjectsCallbacksInSceneOrder) {
  // Two objects per root, 10000 in all, which keeps every ordinary tag well below the late offset.
  constexpr int kRoots = 5000;
  // Declared before the driver's block, since the teardown at its end writes here.
  std::vector<int> log;
  {
    engine::headless::Driver d;
    Scene& s = d.scene();
    for (int i = 0; i < kRoots; ++i) {
      GameObject& root = s.CreateObject("root");
      // Root i has tag 2i and its child 2i + 1, so scene order is simply 0, 1, 2 and so on. Every
      // thousandth root makes a late object.
      root.AddComponent<Farewell>(&log, 2 * i, i % 1000 == 0);
      s.CreateObject("child", &root.transform()).AddComponent<Farewell>(&log, 2 * i + 1, false);
    }
    // Starts the scene, so every object is enabled before the teardown begins.
    d.Step();
  }
  std::vector<int> disabled, destroyed, late;
  for (int v : log) {
    if (v >= 1'000'000) {
      late.push_back(v - 1'000'000);
    } else if (v < 0) {
      // Drops the disable entries of late objects, such as -1'002'001, which decodes to 1'002'000.
      if (-v - 1 < 1'000'000) disabled.push_back(-v - 1);
    } else {
      destroyed.push_back(v);
    }
  }
  // The sizes are asserted first because the loop below indexes both lists without checks.
  ASSERT_EQ(destroyed.size(), 2u * kRoots);
  ASSERT_EQ(disabled.size(), 2u * kRoots);
  for (int i = 0; i < 2 * kRoots; ++i) {
    ASSERT_EQ(destroyed[static_cast<size_t>(i)], i);
    ASSERT_EQ(disabled[static_cast<size_t>(i)], i);
  }
  // Roots 0, 1000, 2000, 3000 and 4000 spawn, and their tags are twice that.
  EXPECT_EQ(late, (std::vector<int>{0, 2000, 4000, 6000, 8000}));
}

// Objects freed over many frames leave the searches, the count and the root list right.
TEST(Lifecycle, SearchesAndTheCountFollowObjectsDestroyedOverManyFrames) {
  std::vector<int> log;  // outlives the scene, whose end writes to it
  engine::headless::Driver d;
  Scene& s = d.scene();
  std::vector<GameObject*> made;
  for (int i = 0; i < 400; ++i) {
    // Only ten names are used, o0 to o9, each shared by 40 objects.
    made.push_back(&s.CreateObject("o" + std::to_string(i % 10)));
    made.back()->AddComponent<Farewell>(&log, i, false);
  }
  d.Step();
  // Every object whose number is not a multiple of 4, a few a frame.
  for (int i = 0; i < 400; ++i) {
    // The pointers in made dangle once their objects are freed, so from here on only multiples of
    // 4 may be used.
    if (i % 4 != 0) s.Destroy(*made[static_cast<size_t>(i)]);
    // Stepping every seventh round frees the objects in small groups, so the scene's lists shrink
    // many times instead of once.
    if (i % 7 == 0) d.Step();
  }
  d.Step();
  EXPECT_EQ(s.ObjectCount(), 100u);
  EXPECT_EQ(s.RootObjects().size(), 100u);
  // Of the survivors named o4 (4, 24, 44 and so on) the first created is found.
  EXPECT_EQ(s.Find("o4"), made[4]);
  // Numbers ending in 3 are odd, so no object of that name was kept.
  EXPECT_EQ(s.Find("o3"), nullptr);
  std::vector<Farewell*> left = s.FindObjectsOfType<Farewell>();
  ASSERT_EQ(left.size(), 100u);
  // The search keeps creation order: the survivor at place k is object 4k, for example the one at
  // 2 is number 8.
  for (size_t k = 0; k < left.size(); ++k) EXPECT_EQ(&left[k]->gameObject(), made[4 * k]);
  GameObject& fresh = s.CreateObject("o3");
  // The name had no living owner left, and the new object has to be found under it.
  EXPECT_EQ(s.Find("o3"), &fresh);
  EXPECT_EQ(s.ObjectCount(), 101u);
}

}  // namespace
