#pragma once
// A linked shader program and its uniform locations, looked up once by name; and the
// batch that builds the renderer's programs together.
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/math/color.h"
#include "engine/math/matrix4x4.h"
#include "engine/math/vector3.h"
#include "engine/render/gl/internal/gl.h"
#include "engine/render/gl/scene_renderer.h"

namespace engine::gl {

class Program {
 public:
  Program() = default;
  ~Program();
  Program(const Program&) = delete;
  Program& operator=(const Program&) = delete;

  // Compiles, links and checks in one go; on failure one error line with the compiler's
  // log, and the program stays unusable.
  bool Build(std::string_view name, std::string_view header, std::string_view vertex, std::string_view fragment);
  bool IsReady() const { return id_ != 0; }
  const std::string& Name() const { return name_; }

  void Use() const { glUseProgram(id_); }
  GLint Location(const char* uniform);
  void Set(const char* uniform, float v) { glUniform1f(Location(uniform), v); }
  void Set(const char* uniform, int v) { glUniform1i(Location(uniform), v); }
  void Set(const char* uniform, Vector3 v) { glUniform3f(Location(uniform), v.x, v.y, v.z); }
  void Set(const char* uniform, Color c) { glUniform4f(Location(uniform), c.r, c.g, c.b, c.a); }
  void Set(const char* uniform, float x, float y) { glUniform2f(Location(uniform), x, y); }
  void Set(const char* uniform, float x, float y, float z, float w) { glUniform4f(Location(uniform), x, y, z, w); }
  void Set(const char* uniform, const Matrix4x4& m) { glUniformMatrix4fv(Location(uniform), 1, GL_FALSE, &m.m[0][0]); }

 private:
  friend class ProgramBatch;
  std::string name_;
  GLuint id_ = 0;
  std::unordered_map<std::string, GLint> locations_;
};

// Builds many programs as drivers like them: every stage compiled first (a stage whose
// text repeats, such as the mesh programs' one vertex stage, only once), then every
// program linked, and only then the verdicts asked for, so a driver that compiles in
// the background is never made to wait between programs.
class ProgramBatch {
 public:
  explicit ProgramBatch(std::string header) : header_(std::move(header)) {}
  ~ProgramBatch();
  ProgramBatch(const ProgramBatch&) = delete;
  ProgramBatch& operator=(const ProgramBatch&) = delete;

  const std::string& Header() const { return header_; }
  // Compiles the program's stages now; `program` is linked by Finish and must outlive it.
  void Add(Program& program, std::string_view name, const char* vertex, const char* fragment);
  // Links every program, then checks every stage and program: failures log one line each
  // and leave their program unusable. True when all are ready. The batch may take more
  // programs afterwards.
  bool Finish();
  // Per program, in the order added.
  const std::vector<ProgramTiming>& Timings() const { return timings_; }

 private:
  struct Stage {
    GLuint shader = 0;
    GLenum kind = 0;
    bool checked = false, ok = false;
  };
  struct Entry {
    Program* program;
    size_t vertex, fragment;  // into stages_
  };
  size_t StageFor(GLenum kind, const char* body, double& milliseconds);
  bool CheckStage(Stage& stage, const std::string& name);

  std::string header_;
  std::vector<Stage> stages_;
  std::unordered_map<const char*, size_t> stageBySource_;
  std::vector<Entry> entries_;
  std::vector<ProgramTiming> timings_;
};

}  // namespace engine::gl
