#pragma once
// Grouping renderers for instanced drawing. Renderers with the same mesh, the same
// sorting order and materials of one kind (the same shader and textures) go in one
// batch: a backend draws it with one instanced call, passing per instance the
// renderer's world matrix, its material's float, colour and vector values and, for
// sprites, the renderer's colour. Thousands of items with their own material instances
// thus cost one draw per mesh and kind.
#include <cstdint>
#include <utility>
#include <vector>

namespace engine {

class Material;
class Mesh;
class Renderer;
class Texture2D;

// What puts renderers in one batch.
struct BatchKey {
  const Mesh* mesh = nullptr;  // none: nothing to draw
  int shaderId = 0;            // Shader::PropertyToID of the shader name
  int sortingOrder = 0;
  bool hasMaterial = false;    // renderers without a material batch only with each other
  std::vector<std::pair<int, const Texture2D*>> textures;  // by property id

  static BatchKey Of(const Renderer& renderer);
  uint64_t Hash() const;
  bool operator==(const BatchKey&) const = default;
};

struct RenderBatch {
  BatchKey key;
  // The members; a member's slot is its place here.
  std::vector<Renderer*> renderers;

  // Kept from frame to frame by the scene's RenderWorld (see BatchTracker):
  uint64_t id = 0;  // never reused by any batch, so a backend can keep what it packed for it
  // Slots whose member, placement or values changed since the backend last took them (a
  // slot may be listed twice, or lie past the end after members left: both are skipped).
  std::vector<int> changed;
  std::vector<uint8_t> changedFlags;  // per slot: listed in `changed`

  // The first member's material (none: the backend's material for the shader); its
  // shader and textures hold for every member.
  const Material* FirstMaterial() const;
};

// Renderers grouped from scratch: batches in the order of their first member, members
// in the order given. Renderers with nothing to draw are left out.
std::vector<RenderBatch> BatchRenderers(const std::vector<Renderer*>& renderers);

}  // namespace engine
