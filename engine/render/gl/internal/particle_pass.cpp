/*
 * Gathers the live particles of all systems into one array of eight floats each, uploads it once
 * and draws it as instanced quads. The constructor sets up the quad, the vertex array and a
 * fallback texture; Draw fills data_, notes where each run of equal texture starts, then points
 * the instance attributes at each run in turn. It tests depth without writing it, so depth from
 * opaque surfaces must already be there for them to hide particles.
 */
#include "engine/render/gl/internal/particle_pass.h"

#include <cmath>

#include "engine/render/gl/internal/shaders.h"
#include "engine/render/particle_system.h"
#include "engine/render/render_world.h"
#include "engine/render/shader.h"

namespace engine::gl {

namespace {
const int kMainTex = Shader::PropertyToID("_MainTex");
const int kColorId = Shader::PropertyToID("_Color");
constexpr int kDiscSize = 64;
}  // namespace

ParticlePass::ParticlePass(ProgramBatch& programs) {
  programs.Add(program_, "particle", shaders::kParticleVertex, shaders::kParticleFragment);
  const float corners[] = {-0.5f, -0.5f, -0.5f, 0.5f, 0.5f, 0.5f, 0.5f, -0.5f};
  const uint16_t quad[] = {0, 1, 2, 2, 3, 0};
  glGenVertexArrays(1, &vao_);
  glGenBuffers(1, &corners_);
  glGenBuffers(1, &indices_);
  glGenBuffers(1, &instances_);
  glBindVertexArray(vao_);
  glBindBuffer(GL_ARRAY_BUFFER, corners_);
  glBufferData(GL_ARRAY_BUFFER, sizeof(corners), corners, GL_STATIC_DRAW);
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, 0, nullptr);
  // The index buffer binding is recorded in the bound vertex array, so Draw gets it back by
  // binding vao_ alone.
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, indices_);
  glBufferData(GL_ELEMENT_ARRAY_BUFFER, sizeof(quad), quad, GL_STATIC_DRAW);
  glBindBuffer(GL_ARRAY_BUFFER, instances_);
  // Locations 4 and 5 hold the per-particle values. Their pointers are left to Draw, since the
  // offset differs from run to run.
  for (GLuint a : {4u, 5u}) {
    glEnableVertexAttribArray(a);
    glVertexAttribDivisor(a, 1);
  }
  glBindVertexArray(0);

  // A soft round puff, white, fading out to its rim.
  std::vector<uint8_t> disc(kDiscSize * kDiscSize * 4);
  for (int y = 0; y < kDiscSize; ++y)
    for (int x = 0; x < kDiscSize; ++x) {
      // Texel centres are mapped to -1..1, so column 0 lies at -0.984 and column 63 at 0.984.
      float dx = (static_cast<float>(x) + 0.5f) / kDiscSize * 2 - 1, dy = (static_cast<float>(y) + 0.5f) / kDiscSize * 2 - 1;
      float r = std::sqrt(dx * dx + dy * dy);
      // Solid up to radius 0.6, then falling to 0 at the rim. The smoothstep below rounds off both
      // ends: radius 0.9 gives a = 0.25, then 0.156, stored as alpha 40.
      float a = r >= 1 ? 0 : (r < 0.6f ? 1 : 1 - (r - 0.6f) / 0.4f);
      uint8_t* p = &disc[static_cast<size_t>((y * kDiscSize + x) * 4)];
      p[0] = p[1] = p[2] = 255;
      p[3] = static_cast<uint8_t>(std::lround(a * a * (3 - 2 * a) * 255));
    }
  glGenTextures(1, &softDisc_);
  glBindTexture(GL_TEXTURE_2D, softDisc_);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, kDiscSize, kDiscSize, 0, GL_RGBA, GL_UNSIGNED_BYTE, disc.data());
  // There are no mipmaps, and the default minifying filter needs them; without this the texture
  // would be incomplete.
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
}

ParticlePass::~ParticlePass() {
  glDeleteVertexArrays(1, &vao_);
  GLuint buffers[] = {corners_, indices_, instances_};
  glDeleteBuffers(3, buffers);
  glDeleteTextures(1, &softDisc_);
}

// Particles keep the order of the systems and are not sorted by depth.
void ParticlePass::Draw(const RenderWorld& world, const FrameContext& frame, TextureCache& textures) {
  // Runs of systems with one texture become one draw each.
  struct Run {
    GLuint texture;
    size_t first, count;
  };
  std::vector<Run> runs;
  data_.clear();
  for (const ParticleSystem* system : world.ParticleSystems()) {
    if (system->ParticleCount() == 0) continue;
    const Material* material = system->SharedMaterial().get();
    const Texture2D* texture = material ? material->GetTexture(kMainTex).get() : nullptr;
    GLuint id = texture ? textures.Get(texture, frame.frame) : softDisc_;
    Color tint = material && material->HasProperty(kColorId) ? material->GetColor(kColorId) : Color::white();
    // Only neighbouring systems share a run: textures A, B, A make three draws, which keeps the
    // blending order. The first particle's index is the float count over eight, so 800 floats
    // already stored give 100.
    if (runs.empty() || runs.back().texture != id) runs.push_back({id, data_.size() / 8, 0});
    for (const Particle& p : system->Particles()) {
      Color c = p.color * tint;
      data_.insert(data_.end(), {p.position.x, p.position.y, p.position.z, p.size, c.r, c.g, c.b, c.a});
      runs.back().count++;
    }
  }
  if (runs.empty()) return;

  program_.Use();
  frame.Apply(program_, appliedFrame_);
  // The material's colour has already been multiplied into each particle, so the uniform stays
  // white.
  program_.Set("uTint", Color::white());
  glBindVertexArray(vao_);
  glBindBuffer(GL_ARRAY_BUFFER, instances_);
  // The whole array replaces the buffer's storage each frame, so nothing from the last frame is
  // kept.
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(data_.size() * sizeof(float)), data_.data(), GL_STREAM_DRAW);
  glEnable(GL_DEPTH_TEST);
  glDepthMask(GL_FALSE);
  glEnable(GL_BLEND);
  glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
  glDisable(GL_CULL_FACE);
  glActiveTexture(GL_TEXTURE0);
  for (const Run& run : runs) {
    const auto stride = static_cast<GLsizei>(8 * sizeof(float));
    // A run is reached by moving the attribute pointers: one starting at particle 100 reads
    // position and size from byte 3200 and colour from byte 3216. The pointers take the buffer
    // bound to GL_ARRAY_BUFFER, so instances_ must still be bound here.
    const size_t base = run.first * 8 * sizeof(float);
    glVertexAttribPointer(4, 4, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<const void*>(base));
    glVertexAttribPointer(5, 4, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<const void*>(base + 4 * sizeof(float)));
    glBindTexture(GL_TEXTURE_2D, run.texture);
    // Each particle is a quad, hence two triangles.
    frame.Count(2 * static_cast<int64_t>(run.count), static_cast<int>(run.count), [&] {
      glDrawElementsInstanced(GL_TRIANGLES, 6, GL_UNSIGNED_SHORT, nullptr, static_cast<GLsizei>(run.count));
    });
  }
  glDepthMask(GL_TRUE);
  glBindVertexArray(0);
}

}  // namespace engine::gl
