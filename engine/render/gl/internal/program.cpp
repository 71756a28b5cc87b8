#include "engine/render/gl/internal/program.h"

#include <string>
#include <vector>

#include "engine/core/format.h"
#include "engine/core/log.h"

namespace engine::gl {

namespace {

std::string InfoLog(GLuint object, bool isProgram) {
  GLint length = 0;
  if (isProgram)
    glGetProgramiv(object, GL_INFO_LOG_LENGTH, &length);
  else
    glGetShaderiv(object, GL_INFO_LOG_LENGTH, &length);
  std::string log(static_cast<size_t>(std::max(length, 1)), '\0');
  if (isProgram)
    glGetProgramInfoLog(object, length, nullptr, log.data());
  else
    glGetShaderInfoLog(object, length, nullptr, log.data());
  while (!log.empty() && (log.back() == '\0' || log.back() == '\n')) log.pop_back();
  return log;
}

GLuint Compile(GLenum stage, std::string_view header, std::string_view body, std::string_view name) {
  std::string source = std::string(header) + "\n#line 1\n" + std::string(body);
  const char* text = source.c_str();
  GLuint shader = glCreateShader(stage);
  glShaderSource(shader, 1, &text, nullptr);
  glCompileShader(shader);
  GLint ok = 0;
  glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
  if (!ok) {
    Log::Error(Format("Shader '{0}' ({1}): {2}", name, stage == GL_VERTEX_SHADER ? "vertex" : "fragment",
                      InfoLog(shader, false)));
    glDeleteShader(shader);
    return 0;
  }
  return shader;
}

}  // namespace

Program::~Program() {
  if (id_) glDeleteProgram(id_);
}

bool Program::Build(std::string_view name, std::string_view header, std::string_view vertex,
                    std::string_view fragment) {
  name_ = std::string(name);
  GLuint vs = Compile(GL_VERTEX_SHADER, header, vertex, name);
  GLuint fs = vs ? Compile(GL_FRAGMENT_SHADER, header, fragment, name) : 0;
  if (!vs || !fs) {
    if (vs) glDeleteShader(vs);
    return false;
  }
  GLuint program = glCreateProgram();
  glAttachShader(program, vs);
  glAttachShader(program, fs);
  glLinkProgram(program);
  glDeleteShader(vs);
  glDeleteShader(fs);
  GLint ok = 0;
  glGetProgramiv(program, GL_LINK_STATUS, &ok);
  if (!ok) {
    Log::Error(Format("Shader '{0}' does not link: {1}", name, InfoLog(program, true)));
    glDeleteProgram(program);
    return false;
  }
  id_ = program;
  return true;
}

GLint Program::Location(const char* uniform) {
  auto it = locations_.find(uniform);
  if (it != locations_.end()) return it->second;
  GLint at = glGetUniformLocation(id_, uniform);
  locations_.emplace(uniform, at);
  return at;
}

}  // namespace engine::gl
