// Events: the raise-time snapshot, self-removal, double registration, removal of the
// last registration, weakly held listeners, and the button-style event.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/event.h"
#include "engine/core/log.h"
#include "engine/core/scene.h"
#include "engine/platform/headless/driver.h"

namespace {

using engine::Event;
using Calls = std::vector<std::string>;

// Registers listeners on events, raises them and compares the names they pushed into a shared
// Calls vector with the expected order. Listener supplies methods that only record, or that also
// change the event while it is being raised. Window and SharedThing are listeners whose lifetime
// can end before a raise reaches them. The later tests do the same for ActionEvent, which adds
// persistent listeners and has its own removal rule. The Calls vector and the event are held by
// pointer, so both must be set before a method that uses them is heard.
struct Listener {
  std::string name;
  Calls* calls;
  Event<>* event = nullptr;
  void Heard() { calls->push_back(name); }
  void HeardAndLeft() {
    calls->push_back(name);
    event->Remove(this, &Listener::HeardAndLeft);
  }
  void AddsAnother() {
    calls->push_back(name);
    event->Add(this, &Listener::Heard);
  }
};

TEST(Events, ListenersRunInOrderAndTwiceWhenAddedTwice) {
  Calls calls;
  Event<> e;
  Listener a{"a", &calls}, b{"b", &calls};
  e.Add(&a, &Listener::Heard);
  e.Add(&b, &Listener::Heard);
  e.Add(&a, &Listener::Heard);
  e.Raise();
  EXPECT_EQ(calls, (Calls{"a", "b", "a"}));
}

// With a, b, a registered, taking out the last a leaves a, b; taking out the first would leave b,
// a.
TEST(Events, RemovingTakesOutTheLastRegistrationOnly) {
  Calls calls;
  Event<> e;
  Listener a{"a", &calls}, b{"b", &calls};
  e.Add(&a, &Listener::Heard);
  e.Add(&b, &Listener::Heard);
  e.Add(&a, &Listener::Heard);
  e.Remove(&a, &Listener::Heard);
  e.Raise();
  EXPECT_EQ(calls, (Calls{"a", "b"}));
  // A registration is matched by object and method together: a is still registered, but with
  // Heard.
  e.Remove(&a, &Listener::HeardAndLeft);  // never added: nothing happens
  calls.clear();
  e.Raise();
  EXPECT_EQ(calls, (Calls{"a", "b"}));
}

// The first raise runs the three listeners it began with, though one leaves and one adds during
// it. The new Heard goes to the end, giving adder, later, adder in the second raise. That raise
// adds one more Heard, which it does not run either.
TEST(Events, ChangesDuringARaiseTakeEffectFromTheNextRaise) {
  Calls calls;
  Event<> e;
  Listener leaver{"leaver", &calls, &e}, adder{"adder", &calls, &e}, later{"later", &calls, &e};
  e.Add(&leaver, &Listener::HeardAndLeft);
  e.Add(&adder, &Listener::AddsAnother);
  e.Add(&later, &Listener::Heard);
  e.Raise();
  EXPECT_EQ(calls, (Calls{"leaver", "adder", "later"}));
  calls.clear();
  e.Raise();
  EXPECT_EQ(calls, (Calls{"adder", "later", "adder"}));
}

TEST(Events, ARemovalDuringARaiseStillCallsTheRemovedListenerOnce) {
  Calls calls;
  Event<> e;
  Listener a{"a", &calls, &e}, b{"b", &calls, &e};
  e.Add(&a, &Listener::HeardAndLeft);
  e.Add(&b, &Listener::Heard);
  // In the second raise only this lambda is left, and its Remove finds no b to take out.
  engine::ListenerId remover = e.Add([&] { e.Remove(&b, &Listener::Heard); });
  (void)remover;
  e.Raise();
  e.Raise();
  EXPECT_EQ(calls, (Calls{"a", "b"}));
}

TEST(Events, ArgumentsReachListenersAndFreeListenersRemoveById) {
  Event<int, const std::string&> e;
  std::vector<std::string> got;
  // A lambda has no object and method to name, so the returned id is the way to remove it.
  engine::ListenerId id = e.Add([&](int n, const std::string& s) { got.push_back(s + std::to_string(n)); });
  e.Raise(3, "x");
  e.Remove(id);
  e.Raise(4, "y");
  EXPECT_EQ(got, (std::vector<std::string>{"x3"}));
  EXPECT_FALSE(e.HasListeners());
}

class Window : public engine::Component {
 public:
  // Must be set before the event is raised, as OnOpen dereferences it.
  Calls* calls = nullptr;
  void OnOpen() { calls->push_back(Name()); }
};

TEST(Events, AListenerWhoseObjectIsGoneIsSkippedEvenInARaiseThatBeganBefore) {
  engine::headless::Driver d;
  Calls calls;
  Event<> e;
  auto& w1 = d.scene().CreateObject("w1").AddComponent<Window>();
  auto& w2 = d.scene().CreateObject("w2").AddComponent<Window>();
  w1.calls = w2.calls = &calls;
  e.Add(&w1, &Window::OnOpen);
  e.Add(&w2, &Window::OnOpen);
  w2.gameObject().SetActive(false);  // inactive listeners still hear
  d.Step();
  e.Raise();
  EXPECT_EQ(calls, (Calls{"w1", "w2"}));

  // A raise whose first listener destroys the second one's object and ends the frame.
  calls.clear();
  Event<> inner;
  inner.Add([&] {
    // Destroy only marks the object; the Step below ends the frame and frees it while inner is
    // still being raised. The check for a living listener must therefore happen just before each
    // call, not when the raise begins. The lambda holds w2 by reference, so inner is raised only
    // once.
    d.scene().Destroy(w2.gameObject());
    d.Step();
  });
  inner.Add(&w2, &Window::OnOpen);
  inner.Raise();
  EXPECT_TRUE(calls.empty());
  // Only the lambda is still counted; the registration of the freed w2 is not.
  EXPECT_EQ(inner.ListenerCount(), 1);
}

// The base class lets a raw pointer to the object lead back to its shared owner, which needs a
// shared_ptr to own it already when it is added.
struct SharedThing : std::enable_shared_from_this<SharedThing> {
  Calls* calls;
  explicit SharedThing(Calls* c) : calls(c) {}
  void Changed() { calls->push_back("shared"); }
};

TEST(Events, ASharedObjectListenerIsHeldWeakly) {
  Calls calls;
  Event<> e;
  auto thing = std::make_shared<SharedThing>(&calls);
  e.Add(thing.get(), &SharedThing::Changed);
  e.Raise();
  // Drops the last owner. If the event held the object strongly, the second raise would push
  // "shared" again.
  thing.reset();
  e.Raise();
  EXPECT_EQ(calls, (Calls{"shared"}));
}

TEST(Events, AThrowingListenerIsLoggedAndTheOthersStillRun) {
  engine::LogCapture log;
  Calls calls;
  Event<> e;
  e.Add([] { throw std::runtime_error("listener failed"); });
  e.Add([&] { calls.push_back("after"); });
  e.Raise();
  EXPECT_EQ(calls, (Calls{"after"}));
  // The logged text joins the exception's type name and its message.
  EXPECT_EQ(log.Count("Exception in an event listener: std::runtime_error: listener failed"), 1);
}

TEST(Events, ACopiedEventStartsWithoutListeners) {
  Calls calls;
  Event<> e;
  Listener a{"a", &calls};
  e.Add(&a, &Listener::Heard);
  // Copying takes no registrations along, so a is not heard through the copy.
  Event<> copy = e;
  copy.Raise();
  EXPECT_TRUE(calls.empty());
}

TEST(ActionEvents, PersistentListenersRunFirstAndSurviveRemoveAll) {
  Calls calls;
  engine::ActionEvent<> click;
  Listener a{"a", &calls}, b{"b", &calls};
  click.AddListener(&a, &Listener::Heard);
  // Added second but heard first: persistent listeners run ahead of the run-time ones whatever the
  // order of adding.
  click.AddPersistentListener([&] { calls.push_back("scene"); });
  click.AddListener(&b, &Listener::Heard);
  click.AddListener(&a, &Listener::Heard);
  click.Invoke();
  EXPECT_EQ(calls, (Calls{"scene", "a", "b", "a"}));

  calls.clear();
  // Unlike Event::Remove, which takes out one registration, this drops both of a's.
  click.RemoveListener(&a, &Listener::Heard);  // every registration of it
  click.Invoke();
  EXPECT_EQ(calls, (Calls{"scene", "b"}));

  calls.clear();
  click.RemoveAllListeners();
  click.Invoke();
  EXPECT_EQ(calls, (Calls{"scene"}));
  EXPECT_EQ(click.GetPersistentEventCount(), 1);
}

// Both pointers must be set; Handle unregisters itself through click while click is being invoked.
struct OnceButton {
  engine::ActionEvent<>* click;
  Calls* calls;
  void Handle() {
    calls->push_back("handled");
    click->RemoveListener(this, &OnceButton::Handle);
  }
};

TEST(ActionEvents, AHandlerThatRemovesItselfActsOncePerRegistration) {
  Calls calls;
  engine::ActionEvent<> click;
  OnceButton h{&click, &calls};
  click.AddListener(&h, &OnceButton::Handle);
  click.Invoke();
  click.Invoke();
  EXPECT_EQ(calls, (Calls{"handled"}));
}

// The run-time listeners of a click are fixed before the persistent ones run, so goes is still
// heard in the first click and added is not. The second click registers added once more, and that
// one would be heard from the third click on.
TEST(ActionEvents, APersistentListenerChangingTheRunTimeOnesAffectsTheNextClickOnly) {
  Calls calls;
  engine::ActionEvent<> click;
  Listener stays{"stays", &calls}, goes{"goes", &calls}, added{"added", &calls};
  click.AddListener(&goes, &Listener::Heard);
  click.AddListener(&stays, &Listener::Heard);
  click.AddPersistentListener([&] {
    calls.push_back("scene");
    click.RemoveListener(&goes, &Listener::Heard);
    click.AddListener(&added, &Listener::Heard);
  });
  click.Invoke();
  EXPECT_EQ(calls, (Calls{"scene", "goes", "stays"}));
  calls.clear();
  click.Invoke();
  EXPECT_EQ(calls, (Calls{"scene", "stays", "added"}));

  calls.clear();
  engine::ActionEvent<> clear;
  clear.AddListener(&stays, &Listener::Heard);
  clear.AddPersistentListener([&] { clear.RemoveAllListeners(); });
  clear.Invoke();
  EXPECT_EQ(calls, (Calls{"stays"})) << "cleared during the click: heard in it, not after";
  clear.Invoke();
  // Calls was not emptied in between, so the single entry shows the second click reached nobody.
  EXPECT_EQ(calls, (Calls{"stays"}));
}

}  // namespace
