/*
 * Opens an SDL window on a scene for a test and hands back its frames as pixels to read, compare
 * and count. A test calls Open first, inside ASSERT_NO_FATAL_FAILURE, because a failed assertion
 * leaves only Open itself and the other methods go through the driver it sets. Each Frame steps
 * the scene by a fixed sixtieth of a second, so 60 frames are one second of play.
 */
#pragma once
// A scene in a real window, and the pixels of its frames.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/core/scene.h"
#include "engine/platform/sdl/driver.h"
#include "engine/render/gl/scene_renderer.h"

namespace window_test {

struct Rgb {
  int r = 0, g = 0, b = 0;
  bool Near(Rgb o, int tolerance) const {
    return std::abs(r - o.r) <= tolerance && std::abs(g - o.g) <= tolerance && std::abs(b - o.b) <= tolerance;
  }
};

inline std::ostream& operator<<(std::ostream& os, Rgb c) {
  return os << "(" << c.r << ", " << c.g << ", " << c.b << ")";
}

// Pixels from the top left, as a screenshot shows them.
inline Rgb At(const engine::gl::Pixels& p, int x, int y) {
  // Four bytes a pixel, row by row. The place is not checked, so x and y must lie inside the
  // frame.
  const uint8_t* q = &p.rgba[(static_cast<size_t>(y) * static_cast<size_t>(p.width) + static_cast<size_t>(x)) * 4];
  return {q[0], q[1], q[2]};
}

// The right and bottom ends are left out, and the area is cut to the frame, so it may reach past
// the edges.
inline int Count(const engine::gl::Pixels& p, int x0, int y0, int x1, int y1, const std::function<bool(Rgb)>& test) {
  int n = 0;
  for (int y = std::max(y0, 0); y < std::min(y1, p.height); ++y)
    for (int x = std::max(x0, 0); x < std::min(x1, p.width); ++x) n += test(At(p, x, y));
  return n;
}

class WindowTest : public ::testing::Test {
 protected:
  void Open(int width = 320, int height = 480, bool developerViews = false) {
    engine::sdl::DriverConfig config;
    config.width = width;
    config.height = height;
    config.openAudio = false;
    config.developerViews = developerViews;
    config.fixedDeltaTime = 1.0 / 60.0;
    std::string error;
    driver = engine::sdl::Driver::Open(config, &error);
    ASSERT_NE(driver, nullptr) << "no window: " << error;
  }
  engine::Scene& scene() { return driver->scene(); }
  engine::gl::Pixels Frame() { return driver->StepAndCapture(); }

  std::unique_ptr<engine::sdl::Driver> driver;
};

}  // namespace window_test
