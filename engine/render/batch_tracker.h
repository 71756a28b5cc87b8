#pragma once
// The scene's visible renderers kept in their batches from frame to frame, so that a
// frame looks only at what changed. A renderer is placed again (its batch worked out
// anew, its slot listed as changed) when it joins, when its mesh, material, sprite,
// colour or sorting order changes, when its own material instance is written, or when a
// shared material it shows changes (their versions are compared once a frame: there
// are few of them). A move of its transform, or of an ancestor, lists its slot as
// changed. Leaving takes the last member of the batch into the freed slot.
#include <memory>
#include <unordered_map>
#include <vector>

#include "engine/render/render_batch.h"

namespace engine {

class Scene;

class BatchTracker {
 public:
  explicit BatchTracker(Scene& scene) : scene_(scene) {}
  BatchTracker(const BatchTracker&) = delete;
  BatchTracker& operator=(const BatchTracker&) = delete;

  // Joins at the next Sync.
  void Add(Renderer& r);
  // Leaves now.
  void Remove(Renderer& r);
  // What the renderer draws, or how, changed: it is placed again at the next Sync.
  void NoteChanged(Renderer& r);

  // Brings every batch up to date with the scene.
  void Sync();
  // In the order they were made; valid until the next Add, Remove or Sync.
  const std::vector<std::unique_ptr<RenderBatch>>& Batches() const { return batches_; }

  // True when `taker` (a backend) was the last to take the changes: then what it packed
  // until then, plus the slots listed as changed now, is whole. Otherwise it packs all.
  bool ChangesLastTakenBy(const void* taker) const { return lastTaker_ == taker; }
  // `taker` packed what changed: every batch's changed slots are cleared.
  void TakeChanges(const void* taker);

 private:
  struct SharedUse {
    uint64_t version = 0;
    std::vector<Renderer*> users;
  };

  void Place(Renderer& r);
  void Join(Renderer& r, BatchKey key);
  void Leave(Renderer& r);
  void Track(Renderer& r);
  void Untrack(Renderer& r);
  void DrainPending();
  static void MarkChanged(RenderBatch& b, int slot);

  Scene& scene_;
  std::vector<std::unique_ptr<RenderBatch>> batches_;
  std::unordered_multimap<uint64_t, RenderBatch*> byKey_;
  std::vector<Renderer*> pending_;
  // Shared materials drawn by batched renderers that do not own them, by address.
  std::unordered_map<const Material*, SharedUse> shared_;
  const void* lastTaker_ = nullptr;
};

}  // namespace engine
