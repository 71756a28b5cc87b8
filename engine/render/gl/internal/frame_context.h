#pragma once
// What every pass of one frame shares: the camera, the scene's look, the counters.
#include <chrono>
#include <cstdint>

#include "engine/math/color.h"
#include "engine/math/matrix4x4.h"
#include "engine/math/vector2.h"
#include "engine/math/vector3.h"
#include "engine/render/gl/internal/program.h"
#include "engine/render/gl/scene_renderer.h"

namespace engine::gl {

struct FrameContext {
  uint64_t frame = 0;
  Matrix4x4 viewProjection;
  Vector3 cameraPosition, cameraForward, cameraRight, cameraUp;
  Vector2 viewport;  // framebuffer pixels
  float time = 0;
  int fogMode = 0;   // 0 none, 1 linear, 2 exponential, 3 exponential squared
  Color fogColor;
  Vector3 fogParams;  // start, end, density
  Vector3 ambient;
  Vector3 lightDirection;  // towards the light
  Vector3 lightColor;
  // The see-through disc: screen x, y and radius in pixels, and the view depth nearer
  // than which surfaces are thinned; radius 0 is off. Then the floor's world height.
  float seeThrough[4] = {0, 0, 0, 0};
  float seeThroughFloor = 0;
  FrameStats* stats = nullptr;

  // Counts a draw call and the time the driver spent in it.
  template <class F>
  void Count(int64_t triangles, int instances, F&& draw) const {
    auto begin = std::chrono::steady_clock::now();
    draw();
    stats->drawCallMilliseconds +=
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - begin).count();
    stats->drawCalls++;
    stats->triangles += triangles;
    stats->instances += instances;
  }

  // The camera and look uniforms, once per program and frame.
  void Apply(Program& program, uint64_t& appliedFrame) const {
    if (appliedFrame == frame) return;
    appliedFrame = frame;
    program.Set("uViewProjection", viewProjection);
    program.Set("uCameraPosition", cameraPosition);
    program.Set("uCameraForward", cameraForward);
    program.Set("uCameraRight", cameraRight);
    program.Set("uCameraUp", cameraUp);
    program.Set("uScreenSize", viewport.x, viewport.y);
    program.Set("uTime", time);
    program.Set("uFogMode", fogMode);
    program.Set("uFogColor", fogColor);
    program.Set("uFogParams", fogParams);
    program.Set("uAmbient", ambient);
    program.Set("uLightDirection", lightDirection);
    program.Set("uLightColor", lightColor);
    program.Set("uMainTex", 0);
    program.Set("uSeeThrough", seeThrough[0], seeThrough[1], seeThrough[2], seeThrough[3]);
    program.Set("uSeeThroughFloor", seeThroughFloor);
  }
};

}  // namespace engine::gl
