// The development views in Dear ImGui: a full-window layer without background for the
// immediate-mode pass (pixel rectangles, origin at the top left), and the log console.
#include <imgui.h>
#include <backends/imgui_impl_opengl3.h>
#include <backends/imgui_impl_sdl.h>

#include <filesystem>
#include <string>

#include "engine/core/log.h"
#include "engine/core/log_console.h"
#include "engine/core/scene.h"
#include "engine/platform/sdl/developer_overlay.h"
#include "engine/text/font_family.h"
#include "engine/ui/immediate_gui.h"

namespace engine::sdl {

namespace {

// A value outside the four named levels falls through the switch to plain white.
ImU32 LineColor(LogLevel level) {
  switch (level) {
    case LogLevel::Debug: return IM_COL32(150, 150, 150, 255);
    case LogLevel::Info: return IM_COL32(230, 230, 230, 255);
    case LogLevel::Warning: return IM_COL32(255, 200, 80, 255);
    case LogLevel::Error: return IM_COL32(255, 100, 90, 255);
  }
  return IM_COL32_WHITE;
}

// Serves as both the overlay the driver talks to and the drawing surface handed to the
// immediate-mode handlers. Draw passes itself to RunPass, which calls back into Button, Box and
// Label while the full-window layer is the current ImGui window.
class ImGuiOverlay final : public DeveloperOverlay, public ImmediateGui {
 public:
  // A constructor cannot return failure, so the outcome goes into ready_ and CreateImGuiOverlay
  // checks it before handing the object out.
  ImGuiOverlay(SDL_Window* window, SDL_GLContext context) : window_(window) {
    IMGUI_CHECKVERSION();
    context_ = ImGui::CreateContext();
    ImGuiIO& io = ImGui::GetIO();
    io.IniFilename = nullptr;  // nothing written next to the game
    io.LogFilename = nullptr;
    ImGui::StyleColorsDark();
    std::filesystem::path font = FontFamily::DefaultFolder() / "DejaVuSans.ttf";
    // Without the file no font is added, and ImGui falls back on its built-in one.
    if (std::filesystem::exists(font)) io.Fonts->AddFontFromFileTTF(font.string().c_str(), 15.0f);
    ready_ = ImGui_ImplSDL2_InitForOpenGL(window, context) && ImGui_ImplOpenGL3_Init("#version 150");
  }

  // The backends keep their state in the context, so they shut down while it still exists. The
  // window is only borrowed and is left alone.
  ~ImGuiOverlay() override {
    ImGui::SetCurrentContext(context_);
    ImGui_ImplOpenGL3_Shutdown();
    ImGui_ImplSDL2_Shutdown();
    ImGui::DestroyContext(context_);
  }

  bool Ready() const { return ready_; }

  // ImGui only observes the event here. Whether the game may use a press as well is answered
  // separately by WantsPointer.
  void ProcessEvent(const SDL_Event& event) override {
    ImGui::SetCurrentContext(context_);
    ImGui_ImplSDL2_ProcessEvent(&event);
  }

  // The answer dates from the last Draw, so events that arrive between two frames are judged by
  // the layout last shown.
  bool WantsPointer() const override { return wantsPointer_; }

  void Draw(Scene& scene) override {
    ImGui::SetCurrentContext(context_);
    // Both backends go before ImGui::NewFrame, which needs the display size and the elapsed time
    // that the SDL backend fills in.
    ImGui_ImplOpenGL3_NewFrame();
    ImGui_ImplSDL2_NewFrame();
    ImGui::NewFrame();
    ImGuiIO& io = ImGui::GetIO();
    // The pass works in screen pixels; ImGui in window units.
    int pixelWidth = 0, pixelHeight = 0;
    SDL_GL_GetDrawableSize(window_, &pixelWidth, &pixelHeight);
    // Window units per pixel: a 540-unit window with a 1080-pixel drawable gives 0.5, so pixel x
    // 200 lands at 100. A display size of zero leaves the scale at 1.
    scaleX_ = io.DisplaySize.x > 0 ? io.DisplaySize.x / static_cast<float>(std::max(pixelWidth, 1)) : 1;
    scaleY_ = io.DisplaySize.y > 0 ? io.DisplaySize.y / static_cast<float>(std::max(pixelHeight, 1)) : 1;

    bool over = false;
    if (auto* gui = scene.FindModule<ImmediateGuiModule>(); gui && gui->HasHandlers()) {
      ImGui::SetNextWindowPos({0, 0});
      ImGui::SetNextWindowSize(io.DisplaySize);
      ImGui::PushStyleVar(ImGuiStyleVar_WindowPadding, {0, 0});
      ImGui::PushStyleVar(ImGuiStyleVar_WindowBorderSize, 0);
      // The layer covers the whole window, and NoBringToFrontOnFocus keeps a click on it from
      // raising it above the console.
      ImGui::Begin("##immediate", nullptr,
                   ImGuiWindowFlags_NoDecoration | ImGuiWindowFlags_NoBackground | ImGuiWindowFlags_NoMove |
                       ImGuiWindowFlags_NoSavedSettings | ImGuiWindowFlags_NoBringToFrontOnFocus |
                       ImGuiWindowFlags_NoFocusOnAppearing | ImGuiWindowFlags_NoNav |
                       ImGuiWindowFlags_NoScrollWithMouse);
      // Numbering restarts with each pass, so a button drawn at the same place in the order keeps
      // its ID from frame to frame.
      widget_ = 0;
      gui->RunPass(*this);
      // Only items count, since the layer itself lies under the pointer everywhere. Box and Label
      // paint without creating items, so they leave the pointer to the game; an active item keeps
      // it even when the pointer slides off.
      over = ImGui::IsAnyItemHovered() || ImGui::IsAnyItemActive();
      ImGui::End();
      // Matches the two PushStyleVar calls above; the count must change with them.
      ImGui::PopStyleVar(2);
    }
    // DrawConsole stands to the left of the || so that the console is still drawn when a button
    // already holds the pointer.
    if (auto* console = scene.FindModule<LogConsole>(); console && console->IsOpen())
      over = DrawConsole(*console) || over;
    wantsPointer_ = over;

    ImGui::Render();
    ImGui_ImplOpenGL3_RenderDrawData(ImGui::GetDrawData());
  }

  // ---- the immediate-mode interface
  bool Button(Rect rect, std::string_view caption) override {
    ImGui::SetCursorScreenPos(ToImGui(rect.x, rect.y));
    // The counter tells apart buttons with equal captions. A click spans several frames, so
    // handlers should issue their buttons in a steady order: one inserted earlier shifts the IDs
    // of those after it.
    ImGui::PushID(widget_++);
    // ImGui reads a width or height of zero as a request to fit the caption.
    bool clicked = ImGui::Button(std::string(caption).c_str(), Size(rect));
    ImGui::PopID();
    return clicked;
  }

  void Box(Rect rect, std::string_view title) override {
    ImDrawList* draw = ImGui::GetWindowDrawList();
    ImVec2 a = ToImGui(rect.x, rect.y), b = ToImGui(rect.xMax(), rect.yMax());
    draw->AddRectFilled(a, b, IM_COL32(20, 20, 24, 200), 4);
    draw->AddRect(a, b, IM_COL32(255, 255, 255, 60), 4);
    std::string text(title);
    ImVec2 size = ImGui::CalcTextSize(text.c_str());
    // Centres the title: in a box 200 units wide, a title of 80 starts 60 from the left edge.
    draw->AddText({a.x + (b.x - a.x - size.x) / 2, a.y + 3}, IM_COL32_WHITE, text.c_str());
  }

  void Label(Rect rect, std::string_view text, TextAnchor alignment) override {
    std::string s(text);
    ImVec2 a = ToImGui(rect.x, rect.y), b = ToImGui(rect.xMax(), rect.yMax());
    ImVec2 size = ImGui::CalcTextSize(s.c_str());
    // The fraction shares out the spare room: with 100 units of width, 40 of text and a fraction
    // of 0.5, the text starts 30 in. Text wider than the rectangle makes the room negative and
    // spills out, as nothing clips it to the rectangle.
    float x = a.x + (b.x - a.x - size.x) * HorizontalFraction(alignment);
    float y = a.y + (b.y - a.y - size.y) * VerticalFraction(alignment);
    ImGui::GetWindowDrawList()->AddText({x, y}, IM_COL32_WHITE, s.c_str());
  }

 private:
  ImVec2 ToImGui(float x, float y) const { return {x * scaleX_, y * scaleY_}; }
  ImVec2 Size(Rect r) const { return {r.width * scaleX_, r.height * scaleY_}; }

  // True while the pointer is over the console.
  bool DrawConsole(LogConsole& console) {
    ImGuiIO& io = ImGui::GetIO();
    // FirstUseEver applies the place and size once, so the console stays where it has been
    // dragged.
    ImGui::SetNextWindowPos({8, io.DisplaySize.y * 0.55f}, ImGuiCond_FirstUseEver);
    ImGui::SetNextWindowSize({io.DisplaySize.x - 16, io.DisplaySize.y * 0.42f}, ImGuiCond_FirstUseEver);
    ImGui::SetNextWindowBgAlpha(0.85f);
    bool open = true;
    bool hovered = false;
    if (ImGui::Begin("Log console", &open, ImGuiWindowFlags_NoSavedSettings)) {
      if (ImGui::Button("Clear")) console.Clear();
      ImGui::SameLine();
      ImGui::TextDisabled("%zu lines", console.Lines().size());
      ImGui::Separator();
      ImGui::BeginChild("lines", {0, 0}, false, ImGuiWindowFlags_HorizontalScrollbar);
      // Taken before this frame's lines are laid out, so it tells whether the reader was at the
      // end before new ones arrived. One unit of slack absorbs fractional scrolling.
      bool atBottom = ImGui::GetScrollY() >= ImGui::GetScrollMaxY() - 1;
      const auto& lines = console.Lines();
      // The clipper steps through just the rows in view, so a long log costs little. It relies on
      // rows of equal height.
      ImGuiListClipper clipper;
      clipper.Begin(static_cast<int>(lines.size()));
      while (clipper.Step())
        for (int i = clipper.DisplayStart; i < clipper.DisplayEnd; ++i) {
          const LogRecord& r = lines[static_cast<size_t>(i)];
          std::string text = Log::ForTerminal(r.text, false);
          ImGui::PushStyleColor(ImGuiCol_Text, LineColor(r.level));
          ImGui::TextUnformatted(text.c_str());
          ImGui::PopStyleColor();
        }
      // Follow new lines unless the reader scrolled up.
      if (atBottom) ImGui::SetScrollHereY(1.0f);
      ImGui::EndChild();
      // Asked after EndChild, when the console is the current window again; the flag brings the
      // list of lines back in. An active item keeps the pointer claimed during a drag that leaves
      // the window.
      hovered = ImGui::IsWindowHovered(ImGuiHoveredFlags_RootAndChildWindows) || ImGui::IsAnyItemActive();
    }
    // ImGui wants End after each Begin, even when Begin returned false for a collapsed window.
    ImGui::End();
    if (!open) console.SetOpen(false);
    return hovered;
  }

  SDL_Window* window_;
  ImGuiContext* context_ = nullptr;
  bool ready_ = false;
  bool wantsPointer_ = false;
  float scaleX_ = 1, scaleY_ = 1;
  int widget_ = 0;
};

}  // namespace

// Returns null when either backend failed to start, so the caller must be ready to run without the
// views.
std::unique_ptr<DeveloperOverlay> CreateImGuiOverlay(SDL_Window* window, SDL_GLContext context) {
  auto overlay = std::make_unique<ImGuiOverlay>(window, context);
  if (!overlay->Ready()) {
    Log::Warning("Developer views: Dear ImGui did not start; running without the menu and the log console.");
    return nullptr;
  }
  return overlay;
}

}  // namespace engine::sdl
