/*
 * Groups renderers into batches by BatchKey and records which slots of each batch changed. Add and
 * NoteChanged only queue a renderer; Sync drains the queue through Place, which marks its slot or
 * moves it with Leave and Join, while Remove acts at once. Renderers store their own positions in
 * these lists, so removal swaps in the last entry instead of searching, and each swap must correct
 * the moved renderer's index.
 */
#include "engine/render/batch_tracker.h"

#include <algorithm>

#include "engine/core/game_object.h"
#include "engine/core/scene.h"
#include "engine/render/content_version.h"
#include "engine/render/renderer.h"

namespace engine {

void BatchTracker::Add(Renderer& r) {
  r.transform().SetWatched(TransformWatch::Rendering, true);
  NoteChanged(r);
}

void BatchTracker::Remove(Renderer& r) {
  Leave(r);
  Untrack(r);
  if (r.pendingAt_ >= 0) {
    auto i = static_cast<size_t>(r.pendingAt_);
    // When `r` is itself the last entry this writes its own index back, so pendingAt_ is reset
    // only afterwards.
    pending_[i] = pending_.back();
    pending_[i]->pendingAt_ = static_cast<int>(i);
    pending_.pop_back();
    r.pendingAt_ = -1;
  }
}

void BatchTracker::NoteChanged(Renderer& r) {
  if (r.pendingAt_ >= 0) return;
  r.pendingAt_ = static_cast<int>(pending_.size());
  pending_.push_back(&r);
}

void BatchTracker::MarkChanged(RenderBatch& b, int slot) {
  auto s = static_cast<size_t>(slot);
  if (b.changedFlags[s]) return;
  b.changedFlags[s] = 1;
  b.changed.push_back(slot);
}

void BatchTracker::Sync() {
  // A renderer without a batch needs no mark here: Join marks its slot when it is placed.
  for (Transform* t : scene_.TakeChangedTransforms(TransformWatch::Rendering))
    for (const auto& c : t->gameObject().Components())
      if (auto* r = ComponentCast<Renderer>(c.get()); r && r->batch_) MarkChanged(*r->batch_, r->slot_);
  // Placing the pending renderers first leaves only live materials in `shared_`.
  DrainPending();
  for (auto& [material, use] : shared_) {
    if (material->Version() == use.version) continue;
    use.version = material->Version();
    // Only queued, not placed: Place can add to or erase from `shared_`, which this loop is
    // walking.
    for (Renderer* r : use.users) NoteChanged(*r);
  }
  DrainPending();
}

void BatchTracker::DrainPending() {
  // The list is swapped out and the indices reset before placing, so a renderer noted meanwhile
  // queues afresh for a later drain.
  std::vector<Renderer*> now;
  now.swap(pending_);
  for (Renderer* r : now) r->pendingAt_ = -1;
  for (Renderer* r : now) Place(*r);
}

void BatchTracker::Place(Renderer& r) {
  BatchKey key = BatchKey::Of(r);
  if (r.batch_ && r.batch_->key == key) {
    MarkChanged(*r.batch_, r.slot_);
  } else {
    Leave(r);
    // A key without a mesh leaves the renderer in no batch, and Track then drops its material.
    if (key.mesh) Join(r, std::move(key));
  }
  Track(r);
}

void BatchTracker::Join(Renderer& r, BatchKey key) {
  const uint64_t hash = key.Hash();
  RenderBatch* batch = nullptr;
  auto [lo, hi] = byKey_.equal_range(hash);
  // Different keys can share a hash, so the key itself is compared as well.
  for (auto it = lo; it != hi && !batch; ++it)
    if (it->second->key == key) batch = it->second;
  if (!batch) {
    auto made = std::make_unique<RenderBatch>();
    made->key = std::move(key);
    made->id = NextContentVersion();
    batch = made.get();
    batches_.push_back(std::move(made));
    byKey_.emplace(hash, batch);
  }
  r.batch_ = batch;
  r.slot_ = static_cast<int>(batch->renderers.size());
  batch->renderers.push_back(&r);
  batch->changedFlags.push_back(0);
  MarkChanged(*batch, r.slot_);
}

void BatchTracker::Leave(Renderer& r) {
  RenderBatch* b = r.batch_;
  if (!b) return;
  const auto slot = static_cast<size_t>(r.slot_);
  r.batch_ = nullptr;
  r.slot_ = -1;
  // If slot 1 of 0 to 3 leaves, renderer 3 moves into slot 1, which is marked. `changed` may still
  // list slot 3, now past the end or later listed twice, so its readers must check the range as
  // TakeChanges does.
  if (slot + 1 < b->renderers.size()) {
    b->renderers[slot] = b->renderers.back();
    b->renderers[slot]->slot_ = static_cast<int>(slot);
    MarkChanged(*b, static_cast<int>(slot));
  }
  b->renderers.pop_back();
  b->changedFlags.pop_back();
  if (!b->renderers.empty()) return;
  auto [lo, hi] = byKey_.equal_range(b->key.Hash());
  for (auto it = lo; it != hi; ++it)
    if (it->second == b) {
      byKey_.erase(it);
      break;
    }
  // Destroys the batch, so the search by `b->key` above has to come first.
  std::erase_if(batches_, [&](const std::unique_ptr<RenderBatch>& p) { return p.get() == b; });
}

void BatchTracker::Track(Renderer& r) {
  const Material* want = r.batch_ && !r.ownsMaterial_ ? r.material_.get() : nullptr;
  if (want == r.trackedMaterial_) return;
  Untrack(r);
  if (!want) return;
  auto [it, made] = shared_.try_emplace(want);
  // Only a new entry takes the current version; an existing one keeps its own, or its other users
  // would miss a change Sync has not yet seen.
  if (made) it->second.version = want->Version();
  r.trackedMaterial_ = want;
  r.trackedAt_ = static_cast<int>(it->second.users.size());
  it->second.users.push_back(&r);
}

void BatchTracker::Untrack(Renderer& r) {
  if (!r.trackedMaterial_) return;
  auto it = shared_.find(r.trackedMaterial_);
  auto& users = it->second.users;
  auto i = static_cast<size_t>(r.trackedAt_);
  users[i] = users.back();
  users[i]->trackedAt_ = static_cast<int>(i);
  users.pop_back();
  // The entry goes with its last user, so Sync does not read a material that nobody here shows.
  if (users.empty()) shared_.erase(it);
  r.trackedMaterial_ = nullptr;
  r.trackedAt_ = -1;
}

void BatchTracker::TakeChanges(const void* taker) {
  for (auto& b : batches_) {
    for (int s : b->changed)
      if (static_cast<size_t>(s) < b->changedFlags.size()) b->changedFlags[static_cast<size_t>(s)] = 0;
    b->changed.clear();
  }
  lastTaker_ = taker;
}

}  // namespace engine
