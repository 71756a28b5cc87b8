#pragma once
// A linked shader program and its uniform locations, looked up once by name.
#include <string>
#include <string_view>
#include <unordered_map>

#include "engine/math/color.h"
#include "engine/math/matrix4x4.h"
#include "engine/math/vector3.h"
#include "engine/render/gl/internal/gl.h"

namespace engine::gl {

class Program {
 public:
  Program() = default;
  ~Program();
  Program(const Program&) = delete;
  Program& operator=(const Program&) = delete;

  // Compiles `header` + `vertex` and `header` + `fragment`; on failure one error line with
  // the compiler's log, and the program stays unusable.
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
  void Set(const char* uniform, const Matrix4x4& m) { glUniformMatrix4fv(Location(uniform), 1, GL_FALSE, &m.m[0][0]); }

 private:
  std::string name_;
  GLuint id_ = 0;
  std::unordered_map<std::string, GLint> locations_;
};

}  // namespace engine::gl
