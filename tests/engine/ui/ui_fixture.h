/*
 * Builds a fresh scene for each test through member initialisers that rely on their order: the
 * driver provides the scene, the scene creates the canvas and event objects, and the constructor
 * body adds their remaining components. Box and Button then place rectangles in reference-screen
 * pixels. The touch helpers feed the input and step the driver, so a frame has run with that touch
 * by the time they return. Recorders made by Button append to the fixture's log, which TakeLog
 * hands over and empties. Anything else that only takes effect in a frame needs a step from the
 * test itself.
 */
#pragma once
// A headless scene with a 1080 x 1920 screen-space canvas, an event system and helpers
// to put boxes on it and to record the pointer events they get.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/core/scene.h"
#include "engine/input/input.h"
#include "engine/platform/headless/driver.h"
#include "engine/ui/canvas.h"
#include "engine/ui/canvas_scaler.h"
#include "engine/ui/event_handlers.h"
#include "engine/ui/event_system.h"
#include "engine/ui/image.h"
#include "engine/ui/pointer_event_data.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/standalone_input_module.h"

namespace uitest {

using engine::GameObject;
using engine::PointerEventData;
using engine::Rect;
using engine::RectTransform;
using engine::Vector2;

// Failures are reported at these lines, not at the caller's, so tests that loop over a table name
// the case with SCOPED_TRACE.
inline void ExpectRect(Rect got, Rect want) {
  EXPECT_NEAR(got.x, want.x, 1e-3f);
  EXPECT_NEAR(got.y, want.y, 1e-3f);
  EXPECT_NEAR(got.width, want.width, 1e-3f);
  EXPECT_NEAR(got.height, want.height, 1e-3f);
}

// Writes "<name>:<event>" for every pointer event it takes.
class Recorder : public engine::Component,
                 public engine::IPointerEnterHandler,
                 public engine::IPointerExitHandler,
                 public engine::IPointerDownHandler,
                 public engine::IPointerUpHandler,
                 public engine::IPointerClickHandler,
                 public engine::IBeginDragHandler,
                 public engine::IDragHandler,
                 public engine::IEndDragHandler {
 public:
  // The log is borrowed and has to outlive the recorder's last event. The hover flag silences
  // enter events only; exits are recorded either way.
  Recorder(std::vector<std::string>* log, bool hover) : log_(log), hover_(hover) {}
  void OnPointerEnter(PointerEventData&) override { Note("enter", hover_); }
  void OnPointerExit(PointerEventData&) override { Note("exit", true); }
  void OnPointerDown(PointerEventData&) override { Note("down", true); }
  void OnPointerUp(PointerEventData&) override { Note("up", true); }
  void OnPointerClick(PointerEventData&) override { Note("click", true); }
  void OnBeginDrag(PointerEventData&) override { Note("beginDrag", true); }
  void OnDrag(PointerEventData&) override { Note("drag", true); }
  void OnEndDrag(PointerEventData&) override { Note("endDrag", true); }

 private:
  void Note(const char* what, bool keep) {
    if (keep) log_->push_back(Name() + ":" + what);
  }
  std::vector<std::string>* log_;
  bool hover_;
};

struct UiFixture : ::testing::Test {
  static engine::headless::DriverConfig Config() {
    engine::headless::DriverConfig c;
    // An eighth of a second is exact in binary, so frame times add up without rounding.
    c.deltaTime = 0.125;
    return c;
  }

  // Has to stay the first member: members are initialised in declaration order, and the references
  // below are taken from this driver.
  engine::headless::Driver driver{Config()};
  engine::Scene& scene = driver.scene();
  engine::Input& input = scene.Module<engine::Input>();
  GameObject& canvasObject = scene.CreateObject("Canvas");
  engine::Canvas& canvas = canvasObject.AddComponent<engine::Canvas>();
  GameObject& eventObject = scene.CreateObject("EventSystem");
  engine::EventSystem& events = eventObject.AddComponent<engine::EventSystem>();
  std::vector<std::string> log;

  // Runs before the member initialisers of a derived fixture, which can therefore call Box
  // straight away.
  UiFixture() {
    canvasObject.AddComponent<RectTransform>();
    canvasObject.AddComponent<engine::CanvasScaler>();
    eventObject.AddComponent<engine::StandaloneInputModule>();
  }

  // A box at `pixels` (on the reference screen), anchored at its parent's lower left.
  GameObject& Box(const std::string& name, Rect pixels, GameObject* parent = nullptr) {
    // Without a parent the box goes directly under the canvas.
    GameObject& o = scene.CreateObject(name, &(parent ? *parent : canvasObject).transform());
    auto& rt = o.AddComponent<RectTransform>();
    // With anchors and pivot all at zero, the anchored position is the lower left corner and the
    // size delta is the whole size, so the pixels can be passed on unchanged.
    rt.SetAnchorMin({0, 0});
    rt.SetAnchorMax({0, 0});
    rt.SetPivot({0, 0});
    rt.SetSizeDelta(pixels.size());
    rt.SetAnchoredPosition(pixels.position());
    o.AddComponent<engine::Image>();
    return o;
  }
  // A box whose object records the pointer events it takes (enter only with `hover`).
  GameObject& Button(const std::string& name, Rect pixels, GameObject* parent = nullptr, bool hover = false) {
    GameObject& o = Box(name, pixels, parent);
    // All recorders share one log, so it also shows the order of events between different objects.
    o.AddComponent<Recorder>(&log, hover);
    return o;
  }

  std::vector<std::string> TakeLog() {
    std::vector<std::string> out = std::move(log);
    // A moved-from vector is valid but its contents are unspecified; clearing it makes sure the
    // next events start from an empty log.
    log.clear();
    return out;
  }

  // Touch helpers: each reports to the input and steps one frame.
  void Down(Vector2 p, int finger = 0) {
    input.TouchDown(finger, p);
    driver.Step();
  }
  void Move(Vector2 p, int finger = 0) {
    input.TouchMove(finger, p);
    driver.Step();
  }
  void Up(Vector2 p, int finger = 0) {
    input.TouchUp(finger, p);
    driver.Step();
  }
  // Takes two frames, with the press in the first and the release at the same point in the second.
  void Tap(Vector2 p) {
    Down(p);
    Up(p);
  }
};

}  // namespace uitest
