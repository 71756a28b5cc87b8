/*
 * Turns the world's renderers into instanced draws. Prepare packs each batch's matrices and
 * material values into one float array, records a Draw with its byte offset, and uploads the array
 * once; DrawOpaque and DrawBlended then split the same list by its blended flag and pass their
 * draws to Issue. Prepare therefore has to run before either of them in a frame. The instance
 * layout is a contract: the stride Prepare writes with is computed again in Issue, and both depend
 * on the kind's SlotCount.
 */
#include "engine/render/gl/mesh_pass.h"

#include <algorithm>
#include <cstring>
#include <typeinfo>

#include "engine/core/format.h"
#include "engine/core/log.h"
#include "engine/core/transform.h"
#include "engine/render/gl/shaders.h"
#include "engine/render/render_world.h"
#include "engine/render/renderer.h"
#include "engine/render/shader.h"
#include "engine/render/sprite_renderer.h"

namespace engine::gl {

namespace {
constexpr int kMatrixFloats = 16;
const int kMainTex = Shader::PropertyToID("_MainTex");
}  // namespace

MeshPass::MeshPass(std::string_view header) {
  // The first built-in kind doubles as the fallback in KindFor, so the order of BuiltInKinds
  // matters. Each entry lives on the heap, which keeps the pointers in byShader_ and in the draws
  // valid while kinds_ grows.
  for (MaterialKind& k : BuiltInKinds()) {
    auto entry = std::make_unique<Kind>();
    entry->kind = std::move(k);
    entry->program.Build(entry->kind.shader, header, shaders::kMeshVertex, entry->kind.fragment);
    byShader_[Shader::PropertyToID(entry->kind.shader)] = entry.get();
    kinds_.push_back(std::move(entry));
  }
  glGenBuffers(1, &instanceBuffer_);
}

MeshPass::~MeshPass() { glDeleteBuffers(1, &instanceBuffer_); }

bool MeshPass::IsReady() const {
  return std::all_of(kinds_.begin(), kinds_.end(), [](const auto& k) { return k->program.IsReady(); });
}

// Looks the kind up by shader id; an unknown id falls back to the first kind and is reported once
// per id, not once per frame.
MeshPass::Kind& MeshPass::KindFor(const RenderBatch& batch) {
  if (auto it = byShader_.find(batch.shaderId); it != byShader_.end()) return *it->second;
  if (!warnedShaders_[batch.shaderId]) {
    warnedShaders_[batch.shaderId] = true;
    std::string name = batch.material ? batch.material->ShaderName() : std::string(batch.renderers[0]->DefaultShader());
    Log::Warning(Format("Renderer: no shader '{0}'; drawing it as 'lit'.", name));
  }
  return *kinds_.front();
}

void MeshPass::Prepare(const RenderWorld& world, const FrameContext& frame, MeshCache& meshes,
                       TextureCache& textures) {
  draws_.clear();
  instances_.clear();
  for (const RenderBatch& batch : BatchRenderers(world.Renderers())) {
    Kind& kind = KindFor(batch);
    const int slots = kind.kind.SlotCount();
    // Counted in floats: a kind with 2 slots takes 16 + 4 * 2 = 24 floats, or 96 bytes, per
    // instance.
    const size_t stride = static_cast<size_t>(kMatrixFloats + 4 * slots);
    const size_t at = instances_.size();
    // Growing the array may move it, so the write pointer is taken afresh for each batch and the
    // draws keep offsets instead of addresses.
    instances_.resize(at + stride * batch.renderers.size());
    float* out = instances_.data() + at;

    // The batch's texture: a sprite's own, else the material's "_MainTex".
    const Texture2D* texture = nullptr;
    // Only the first renderer is asked, so the whole batch is drawn with its texture.
    const Renderer* first = batch.renderers.front();
    if (typeid(*first) == typeid(SpriteRenderer)) {
      const auto& sprite = static_cast<const SpriteRenderer*>(first)->Sprite();
      if (sprite) texture = sprite->Texture().get();
    }
    if (!texture && batch.material) texture = batch.material->GetTexture(kMainTex).get();

    bool translucent = false;
    const Material* packedFor = nullptr;
    Vector4 packed[3];
    for (const Renderer* r : batch.renderers) {
      std::memcpy(out, &r->transform().LocalToWorldMatrix().m[0][0], sizeof(float) * kMatrixFloats);
      // Shared materials are common: pack once per run of one material.
      const Material* m = r->DrawnMaterial();
      // Null is packed every time: packedFor starts as null, so a leading null material would
      // otherwise count as already packed.
      if (m != packedFor || !m) {
        kind.kind.Pack(m, packed);
        packedFor = m;
      }
      // The sprite tint goes into a copy, because `packed` may be reused by the next renderer with
      // the same material.
      Vector4 values[3];
      std::copy(packed, packed + slots, values);
      if (kind.kind.tintBySpriteColor && typeid(*r) == typeid(SpriteRenderer)) {
        const Color& c = static_cast<const SpriteRenderer*>(r)->Color();
        values[0] = {values[0].x * c.r, values[0].y * c.g, values[0].z * c.b, values[0].w * c.a};
      }
      // One instance with alpha below 1 moves its whole batch to the blended pass. A material
      // alpha of 1 under a sprite alpha of 0.5 gives 0.5, so that batch is blended.
      translucent = translucent || values[0].w < 1.0f;
      std::memcpy(out + kMatrixFloats, values, sizeof(Vector4) * static_cast<size_t>(slots));
      out += stride;
    }
    Draw d;
    d.kind = &kind;
    d.mesh = &meshes.Get(*batch.mesh, frame.frame);
    d.texture = textures.Get(texture, frame.frame);
    d.hasTexture = texture != nullptr;
    d.offset = at * sizeof(float);
    d.count = static_cast<int>(batch.renderers.size());
    d.sortingOrder = batch.sortingOrder;
    // The water and sky mesh stages write alpha 1 themselves, so an alpha below 1 in their first
    // value says nothing about transparency.
    d.blended = kind.kind.alwaysBlended || (translucent && kind.kind.shader != std::string_view("water") &&
                                            kind.kind.shader != std::string_view("sky"));
    // A mesh without indices gets no draw, but its instances stay in the array, so later offsets
    // still hold.
    if (d.mesh->indexCount > 0) draws_.push_back(d);
  }

  // One upload for the frame; the buffer is orphaned so the driver need not wait.
  auto bytes = static_cast<GLsizeiptr>(instances_.size() * sizeof(float));
  glBindBuffer(GL_ARRAY_BUFFER, instanceBuffer_);
  // Growth at least doubles: with room for 1000 bytes, a need of 1200 allocates 2000 and a need of
  // 5000 allocates 5000. The buffer never shrinks.
  if (bytes > instanceCapacity_) instanceCapacity_ = std::max<GLsizeiptr>(bytes, instanceCapacity_ * 2);
  glBufferData(GL_ARRAY_BUFFER, instanceCapacity_, nullptr, GL_STREAM_DRAW);
  if (bytes > 0) glBufferSubData(GL_ARRAY_BUFFER, 0, bytes, instances_.data());
}

void MeshPass::Issue(const Draw& d, const FrameContext& frame) {
  Kind& k = *d.kind;
  k.program.Use();
  frame.Apply(k.program, k.appliedFrame);
  const Bounds& b = d.mesh->bounds;
  glUniform4f(k.program.Location("uLocalBounds"), b.center.x, b.center.y, b.extents.x, b.extents.y);
  k.program.Set("uHasTexture", d.hasTexture ? 1 : 0);
  glActiveTexture(GL_TEXTURE0);
  glBindTexture(GL_TEXTURE_2D, d.texture);
  if (k.kind.cullBackFaces)
    glEnable(GL_CULL_FACE);
  else
    glDisable(GL_CULL_FACE);

  glBindVertexArray(d.mesh->vao);
  // The batch's start is put into the attribute pointers, since neither OpenGL 3.3 nor ES 3.0
  // offers a base instance in its core. glVertexAttribPointer records the buffer bound at the time
  // of the call, so this binding has to come first.
  glBindBuffer(GL_ARRAY_BUFFER, instanceBuffer_);
  const int slots = k.kind.SlotCount();
  const auto stride = static_cast<GLsizei>(sizeof(float) * static_cast<size_t>(kMatrixFloats + 4 * slots));
  for (GLuint i = 0; i < 4; ++i) {
    glEnableVertexAttribArray(kModel + i);
    glVertexAttribPointer(kModel + i, 4, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<const void*>(d.offset + sizeof(float) * 4 * i));
    glVertexAttribDivisor(kModel + i, 1);
  }
  for (GLuint i = 0; i < 3; ++i) {
    if (static_cast<int>(i) < slots) {
      glEnableVertexAttribArray(kProperty + i);
      glVertexAttribPointer(kProperty + i, 4, GL_FLOAT, GL_FALSE, stride,
                            reinterpret_cast<const void*>(d.offset + sizeof(float) * (kMatrixFloats + 4 * i)));
      glVertexAttribDivisor(kProperty + i, 1);
    } else {
      // The vertex array belongs to the mesh, which a kind with more slots may have drawn before;
      // its leftover pointer would still use the old stride and offset.
      glDisableVertexAttribArray(kProperty + i);
    }
  }
  // Meshes without colours are white.
  if (!d.mesh->hasColors) glVertexAttrib4f(kColor, 1, 1, 1, 1);
  // A zero normal makes SurfaceNormal in the fragment stage derive one from the face instead.
  // These constant values are context state, not part of the vertex array, so they are set for
  // each draw.
  if (!d.mesh->hasNormals) glVertexAttrib3f(kNormal, 0, 0, 0);
  if (!d.mesh->hasUv) glVertexAttrib2f(kUv, 0, 0);
  glDrawElementsInstanced(GL_TRIANGLES, d.mesh->indexCount, GL_UNSIGNED_INT, nullptr, d.count);
  frame.stats->drawCalls++;
  frame.stats->triangles += static_cast<int64_t>(d.mesh->indexCount / 3) * d.count;
  frame.stats->instances += d.count;
}

void MeshPass::DrawOpaque(const FrameContext& frame) {
  glEnable(GL_DEPTH_TEST);
  glDepthFunc(GL_LEQUAL);
  glDepthMask(GL_TRUE);
  glDisable(GL_BLEND);
  for (const Draw& d : draws_)
    if (!d.blended) Issue(d, frame);
}

void MeshPass::DrawBlended(const FrameContext& frame) {
  std::vector<const Draw*> blended;
  for (const Draw& d : draws_)
    if (d.blended) blended.push_back(&d);
  // Draws with equal sorting order keep their batch order; distance to the camera plays no part.
  std::stable_sort(blended.begin(), blended.end(),
                   [](const Draw* a, const Draw* b) { return a->sortingOrder < b->sortingOrder; });
  glEnable(GL_DEPTH_TEST);
  glDepthFunc(GL_LEQUAL);
  // Blended surfaces are hidden by opaque ones but do not hide each other through depth.
  glDepthMask(GL_FALSE);
  glEnable(GL_BLEND);
  // Alpha uses its own source factor so that coverage adds up: 0.5 over 0.5 gives 0.5 + 0.5 * 0.5
  // = 0.75, where the colour factors would give 0.5.
  glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
  for (const Draw* d : blended) Issue(*d, frame);
  glDepthMask(GL_TRUE);
  glDisable(GL_CULL_FACE);
  glBindVertexArray(0);
}

}  // namespace engine::gl
