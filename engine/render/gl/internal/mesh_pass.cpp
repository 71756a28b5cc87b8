/*
 * Turns the batcher's runs into a list of GL draws once a frame and issues that list in two
 * passes. Prepare comes first: it rebuilds draws_, finds each run's mesh and texture and brings
 * its instance buffer up to date. DrawOpaque and DrawBlended then read the same list, each setting
 * its own depth and blend state before Issue binds program, texture and attributes. Opaque draws
 * go first so that the depth they leave can hide blended surfaces behind them.
 */
#include "engine/render/gl/internal/mesh_pass.h"

#include <algorithm>
#include <cstring>

#include "engine/core/format.h"
#include "engine/core/log.h"
#include "engine/render/gl/internal/shaders.h"
#include "engine/render/render_world.h"
#include "engine/render/renderer.h"

namespace engine::gl {

namespace {
// A world matrix leads each instance's data, so the material slots start 16 floats (64 bytes) in.
constexpr int kMatrixFloats = 16;
}  // namespace

// The batch keeps a pointer to each program until it is finished, so kinds_ gets its full size
// here and must not be resized afterwards. The programs become usable only once the batch's Finish
// has linked them.
MeshPass::MeshPass(ProgramBatch& programs)
    : materialKinds_(BuiltInKinds()), kinds_(materialKinds_.size()), batcher_(materialKinds_) {
  for (size_t i = 0; i < materialKinds_.size(); ++i)
    programs.Add(kinds_[i].program, materialKinds_[i].shader, shaders::kMeshVertex, materialKinds_[i].fragment);
}

MeshPass::~MeshPass() {
  for (auto& [id, buffer] : instanceBuffers_) glDeleteBuffers(1, &buffer.id);
}

// One program that failed to build makes the whole pass not ready.
bool MeshPass::IsReady() const {
  return std::all_of(kinds_.begin(), kinds_.end(), [](const Kind& k) { return k.program.IsReady(); });
}

void MeshPass::Prepare(RenderWorld& world, const FrameContext& frame, MeshCache& meshes, TextureCache& textures) {
  draws_.clear();
  batcher_.Build(world);
  // Each unknown shader is warned about once in the life of the pass, not once a frame. The name
  // comes from the first run that uses it: its material's shader, or the renderer's default when
  // it has no material.
  for (int shaderId : batcher_.UnknownShaders()) {
    if (warnedShaders_[shaderId]) continue;
    warnedShaders_[shaderId] = true;
    for (const InstanceRun& run : batcher_.Runs())
      if (run.shaderId == shaderId) {
        std::string name = run.material ? run.material->ShaderName() : std::string(run.first->DefaultShader());
        Log::Warning(Format("Renderer: no shader '{0}'; drawing it as 'lit'.", name));
        break;
      }
  }

  // Meshes and textures first: uploading them binds their own buffers.
  const auto& runs = batcher_.Runs();
  for (const InstanceRun& run : runs) {
    const MaterialKind& kind = materialKinds_[static_cast<size_t>(run.kind)];
    Draw d;
    d.kind = run.kind;
    d.mesh = &meshes.Get(*run.mesh, frame.frame);
    d.texture = textures.Get(run.texture, frame.frame);
    d.hasTexture = run.texture != nullptr;
    d.instances = 0;
    d.count = run.count;
    d.sortingOrder = run.sortingOrder;
    // The sky and the sea stay opaque whatever their alpha says.
    d.blended = kind.alwaysBlended || (run.translucent && kind.shader != std::string_view("water") &&
                                       kind.shader != std::string_view("sky"));
    draws_.push_back(d);
  }
  // draws_[i] still matches run i here. Draws with empty meshes are therefore dropped only after
  // this loop; removing them earlier would hand buffers to the wrong draws.
  for (size_t i = 0; i < runs.size(); ++i) draws_[i].instances = Upload(i, frame.frame);
  // Buffers of batches that are gone.
  std::erase_if(instanceBuffers_, [&](auto& entry) {
    // Upload stamped every buffer used this frame, so an older stamp means that no run has that
    // batch id any more.
    if (entry.second.lastFrame == frame.frame) return false;
    glDeleteBuffers(1, &entry.second.id);
    return true;
  });
  std::erase_if(draws_, [](const Draw& d) { return d.mesh->indexCount == 0; });
}

// Returns the run's buffer with its contents current. When the data fits, only the ranges packed
// again are sent and the rest of the buffer is relied on from earlier frames, which is why buffers
// are keyed by batch id and not by the run's position.
GLuint MeshPass::Upload(size_t run, uint64_t frame) {
  const InstanceRun& r = batcher_.Runs()[run];
  const auto stride = static_cast<GLsizeiptr>(sizeof(float)) *
                      InstanceBatcher::FloatsPerInstance(materialKinds_[static_cast<size_t>(r.kind)]);
  InstanceBuffer& b = instanceBuffers_[r.batchId];
  b.lastFrame = frame;
  if (!b.id) glGenBuffers(1, &b.id);
  glBindBuffer(GL_ARRAY_BUFFER, b.id);
  const GLsizeiptr bytes = stride * r.count;
  const float* data = batcher_.RunData(run);
  if (bytes > b.capacity) {
    // Grown (or new): the whole run goes up into a bigger buffer.
    b.capacity = std::max<GLsizeiptr>(bytes, b.capacity * 2);
    glBufferData(GL_ARRAY_BUFFER, b.capacity, nullptr, GL_DYNAMIC_DRAW);
    glBufferSubData(GL_ARRAY_BUFFER, 0, bytes, data);
    return b.id;
  }
  for (const SlotRange& s : batcher_.PackedRanges(run))
    glBufferSubData(GL_ARRAY_BUFFER, stride * s.begin, stride * (s.end - s.begin),
                    reinterpret_cast<const char*>(data) + stride * s.begin);
  return b.id;
}

// Sets everything a single draw needs except depth and blend state, which the calling pass has set
// already.
void MeshPass::Issue(const Draw& d, const FrameContext& frame) {
  Kind& k = kinds_[static_cast<size_t>(d.kind)];
  const MaterialKind& kind = materialKinds_[static_cast<size_t>(d.kind)];
  k.program.Use();
  frame.Apply(k.program, k.appliedFrame);
  const Bounds& b = d.mesh->bounds;
  glUniform4f(k.program.Location("uLocalBounds"), b.center.x, b.center.y, b.extents.x, b.extents.y);
  k.program.Set("uHasTexture", d.hasTexture ? 1 : 0);
  glActiveTexture(GL_TEXTURE0);
  glBindTexture(GL_TEXTURE_2D, d.texture);
  if (kind.cullBackFaces)
    glEnable(GL_CULL_FACE);
  else
    glDisable(GL_CULL_FACE);

  glBindVertexArray(d.mesh->vao);
  glBindBuffer(GL_ARRAY_BUFFER, d.instances);
  const int slots = kind.SlotCount();
  // Must match the batcher's layout: a kind with one slot takes 4 * (16 + 4) = 80 bytes per
  // instance, one with three slots 112.
  const auto stride = static_cast<GLsizei>(sizeof(float) * static_cast<size_t>(kMatrixFloats + 4 * slots));
  // A matrix attribute takes four consecutive locations, one per group of four floats. The divisor
  // of 1 moves them on per instance instead of per vertex.
  for (GLuint i = 0; i < 4; ++i) {
    glEnableVertexAttribArray(kModel + i);
    glVertexAttribPointer(kModel + i, 4, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<const void*>(sizeof(float) * 4 * i));
    glVertexAttribDivisor(kModel + i, 1);
  }
  for (GLuint i = 0; i < 3; ++i) {
    if (static_cast<int>(i) < slots) {
      glEnableVertexAttribArray(kProperty + i);
      glVertexAttribPointer(kProperty + i, 4, GL_FLOAT, GL_FALSE, stride,
                            reinterpret_cast<const void*>(sizeof(float) * (kMatrixFloats + 4 * i)));
      glVertexAttribDivisor(kProperty + i, 1);
    } else {
      // The vertex array belongs to the mesh and may last have been used by a kind with more
      // slots. An array left enabled would still read through that kind's pointer and stride.
      glDisableVertexAttribArray(kProperty + i);
    }
  }
  // Triangles are counted over all instances: 6 indices drawn 10 times count as 20 triangles and
  // 10 instances.
  frame.Count(static_cast<int64_t>(d.mesh->indexCount / 3) * d.count, d.count, [&] {
    glDrawElementsInstanced(GL_TRIANGLES, d.mesh->indexCount, GL_UNSIGNED_INT, nullptr, d.count);
  });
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
  // A stable sort keeps draws of equal sorting order in the batcher's order, so overlapping ones
  // do not swap from frame to frame.
  std::stable_sort(blended.begin(), blended.end(),
                   [](const Draw* a, const Draw* b) { return a->sortingOrder < b->sortingOrder; });
  glEnable(GL_DEPTH_TEST);
  glDepthFunc(GL_LEQUAL);
  glDepthMask(GL_FALSE);
  glEnable(GL_BLEND);
  // Alpha has its own factors so that coverage adds up: 0.5 drawn over 0.5 gives 0.5 + 0.5 * 0.5 =
  // 0.75, where the colour factors would give 0.5.
  glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
  for (const Draw* d : blended) Issue(*d, frame);
  // Depth writes go back on because clearing the depth buffer obeys this mask too.
  glDepthMask(GL_TRUE);
  glDisable(GL_CULL_FACE);
  glBindVertexArray(0);
}

}  // namespace engine::gl
