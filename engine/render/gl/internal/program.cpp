/*
 * Compiles and links shader programs in batches and caches their uniform locations. Add compiles
 * stages or reuses ones already compiled and records which two a program needs; Finish links all
 * entries, then reads the results and hands each good program to its Program object. No status is
 * read before that second step, since asking can make the driver finish its work on the spot.
 * Program::Build runs the same path with a batch of one.
 */
#include "engine/render/gl/internal/program.h"

#include <chrono>
#include <string>
#include <vector>

#include "engine/core/format.h"
#include "engine/core/log.h"

namespace engine::gl {

namespace {

using Clock = std::chrono::steady_clock;

double Since(Clock::time_point begin) {
  return std::chrono::duration<double, std::milli>(Clock::now() - begin).count();
}

std::string InfoLog(GLuint object, bool isProgram) {
  GLint length = 0;
  if (isProgram)
    glGetProgramiv(object, GL_INFO_LOG_LENGTH, &length);
  else
    glGetShaderiv(object, GL_INFO_LOG_LENGTH, &length);
  // The reported length includes the terminating zero, which the loop below strips along with
  // trailing newlines. At least one character is allocated even when there is no log.
  std::string log(static_cast<size_t>(std::max(length, 1)), '\0');
  if (isProgram)
    glGetProgramInfoLog(object, length, nullptr, log.data());
  else
    glGetShaderInfoLog(object, length, nullptr, log.data());
  while (!log.empty() && (log.back() == '\0' || log.back() == '\n')) log.pop_back();
  return log;
}

const char* StageName(GLenum kind) { return kind == GL_VERTEX_SHADER ? "vertex" : "fragment"; }

}  // namespace

Program::~Program() {
  if (id_) glDeleteProgram(id_);
}

bool Program::Build(std::string_view name, std::string_view header, std::string_view vertex,
                    std::string_view fragment) {
  // The batch takes zero-terminated text and a string_view promises none, hence the copies.
  std::string v(vertex), f(fragment);
  ProgramBatch batch{std::string(header)};
  batch.Add(*this, name, v.c_str(), f.c_str());
  return batch.Finish();
}

// A name the program does not use is cached as -1 as well, and GL ignores values set at -1. The
// program must be linked before the first lookup.
GLint Program::Location(const char* uniform) {
  auto it = locations_.find(uniform);
  if (it != locations_.end()) return it->second;
  GLint at = glGetUniformLocation(id_, uniform);
  locations_.emplace(uniform, at);
  return at;
}

// After Finish the list is empty, so this only deletes stages of a batch that was never finished.
ProgramBatch::~ProgramBatch() {
  for (const Stage& s : stages_) glDeleteShader(s.shader);
}

// Stages are recognised by the address of their text, not its contents, so sharing needs the very
// same pointer. Compile time goes to the first program that asks; later ones add nothing.
size_t ProgramBatch::StageFor(GLenum kind, const char* body, double& milliseconds) {
  if (auto it = stageBySource_.find(body); it != stageBySource_.end() && stages_[it->second].kind == kind)
    return it->second;
  auto begin = Clock::now();
  // The #line directive makes compiler messages count from the body and not from the header.
  std::string source = header_ + "\n#line 1\n" + body;
  const char* text = source.c_str();
  Stage stage;
  stage.kind = kind;
  stage.shader = glCreateShader(kind);
  glShaderSource(stage.shader, 1, &text, nullptr);
  glCompileShader(stage.shader);
  milliseconds += Since(begin);
  stages_.push_back(stage);
  stageBySource_[body] = stages_.size() - 1;
  return stages_.size() - 1;
}

void ProgramBatch::Add(Program& program, std::string_view name, const char* vertex, const char* fragment) {
  program.name_ = std::string(name);
  ProgramTiming timing;
  timing.name = program.name_;
  size_t vs = StageFor(GL_VERTEX_SHADER, vertex, timing.compileMilliseconds);
  size_t fs = StageFor(GL_FRAGMENT_SHADER, fragment, timing.compileMilliseconds);
  // Stages are kept as indices because stages_ may move its elements as it grows.
  entries_.push_back({&program, vs, fs});
  timings_.push_back(timing);
}

// A stage is queried once and its verdict kept, so a broken stage shared by several programs is
// logged once, under the name of the first.
bool ProgramBatch::CheckStage(Stage& stage, const std::string& name) {
  if (!stage.checked) {
    stage.checked = true;
    GLint ok = 0;
    glGetShaderiv(stage.shader, GL_COMPILE_STATUS, &ok);
    stage.ok = ok != 0;
    if (!stage.ok) Log::Error(Format("Shader '{0}' ({1}): {2}", name, StageName(stage.kind), InfoLog(stage.shader, false)));
  }
  return stage.ok;
}

bool ProgramBatch::Finish() {
  // A program whose stage failed does not link either; only the stage's complaint is
  // logged for it.
  std::vector<GLuint> linked(entries_.size(), 0);
  // Every link is started before any result is asked for; merging the two loops would make each
  // program wait for the one before.
  for (size_t i = 0; i < entries_.size(); ++i) {
    auto begin = Clock::now();
    const Entry& e = entries_[i];
    GLuint program = glCreateProgram();
    glAttachShader(program, stages_[e.vertex].shader);
    glAttachShader(program, stages_[e.fragment].shader);
    glLinkProgram(program);
    linked[i] = program;
    timings_[i].linkMilliseconds += Since(begin);
  }
  bool all = true;
  for (size_t i = 0; i < entries_.size(); ++i) {
    auto begin = Clock::now();
    const Entry& e = entries_[i];
    Program& p = *e.program;
    bool stagesOk = CheckStage(stages_[e.vertex], p.name_);
    // The check stands left of && so that it runs, and logs, even when the vertex stage has
    // failed.
    stagesOk = CheckStage(stages_[e.fragment], p.name_) && stagesOk;
    GLint ok = 0;
    if (stagesOk) {
      glGetProgramiv(linked[i], GL_LINK_STATUS, &ok);
      if (!ok) Log::Error(Format("Shader '{0}' does not link: {1}", p.name_, InfoLog(linked[i], true)));
    }
    // Linked programs keep what they need; the stages go with the batch.
    glDetachShader(linked[i], stages_[e.vertex].shader);
    glDetachShader(linked[i], stages_[e.fragment].shader);
    if (ok) {
      // An earlier program is replaced only once the new one has linked. Its cached locations go
      // too, as the new program may number its uniforms differently.
      if (p.id_) glDeleteProgram(p.id_);
      p.id_ = linked[i];
      p.locations_.clear();
    } else {
      glDeleteProgram(linked[i]);
      all = false;
    }
    timings_[i].checkMilliseconds += Since(begin);
  }
  for (const Stage& s : stages_) glDeleteShader(s.shader);
  // Indices and addresses from this round mean nothing once the stages are deleted, so all three
  // containers are cleared together. timings_ stays for Timings.
  stages_.clear();
  stageBySource_.clear();
  entries_.clear();
  return all;
}

}  // namespace engine::gl
