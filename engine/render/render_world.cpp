/*
 * Lists the enabled cameras, renderers and particle systems and steps the particles in the Render
 * phase. Items enter and leave through Add and Remove, where a mark on the item itself (listed_ or
 * listIndex_) makes a repeated call harmless. Renderers also pass through the batch tracker, which
 * Batches() syncs before it hands anything out.
 */
#include "engine/render/render_world.h"

#include <algorithm>

#include "engine/render/camera.h"
#include "engine/render/particle_system.h"
#include "engine/render/renderer.h"

namespace engine {

RenderWorld::RenderWorld(Scene& scene) : SceneModule(scene), batches_(scene) {
  scene.AddStep(Phase::Render, [this] { SimulateParticles(); });
}

// Walks a copy, since Remove reorders and shrinks renderers_. Remove also clears world_, so a
// renderer that outlives this object does not call back into it.
RenderWorld::~RenderWorld() {
  // Renderers normally leave first (the scene frees objects before modules).
  for (Renderer* r : std::vector<Renderer*>(renderers_)) Remove(*r);
}

const std::vector<std::unique_ptr<RenderBatch>>& RenderWorld::Batches() {
  batches_.Sync();
  return batches_.Batches();
}

Camera* RenderWorld::MainCamera() const {
  for (Camera* c : cameras_)
    if (c->CompareTag("MainCamera")) return c;
  return cameras_.empty() ? nullptr : cameras_.front();
}

// Not const: counting the batches syncs them first.
RenderStats RenderWorld::Stats() {
  RenderStats s;
  s.cameras = static_cast<int>(cameras_.size());
  s.renderers = static_cast<int>(renderers_.size());
  s.batches = static_cast<int>(Batches().size());
  s.particleSystems = static_cast<int>(particleSystems_.size());
  for (const ParticleSystem* p : particleSystems_) s.particles += p->ParticleCount();
  s.materialInstances = materialInstances_;
  return s;
}

void RenderWorld::Add(Camera& c) {
  if (c.listed_) return;
  c.listed_ = true;
  cameras_.push_back(&c);
}

void RenderWorld::Remove(Camera& c) {
  if (!c.listed_) return;
  c.listed_ = false;
  // Keeps the order of the remaining cameras, which MainCamera relies on to pick the first one.
  std::erase(cameras_, &c);
}

// Renderers and particle systems come and go by the thousand: swap with the last.
template <class T>
void RenderWorld::AddTo(std::vector<T*>& list, T& item) {
  if (item.listIndex_ >= 0) return;
  item.listIndex_ = static_cast<int>(list.size());
  list.push_back(&item);
}

template <class T>
void RenderWorld::RemoveFrom(std::vector<T*>& list, T& item) {
  if (item.listIndex_ < 0) return;
  size_t i = static_cast<size_t>(item.listIndex_);
  // With A, B, C listed and A leaving, C moves to place 0, takes index 0, and the tail is dropped.
  // The leaving item's index is reset last because, when it is itself the tail, the line that
  // updates the moved item writes its old place back into it.
  list[i] = list.back();
  list[i]->listIndex_ = static_cast<int>(i);
  list.pop_back();
  item.listIndex_ = -1;
}

void RenderWorld::Add(Renderer& r) {
  // AddTo makes the same test, but returning here also keeps the renderer from reaching the
  // tracker twice.
  if (r.listIndex_ >= 0) return;
  AddTo(renderers_, r);
  r.world_ = this;
  batches_.Add(r);
}

void RenderWorld::Remove(Renderer& r) {
  if (r.listIndex_ < 0) return;
  batches_.Remove(r);
  RemoveFrom(renderers_, r);
  r.world_ = nullptr;
}
void RenderWorld::Add(ParticleSystem& p) { AddTo(particleSystems_, p); }
void RenderWorld::Remove(ParticleSystem& p) { RemoveFrom(particleSystems_, p); }

void RenderWorld::SimulateParticles() {
  float dt = static_cast<float>(scene().time().deltaTime);
  // Listeners of a system may switch systems on or off: walk the list as it was.
  std::vector<ParticleSystem*> systems = particleSystems_;
  // A system removed during the walk has index -1 and is skipped; one added during it is not in
  // the copy and is first stepped next frame.
  for (ParticleSystem* p : systems)
    if (p->listIndex_ >= 0) p->Simulate(dt);
}

}  // namespace engine
