/*
 * Builds a headless scene with one canvas object and hangs UI objects under it. Window and Label
 * both create their object through Object, so each gets a rectangle before its own component is
 * added. A test fills the scene first, then steps h to run it.
 */
#pragma once
// A screen-space canvas on the headless harness, for windows, buttons and displays.
#include <string>

#include "engine/core/game_object.h"
#include "engine/core/scene.h"
#include "engine/tween/tweens.h"
#include "engine/ui/canvas.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/canvas_scaler.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "tests/support/scene_harness.h"
#include "ui/ui_window.h"

namespace hh_test {

struct UiScene {
  explicit UiScene(HarnessConfig config = {}) : h(config) {
    canvas = &h.scene().CreateObject("Canvas");
    canvas->AddComponent<engine::Canvas>();
    canvas->AddComponent<engine::RectTransform>();
    canvas->AddComponent<engine::CanvasScaler>();
  }
  engine::GameObject& Object(const std::string& name, engine::GameObject* parent = nullptr) {
    // With no parent given, the new object goes directly under the canvas.
    engine::GameObject& o = h.scene().CreateObject(name, &(parent ? *parent : *canvas).transform());
    o.AddComponent<engine::RectTransform>();
    return o;
  }
  // A window's object: a rectangle and a canvas group, then the window.
  template <class W>
  W& Window(const std::string& name, bool closeOnStart, float animTime = 1) {
    engine::GameObject& o = Object(name);
    o.AddComponent<engine::CanvasGroup>();
    W& w = o.AddComponent<W>();
    // Set after AddComponent has returned but before the test's first Step, which is when a window
    // with closeOnStart is expected to close.
    w.closeOnStart = closeOnStart;
    w.animTime = animTime;
    return w;
  }
  engine::Text& Label(const std::string& name, std::string text, engine::GameObject* parent = nullptr) {
    auto& label = Object(name, parent).AddComponent<engine::Text>();
    label.text = std::move(text);
    return label;
  }
  engine::Tweens& tweens() { return h.scene().Module<engine::Tweens>(); }

  // Declared before canvas, which points to an object in this harness's scene.
  SceneHarness h;
  engine::GameObject* canvas;
};

}  // namespace hh_test
