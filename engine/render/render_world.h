#pragma once
// The scene's render model: the cameras, renderers and particle systems that are
// enabled on active objects, the main camera, and counters for a stats display.
// It keeps the renderers in batches from frame to frame (BatchTracker), so a backend
// packs again only what changed. It simulates the particle systems in the frame's
// Render phase (after the late callbacks, so emitters stand where the frame left them),
// before any backend draws.
#include <memory>
#include <vector>

#include "engine/core/scene.h"
#include "engine/render/batch_tracker.h"

namespace engine {

class Camera;
class ParticleSystem;
class Renderer;

struct RenderStats {
  int cameras = 0;
  int renderers = 0;          // visible renderers
  int batches = 0;            // instanced draws they group into (see BatchRenderers)
  int particleSystems = 0;    // systems on active objects
  int particles = 0;          // live particles
  int materialInstances = 0;  // per-renderer materials made since the scene began
};

class RenderWorld : public SceneModule {
 public:
  explicit RenderWorld(Scene& scene);
  ~RenderWorld() override;

  // In the order they were enabled.
  const std::vector<Camera*>& Cameras() const { return cameras_; }
  // In no particular order (but the same in every run).
  const std::vector<Renderer*>& Renderers() const { return renderers_; }
  const std::vector<ParticleSystem*>& ParticleSystems() const { return particleSystems_; }

  // The first enabled camera tagged "MainCamera", else the first enabled camera; none
  // when there is no enabled camera.
  Camera* MainCamera() const;

  // The renderers' batches brought up to date with the scene, in the order they were
  // made; valid until a renderer comes or goes.
  const std::vector<std::unique_ptr<RenderBatch>>& Batches();
  // For the backend that packs the batches (see BatchTracker).
  bool BatchChangesLastTakenBy(const void* taker) const { return batches_.ChangesLastTakenBy(taker); }
  void TakeBatchChanges(const void* taker) { batches_.TakeChanges(taker); }

  RenderStats Stats();

 private:
  friend class Camera;
  friend class ParticleSystem;
  friend class Renderer;

  void Add(Camera& c);
  void Remove(Camera& c);
  void Add(Renderer& r);
  void Remove(Renderer& r);
  void Add(ParticleSystem& p);
  void Remove(ParticleSystem& p);
  void NoteChanged(Renderer& r) { batches_.NoteChanged(r); }
  void NoteMaterialInstance() { ++materialInstances_; }
  void SimulateParticles();
  template <class T>
  static void AddTo(std::vector<T*>& list, T& item);
  template <class T>
  static void RemoveFrom(std::vector<T*>& list, T& item);

  std::vector<Camera*> cameras_;
  std::vector<Renderer*> renderers_;
  std::vector<ParticleSystem*> particleSystems_;
  BatchTracker batches_;
  int materialInstances_ = 0;
};

}  // namespace engine
