// The game in a real window: what reaches the screen, how the window behaves, how a run
// ends.
#include <SDL.h>
#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <stb_image.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <thread>

#include "app/scenes/scene_catalog.h"
#include "app/scenes/scene_kit.h"
#include "engine/core/debug_lines.h"
#include "engine/core/transform.h"
#include "engine/input/input.h"
#include "engine/core/log.h"
#include "engine/render/camera.h"
#include "engine/render/gl/internal/program.h"
#include "engine/render/gl/internal/shaders.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/particle_system.h"
#include "engine/render/render_settings.h"
#include "engine/render/sprite_renderer.h"
#include "engine/text/font_family.h"
#include "engine/text/text_layout.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "tests/engine/platform/sdl/window_fixture.h"
#include "util/developer_menu.h"
#include "art/palette.h"
#include "game/characters/character.h"
#include "game/characters/player_controller.h"
#include "game/flow/levels_generator.h"
#include "game/flow/level.h"
#include "game/buildings/building.h"
#include "game/buildings/price_tag.h"
#include "scene/level_loader.h"
#include "tests/support/assets.h"
#include "scene/level_scene.h"
#include "scene/sandbox.h"
#include "scene/sandbox_runner.h"

namespace window_test {
namespace {

namespace kit = haulhold::scenes;
using engine::Color;
using engine::Vector2;
using engine::Vector3;

// Each call makes a new material, so objects share a colour only when they are given the same
// pointer.
std::shared_ptr<engine::Material> Unlit(Color c) {
  auto m = std::make_shared<engine::Material>("unlit");
  m->SetColor("_Color", c);
  return m;
}

// A square in the x-y plane facing the camera at -z, uvs 0..1.
std::shared_ptr<engine::Mesh> Card(float size) {
  float h = size / 2;
  auto mesh = std::make_shared<engine::Mesh>();
  mesh->SetVertices({{-h, -h, 0}, {-h, h, 0}, {h, h, 0}, {h, -h, 0}});
  mesh->SetUv({{0, 0}, {0, 1}, {1, 1}, {1, 0}});
  // Lower left, upper left, upper right, then round to the start: both triangles run clockwise as
  // seen from -z, the side whose faces are drawn.
  mesh->SetTriangles({0, 1, 2, 2, 3, 0});
  return mesh;
}

// Where a world point shows, in screenshot pixels (from the top left).
Vector2 OnScreen(engine::Scene& scene, Vector3 world) {
  auto* camera = scene.Find("Main Camera")->GetComponent<engine::Camera>();
  Vector3 s = camera->WorldToScreenPoint(world);
  // The camera counts y from the bottom of the screen and a screenshot from the top, hence the
  // flip.
  return {s.x, static_cast<float>(scene.screen().height) - s.y};
}

// The position is cut down to a whole pixel and At checks no bounds, so the world point must be in
// view.
Rgb AtWorld(engine::Scene& scene, const engine::gl::Pixels& p, Vector3 world) {
  Vector2 s = OnScreen(scene, world);
  return At(p, static_cast<int>(s.x), static_cast<int>(s.y));
}

TEST_F(WindowTest, OpensOnAnOpenGl33CoreContext) {
  ASSERT_NO_FATAL_FAILURE(Open(320, 480));
  engine::gl::ContextInfo gl = engine::gl::SceneRenderer::QueryContext();
  // The renderer's name goes into the test report, where a failure on one machine can be matched
  // to its driver.
  RecordProperty("renderer", gl.renderer);
  EXPECT_TRUE(gl.desktop);
  EXPECT_GE(gl.version, 33) << gl.versionText;
  // The test expects an X11 display; under another SDL video driver it fails here.
  EXPECT_EQ(driver->VideoDriver(), "x11");
  EXPECT_EQ(driver->PixelWidth(), 320);
  EXPECT_EQ(scene().screen().height, 480);
  engine::gl::Pixels p = Frame();
  EXPECT_EQ(p.width, 320);
  EXPECT_EQ(p.height, 480);
}

TEST_F(WindowTest, TheSkyRunsFromItsLowerToItsUpperColour) {
  ASSERT_NO_FATAL_FAILURE(Open(200, 300));
  kit::MainCamera(scene(), {0, 0, -5}, {0, 0, 0});
  auto& look = scene().Module<engine::RenderSettings>();
  look.skybox = std::make_shared<engine::Material>("sky");
  look.skybox->SetColor("_Color0", Color(1, 0.5f, 0));
  look.skybox->SetColor("_Color2", Color(0, 0.25f, 1));
  engine::gl::Pixels p = Frame();
  // The left, middle and right columns must agree, as the sky changes only from top to bottom.
  for (int x : {0, 100, 199}) {
    EXPECT_TRUE(At(p, x, 0).Near({0, 64, 255}, 4)) << At(p, x, 0);
    EXPECT_TRUE(At(p, x, 299).Near({255, 128, 0}, 4)) << At(p, x, 299);
    // Halfway the two colours mix evenly: red (255 + 0) / 2 = 128, green (128 + 64) / 2 = 96, blue
    // (0 + 255) / 2 = 128.
    EXPECT_TRUE(At(p, x, 150).Near({128, 96, 128}, 5)) << At(p, x, 150);
  }
}

TEST_F(WindowTest, AnObjectShowsItsColourAndOnlyClockwiseFacesAreDrawn) {
  ASSERT_NO_FATAL_FAILURE(Open(240, 240));
  kit::MainCamera(scene(), {0, 0, -8}, {0, 0, 0}, 60);
  kit::MeshObject(scene(), "block", kit::Box({2, 2, 2}, {230, 40, 40}), std::make_shared<engine::Material>("lit"), {});
  // Two triangles, one wound clockwise as the camera sees it, one the other way round.
  auto triangle = [&](float x, bool clockwise) {
    auto mesh = std::make_shared<engine::Mesh>();
    mesh->SetVertices({{x - 0.7f, -0.7f, 0}, {x, 0.7f, 0}, {x + 0.7f, -0.7f, 0}});
    // The corners are lower left, top, lower right, so 0, 1, 2 runs clockwise for a camera at -z,
    // and swapping the last two turns the face away.
    mesh->SetTriangles(clockwise ? std::vector<uint32_t>{0, 1, 2} : std::vector<uint32_t>{0, 2, 1});
    kit::MeshObject(scene(), "triangle", mesh, Unlit(Color::white()), {});
  };
  triangle(-3, true);
  triangle(3, false);
  engine::gl::Pixels p = Frame();
  Rgb centre = At(p, 120, 120);
  // The block is lit, so its red is shaded and only bounds can be given; the unlit triangles below
  // are checked to within one step.
  EXPECT_GT(centre.r, 120) << centre;
  EXPECT_LT(centre.g, 50) << centre;
  EXPECT_LT(centre.b, 50) << centre;
  EXPECT_TRUE(AtWorld(scene(), p, {-3, -0.3f, 0}).Near({255, 255, 255}, 1));
  EXPECT_TRUE(AtWorld(scene(), p, {3, -0.3f, 0}).Near({0, 0, 0}, 1)) << "its back is turned";
}

// A figure behind a wall shows through a dithered hole round the see-through point;
// the wall below the floor, the wall beside the hole and the figure itself stay whole.
TEST_F(WindowTest, TheSeeThroughPointShowsThroughWhatStandsBeforeIt) {
  ASSERT_NO_FATAL_FAILURE(Open(240, 240));
  kit::MainCamera(scene(), {0, 1, -8}, {0, 1, 0}, 60);
  auto lit = std::make_shared<engine::Material>("lit");
  kit::MeshObject(scene(), "wall", kit::Box({4, 4, 0.5f}, {255, 255, 255}), lit, {0, 1, 0});
  kit::MeshObject(scene(), "figure", kit::Box({1, 2, 1}, {230, 30, 30}), lit, {0, 1, 3});
  auto white = [](Rgb c) { return c.r > 150 && c.g > 150 && c.b > 150; };
  auto red = [](Rgb c) { return c.r > 100 && c.g < 70 && c.b < 70; };
  // Red pixels in the 8 x 8 block round a world point.
  auto redAround = [&](const engine::gl::Pixels& p, Vector3 world) {
    // The points asked for lie on the wall's front face, at z = -0.25, while the figure stands
    // behind at z = 3. Red there can only be the figure showing through.
    Vector2 at = OnScreen(scene(), world);
    int count = 0;
    for (int y = -4; y < 4; ++y)
      for (int x = -4; x < 4; ++x) count += red(At(p, static_cast<int>(at.x) + x, static_cast<int>(at.y) + y));
    return count;
  };

  engine::gl::Pixels before = Frame();
  EXPECT_EQ(redAround(before, {0, 1.4f, -0.25f}), 0) << "the wall hides the figure";

  scene().Module<engine::RenderSettings>().seeThrough = {{0, 1, 3}, 1.2f, 1, 0.8f};
  // With a quarter of the wall left, about 48 of the 64 pixels looked at should be red; the bound
  // of 40 leaves room for where the dither pattern falls.
  engine::gl::Pixels p = Frame();
  // A quarter of the wall's pixels stay at the middle; the figure behind is drawn whole.
  EXPECT_GE(redAround(p, {0, 1.4f, -0.25f}), 40);
  EXPECT_TRUE(white(AtWorld(scene(), p, {0, 0.6f, -0.25f}))) << "below the floor";
  EXPECT_TRUE(white(AtWorld(scene(), p, {1.8f, 1.4f, -0.25f}))) << "beside the hole";

  // A radius of zero switches the hole off, and the wall must close in the very next frame.
  scene().Module<engine::RenderSettings>().seeThrough.radius = 0;
  EXPECT_EQ(redAround(Frame(), {0, 1.4f, -0.25f}), 0) << "off again";
}

// The window draws straight on software GL; a renderer asked for samples draws into a
// multisampled buffer of its own and resolves it into the window: the slanted edges of
// a white card on black then have pixels in between, the straight ones none.
TEST_F(WindowTest, ARendererWithSamplesSmoothsEdgesIntoTheBoundFramebuffer) {
  ASSERT_NO_FATAL_FAILURE(Open(200, 200));
  kit::MainCamera(scene(), {0, 0, -8}, {0, 0, 0}, 60);
  scene().Find("Main Camera")->GetComponent<engine::Camera>()->SetBackgroundColor(Color::black());
  kit::MeshObject(scene(), "card", Card(3), Unlit(Color::white()), {}).transform().SetRotation(
      engine::Quaternion::Euler(0, 0, 30));
  // The scene takes its step here, since the renderers below only draw it. The pixels of this
  // frame are not needed.
  Frame();
  // The card is pure white on pure black, so a grey pixel can only come from blending along an
  // edge.
  auto between = [](Rgb c) { return c.r > 20 && c.r < 235; };
  for (int samples : {0, 4}) {
    SCOPED_TRACE(samples);
    engine::gl::RendererOptions options;
    options.samples = samples;
    engine::gl::SceneRenderer renderer(options);
    ASSERT_TRUE(renderer.IsReady());
    EXPECT_EQ(renderer.Samples(), samples);
    renderer.Draw(scene(), 200, 200);
    // This reads the framebuffer that is bound after the draw, so the samples must already have
    // been resolved into it.
    engine::gl::Pixels p = engine::gl::SceneRenderer::ReadPixels(200, 200);
    EXPECT_TRUE(At(p, 100, 100).Near({255, 255, 255}, 1)) << At(p, 100, 100);
    EXPECT_TRUE(At(p, 5, 5).Near({0, 0, 0}, 1)) << At(p, 5, 5);
    // Without samples each pixel is either card or background, so not one may lie between.
    if (samples == 0) {
      EXPECT_EQ(Count(p, 0, 0, 200, 200, between), 0);
    } else {
      EXPECT_GT(Count(p, 0, 0, 200, 200, between), 100);
    }
  }
}

// Programs are built together; one whose stage does not compile fails alone, with one
// line naming it, and programs sharing a stage all get it.
TEST_F(WindowTest, ABrokenStageFailsOnlyItsProgramWithOneLine) {
  ASSERT_NO_FATAL_FAILURE(Open(64, 64));
  namespace shaders = engine::gl::shaders;
  // The capture has to exist before the batch is finished, or the error line would be missed.
  engine::LogCapture log;
  engine::gl::ProgramBatch batch(shaders::kDesktopHeader);
  engine::gl::Program first, broken, second;
  batch.Add(first, "first", shaders::kLineVertex, shaders::kLineFragment);
  // The broken program stands between two good ones and shares their vertex stage, so the test
  // also shows that its failure neither stops the later one nor spoils the shared stage.
  batch.Add(broken, "broken", shaders::kLineVertex, "void main() { undeclared = 1.0; }");
  batch.Add(second, "second", shaders::kLineVertex, shaders::kLineFragment);
  // One failed program makes the whole result false, so a caller that wants to know which one must
  // ask each program.
  EXPECT_FALSE(batch.Finish());
  EXPECT_TRUE(first.IsReady());
  EXPECT_FALSE(broken.IsReady());
  EXPECT_TRUE(second.IsReady());
  ASSERT_EQ(log.Records().size(), 1u) << testing::PrintToString(log.Lines());
  EXPECT_EQ(log.Count("Shader 'broken' (fragment)", engine::LogLevel::Error), 1);
  // Timings has an entry for the failed program too, and they follow the order of the Add calls.
  ASSERT_EQ(batch.Timings().size(), 3u);
  EXPECT_EQ(batch.Timings()[1].name, "broken");
}

TEST_F(WindowTest, CanvasTextIsDrawnCrisplyInsideItsRectangle) {
  ASSERT_NO_FATAL_FAILURE(Open(400, 300));
  engine::GameObject& canvas = scene().CreateObject("canvas");
  canvas.AddComponent<engine::Canvas>();
  engine::Text& label = kit::Label(scene(), canvas.transform(), "LEVEL 5", 48, Color::white(), {0, 0}, {50, 100},
                                   {300, 100});
  // With the pivot in the lower left corner, the anchored position places that corner. The label
  // then covers columns 50 to 350 and, from the top, rows 300 - 200 = 100 to 300 - 100 = 200.
  engine::RectTransform::Of(label.gameObject()).SetPivot({0, 0});
  engine::RectTransform::Of(label.gameObject()).SetAnchoredPosition({50, 100});
  engine::gl::Pixels p = Frame();
  // The rectangle spans rows 100 to 200 from the top.
  auto lit = [](Rgb c) { return c.r > 30; };
  int inside = Count(p, 50, 100, 350, 200, lit);
  EXPECT_GT(inside, 1000);
  // The whole frame has as many lit pixels as the rectangle alone, so none can lie outside it.
  EXPECT_EQ(Count(p, 0, 0, 400, 300, lit), inside) << "nothing outside the label";
  EXPECT_GT(Count(p, 50, 100, 350, 200, [](Rgb c) { return c.r == 255 && c.g == 255 && c.b == 255; }), 500)
      << "glyph strokes are solid white at their own size";

  int left = 400, right = 0;
  // Each column is counted on its own, and the first and last with a lit pixel give the extent of
  // the drawn text.
  for (int x = 0; x < 400; ++x)
    if (Count(p, x, 0, x + 1, 300, lit) > 0) left = std::min(left, x), right = std::max(right, x);
  engine::FontFamily fonts = engine::FontFamily::LoadDejaVuSans();
  // The expected width comes from laying out the same text in the bold font at the same size,
  // apart from anything the canvas did.
  float width = engine::LayOutText(*fonts.bold, std::string_view("LEVEL 5"), 48, 1, 0).width;
  // Both end columns are lit, hence the + 1. The layout's width includes the small gaps beside the
  // outer letters, which the tolerance allows for.
  EXPECT_NEAR(right + 1 - left, width, 8);
  EXPECT_NEAR((left + right + 1) / 2.0, 200, 4) << "centred";
}

TEST_F(WindowTest, AResizedWindowKeepsTheCanvasAnchored) {
  ASSERT_NO_FATAL_FAILURE(Open(360, 640));
  engine::GameObject& canvas = kit::ScreenCanvas(scene(), "HUD");
  // The anchor (1, 1) is the upper right corner, so the square must stay in that corner whatever
  // the window's size.
  engine::GameObject& corner = kit::Panel(scene(), canvas.transform(), "corner", {1, 1}, {0, 0}, {300, 300});
  corner.AddComponent<engine::Image>().color = Color(1, 0, 1);
  auto magenta = [](Rgb c) { return c.Near({255, 0, 255}, 1); };
  engine::gl::Pixels p = Frame();
  // 1080 x 1920 scaled to 360 x 640: a third, so the square is 100 pixels.
  EXPECT_EQ(Count(p, 0, 0, 360, 640, magenta), 100 * 100);
  EXPECT_EQ(Count(p, 260, 0, 360, 100, magenta), 100 * 100);

  // The new size may not reach the scene at once, so a few frames go by and only the last one is
  // looked at.
  driver->SetWindowSize(720, 480);
  for (int i = 0; i < 3; ++i) p = Frame();
  ASSERT_EQ(p.width, 720);
  ASSERT_EQ(p.height, 480);
  EXPECT_EQ(scene().screen().width, 720);
  // Width and height matched equally: sqrt(720/1080 × 480/1920) = 0.408 → a 122 pixel square.
  int side = static_cast<int>(std::lround(300 * std::sqrt(720.0 / 1080 * 480.0 / 1920)));
  int count = Count(p, 0, 0, 720, 480, magenta);
  // The true side is about 122.5 pixels, so an edge may fall on either side of a pixel. One pixel
  // more on both sides adds 2 × 122 + 1, roughly the tolerance.
  EXPECT_NEAR(count, side * side, 2 * side);
  EXPECT_TRUE(magenta(At(p, 719, 0)));
  // One point just inside the square's lower left corner and, next, one just outside it pin down
  // the size as well as the place.
  EXPECT_TRUE(magenta(At(p, 720 - side + 1, side - 2)));
  EXPECT_FALSE(magenta(At(p, 720 - side - 2, side + 2)));
}

TEST_F(WindowTest, TheSandboxShowsItsCharacterInItsTeamColourAndItsCounter) {
  ASSERT_NO_FATAL_FAILURE(Open(360, 640));
  haulhold::SandboxOptions options;
  // The autopilot plays in place of a finger, so the character runs and picks things up without
  // input from the test.
  options.autopilot = true;
  haulhold::BuildSandbox(scene(), options);
  engine::gl::Pixels p;
  for (int i = 0; i < 120; ++i) p = Frame();  // two seconds: it has run and stacked a few
  auto* runner = scene().FindObjectOfType<haulhold::SandboxRunner>();
  ASSERT_NE(runner, nullptr);
  EXPECT_GT(runner->Picked(), 0);

  // The team's blue, shaded, around the character near the middle of the screen.
  Vector2 at = OnScreen(scene(), runner->transform().Position() + Vector3{0, 1, 0});
  // The camera follows loosely, so the character may be a quarter of the width (90 of 360) or of
  // the height (160 of 640) away from the middle.
  EXPECT_NEAR(at.x, 180, 90);
  EXPECT_NEAR(at.y, 320, 160);
  Color team = haulhold::FractionColor(0);
  // The last condition looks at the palette, not the pixel: should team 0 stop being blue, nothing
  // counts and the test fails instead of searching for the wrong colour.
  auto blue = [&](Rgb c) { return c.b > 120 && c.b > c.r + 60 && c.b > c.g + 30 && team.b > team.r; };
  int x = static_cast<int>(at.x), y = static_cast<int>(at.y);
  EXPECT_GT(Count(p, x - 40, y - 60, x + 40, y + 40, blue), 200) << "around " << at.x << ", " << at.y;

  // The counter "N / 120" in white below the title (rows 20 to 60), at the top left.
  auto white = [](Rgb c) { return c.r > 230 && c.g > 230 && c.b > 230; };
  // The area starts at row 70, clear of the title above, whose white letters would otherwise be
  // counted too.
  EXPECT_GT(Count(p, 60, 70, 220, 100, white), 100);
}

// A level in play: the player's character in its blue, its team's territory tinting the
// grass round its tower and not beyond, a building's price tag on its white panel, and
// the whole island in few draw calls.
TEST_F(WindowTest, ALevelInPlayShowsTheTeamsTerritoryAndPriceTagsInFewDrawCalls) {
  ASSERT_NO_FATAL_FAILURE(Open(360, 640));
  auto game = haulhold::LoadGameData(hh_test::Assets());
  ASSERT_TRUE(game) << game.error.Line();
  std::string error;
  ASSERT_TRUE(haulhold::BuildLevelScene(scene(), *game.data, {"meadow", true}, error)) << error;
  engine::gl::Pixels start, p;
  // These frames are kept apart from the later ones, because the tag is checked before the level
  // has been played for long.
  for (int i = 0; i < 3; ++i) start = Frame();
  // The tower's tag, beside the tower in front of the player who starts before it, asks
  // for its price on a white panel.
  haulhold::Building* tower = nullptr;
  // The tower is found by its id, so the order of the level's buildings does not matter, but a
  // renamed id stops the test at the assertion below.
  for (const auto& b : haulhold::LevelsGenerator::Instance()->CurrentLevel()->Buildings())
    if (b->id == "meadow-tower-blue") tower = b.Get();
  ASSERT_NE(tower, nullptr);
  Vector2 tag = OnScreen(scene(), tower->PriceTag()->transform().Position() + Vector3{0, 0.8f, 0});
  auto white = [](Rgb c) { return c.r > 225 && c.g > 225 && c.b > 225; };
  int tx = static_cast<int>(tag.x), ty = static_cast<int>(tag.y);
  // The area is 40 x 30 = 1200 pixels and a quarter of it must be white, which leaves room for the
  // price and whatever else is drawn on the panel.
  EXPECT_GT(Count(start, tx - 20, ty - 15, tx + 20, ty + 15, white), 300) << "at " << tag.x << ", " << tag.y;

  // A second and a half of play; the last frame is the one examined from here on, and the
  // positions are taken from the scene as it stood then.
  for (int i = 0; i < 90; ++i) p = Frame();
  auto* player = haulhold::PlayerController::Inctance()->Player();
  Vector2 at = OnScreen(scene(), player->transform().Position() + Vector3{0, 1, 0});
  int x = static_cast<int>(at.x), y = static_cast<int>(at.y);
  Color team = haulhold::FractionColor(0);
  auto blue = [&](Rgb c) { return c.b > 120 && c.b > c.r + 60 && c.b > c.g + 30 && team.b > team.r; };
  EXPECT_GT(Count(p, x - 30, y - 40, x + 30, y + 30, blue), 150) << "around " << at.x << ", " << at.y;

  // Grass under the blue disc turns teal; plain grass is far greener than blue.
  auto tinted = [](Rgb c) { return c.b > c.r + 40 && c.b * 10 > c.g * 8; };
  // Patches of 24 x 24 pixels; items lying about cover a little of each.
  auto patch = [&](Vector3 world) {
    // The world point is projected with the camera as it is after the last frame, so it matches
    // the picture in p.
    Vector2 s = OnScreen(scene(), world);
    int px = static_cast<int>(s.x), py = static_cast<int>(s.y);
    return Count(p, px - 12, py - 12, px + 12, py + 12, tinted);
  };
  // The tower stands at (0, -20) with a disc of radius 8 at its first level.
  EXPECT_GT(patch({3, 0, -14}), 24 * 24 / 2) << "inside the disc, 6.7 from the tower";
  // A tenth of the patch, 57 of its 576 pixels, may still look tinted, as an item lying there can
  // be bluish itself.
  EXPECT_LT(patch({3, 0, -9}), 24 * 24 / 10) << "beyond it, 11.4 away";


  // The statistics belong to the last frame drawn, with the level in full play.
  EXPECT_LE(driver->LastFrame().draw.drawCalls, 64);
}

TEST_F(WindowTest, RingsShowTheirSectorAndTerritoriesTheirBands) {
  ASSERT_NO_FATAL_FAILURE(Open(300, 300));
  kit::MainCamera(scene(), {0, 0, -10}, {0, 0, 0}, 60);
  engine::GameObject& ring = scene().CreateObject("ring");
  ring.transform().SetPosition({-2.5f, 0, 0});
  // The scale makes the ring 4 units across, so its radius is 2. The points checked at 1.75 lie at
  // 0.875 of it, inside the band.
  ring.transform().SetLocalScale({4, 4, 4});
  auto& sprite = ring.AddComponent<engine::SpriteRenderer>(kit::RingSprite());
  // The shared material has to be set first: GetMaterial then gives the renderer's own, which the
  // values below change.
  sprite.SetSharedMaterial(std::make_shared<engine::Material>("ring"));
  sprite.GetMaterial().SetColor("_Color", Color::red());
  sprite.GetMaterial().SetFloat("_Arc1", 180);  // half left out
  sprite.GetMaterial().SetFloat("_Angle", 0);   // the half shown starts at the top, clockwise: the right

  auto territory = std::make_shared<engine::Material>("territory");
  territory->SetColor("_ForegroundColor", Color::green());
  territory->SetColor("_BackgroundColor", Color::blue());
  territory->SetFloat("_BackgroundCutoff", 0.4f);  // the territory reaches 0.6 of the radius
  territory->SetFloat("_ForegroundCutoff", 0.5f);  // its border is the outer 0.1
  // The card is 4 units wide, so the radius is 2: the territory ends at 0.6 × 2 = 1.2 and its
  // border begins at 0.5 × 2 = 1. Below, 0.8 is therefore inside, 1.1 on the border and 1.6
  // outside.
  kit::MeshObject(scene(), "territory", Card(4), territory, {2.5f, 0, 0});

  engine::gl::Pixels p = Frame();
  // The ring's band lies between 0.74 and 1 of its radius (2 units).
  EXPECT_TRUE(AtWorld(scene(), p, {-2.5f + 1.75f, 0, 0}).Near({255, 0, 0}, 2));
  EXPECT_TRUE(AtWorld(scene(), p, {-2.5f, 1.75f, 0}).Near({255, 0, 0}, 2)) << "the top is where it starts";
  EXPECT_TRUE(AtWorld(scene(), p, {-2.5f - 1.75f, 0, 0}).Near({0, 0, 0}, 2)) << "the left half is left out";
  EXPECT_TRUE(AtWorld(scene(), p, {-2.5f, 0, 0}).Near({0, 0, 0}, 2)) << "a ring, not a disc";

  EXPECT_TRUE(AtWorld(scene(), p, {2.5f, 0, 0}).Near({0, 255, 0}, 2));
  EXPECT_TRUE(AtWorld(scene(), p, {2.5f + 0.8f, 0, 0}).Near({0, 255, 0}, 2));
  EXPECT_TRUE(AtWorld(scene(), p, {2.5f, 1.1f, 0}).Near({0, 0, 255}, 2)) << "the border band";
  EXPECT_TRUE(AtWorld(scene(), p, {2.5f, -1.6f, 0}).Near({0, 0, 0}, 2)) << "outside the territory";
}

TEST_F(WindowTest, ParticlesAndWorldSpaceCanvasesAreDrawn) {
  ASSERT_NO_FATAL_FAILURE(Open(300, 300));
  kit::MainCamera(scene(), {0, 0, -10}, {0, 0, 0}, 60);
  engine::GameObject& puff = scene().CreateObject("puff");
  puff.transform().SetPosition({-2.5f, 0, 0});
  auto& particles = puff.AddComponent<engine::ParticleSystem>();
  // Nothing may appear by itself; the particles come only from the Emit call below.
  particles.Main().playOnAwake = false;
  particles.Main().startSpeed = 0;
  particles.Main().startSize = 1.5f;
  particles.Main().startLifetime = 100;
  particles.Main().startColor = Color::green();
  // Without a shape and without speed all the particles stay at the object's own position, and
  // their long life keeps them there, so the point to check is known.
  particles.Shape().enabled = false;

  engine::GameObject& tag = scene().CreateObject("tag");
  tag.transform().SetPosition({2.5f, 0, 0});
  // 100 canvas units at 0.02 are 2 world units, so the panel reaches 1 unit from its centre each
  // way and the point checked 0.5 above the centre lies well inside.
  tag.transform().SetLocalScale({0.02f, 0.02f, 0.02f});
  tag.AddComponent<engine::Canvas>().renderMode = engine::Canvas::RenderMode::WorldSpace;
  engine::RectTransform::Of(tag).SetSizeDelta({100, 100});
  kit::Panel(scene(), tag.transform(), "panel", {0.5f, 0.5f}, {0, 0}, {100, 100})
      .AddComponent<engine::Image>()
      .color = Color::yellow();
  Frame();
  particles.Emit(5);
  engine::gl::Pixels p = Frame();
  Rgb puffCentre = AtWorld(scene(), p, {-2.5f, 0, 0});
  EXPECT_GT(puffCentre.g, 200) << puffCentre;
  EXPECT_LT(puffCentre.r, 40) << puffCentre;
  // The engine's yellow is not the pure one: its green is 235 and it has a trace of blue.
  EXPECT_TRUE(AtWorld(scene(), p, {2.5f, 0.5f, 0}).Near({255, 235, 4}, 2)) << AtWorld(scene(), p, {2.5f, 0.5f, 0});
}

TEST_F(WindowTest, ManyItemsCostNoMoreDrawCallsThanAFew) {
  int calls[2] = {}, instances[2] = {};
  // Two scenes that differ only in their number of items, so whatever differs between the results
  // is owed to the items.
  const int counts[2] = {50, 2000};
  for (int i = 0; i < 2; ++i) {
    ASSERT_NO_FATAL_FAILURE(Open(200, 300));
    kit::BuildItems(scene(), counts[i]);
    Frame();
    // The numbers are taken from the second frame, when the scene has been drawn once already.
    Frame();
    calls[i] = driver->LastFrame().draw.drawCalls;
    instances[i] = driver->LastFrame().draw.instances;
    // Open makes the new driver before the old one would be let go by the assignment, so the first
    // window is closed here to keep the two from being open together.
    driver.reset();
  }
  EXPECT_EQ(calls[0], calls[1]);
  EXPECT_LE(calls[1], 64);
  // Taking the difference cancels what the rest of the scene draws: 1950 more items must add
  // exactly 3900 instances.
  EXPECT_EQ(instances[1] - instances[0], 2 * (counts[1] - counts[0])) << "a log and a ring per item";
}

// Instances are kept from frame to frame: items that move, change colour or leave show
// so in the next frame, and the ones left alone keep their look.
TEST_F(WindowTest, ItemsMovedRecolouredOrRemovedShowItInTheNextFrame) {
  ASSERT_NO_FATAL_FAILURE(Open(300, 300));
  kit::MainCamera(scene(), {0, 0, -10}, {0, 0, 0}, 60);
  auto shared = Unlit(Color::white());
  auto card = Card(1);
  std::vector<engine::MeshRenderer*> cards;  // 0..2 in their own red, 3 and 4 sharing white
  // The cards stand at x = -3, -1.5, 0, 1.5 and 3, each one unit wide, so there is bare background
  // between them.
  for (int i = 0; i < 5; ++i) {
    auto& o = kit::MeshObject(scene(), "card", card, shared, {-3 + 1.5f * static_cast<float>(i), 0, 0});
    cards.push_back(o.GetComponent<engine::MeshRenderer>());
    // GetMaterial gives the renderer a material of its own, so the later change of the shared
    // colour must leave these three alone.
    if (i < 3) cards.back()->GetMaterial().SetColor("_Color", Color::red());
  }
  engine::gl::Pixels p = Frame();
  EXPECT_TRUE(AtWorld(scene(), p, {-3, 0, 0}).Near({255, 0, 0}, 2));
  EXPECT_TRUE(AtWorld(scene(), p, {3, 0, 0}).Near({255, 255, 255}, 2));

  // A move, a colour of its own, a removal and a shared colour all change before one single frame,
  // so each must be right beside the others.
  cards[0]->transform().SetPosition({-3, 2.5f, 0});
  cards[1]->GetMaterial().SetColor("_Color", Color::blue());
  cards[2]->SetEnabled(false);  // the last card takes its place in the batch
  shared->SetColor("_Color", Color::green());
  p = Frame();
  EXPECT_TRUE(AtWorld(scene(), p, {-3, 2.5f, 0}).Near({255, 0, 0}, 2)) << "moved";
  EXPECT_TRUE(AtWorld(scene(), p, {-3, 0, 0}).Near({0, 0, 0}, 2)) << "not left behind";
  EXPECT_TRUE(AtWorld(scene(), p, {-1.5f, 0, 0}).Near({0, 0, 255}, 2)) << "its own colour";
  EXPECT_TRUE(AtWorld(scene(), p, {0, 0, 0}).Near({0, 0, 0}, 2)) << "switched off";
  EXPECT_TRUE(AtWorld(scene(), p, {1.5f, 0, 0}).Near({0, 255, 0}, 2)) << "the shared colour";
  EXPECT_TRUE(AtWorld(scene(), p, {3, 0, 0}).Near({0, 255, 0}, 2)) << "the shared colour, in its new slot";

  // Nothing else changes in this frame: the card must return in its own red, and the one moved
  // earlier must still be drawn where it was put.
  cards[2]->SetEnabled(true);
  p = Frame();
  EXPECT_TRUE(AtWorld(scene(), p, {0, 0, 0}).Near({255, 0, 0}, 2)) << "back";
  EXPECT_TRUE(AtWorld(scene(), p, {-3, 2.5f, 0}).Near({255, 0, 0}, 2)) << "resting where it went";
}

TEST_F(WindowTest, F3ShowsTheDebugLinesAndTheDeveloperMenuTakesClicks) {
  ASSERT_NO_FATAL_FAILURE(Open(400, 600, true));
  kit::MainCamera(scene(), {0, 0, -10}, {0, 0, 0}, 60);
  // The line is given a life of 1000, far longer than the test, so it can only be missing because
  // it is hidden.
  scene().Module<engine::DebugLines>().Add({-3, 0, 0}, {3, 0, 0}, Color::yellow(), 1000);
  auto& menu = scene().CreateObject("dev").AddComponent<haulhold::DeveloperMenu>();
  auto yellow = [](Rgb c) { return c.r > 200 && c.g > 200 && c.b < 40; };
  engine::gl::Pixels p = Frame();
  // The line runs through the point the camera looks at, so it shows across the middle, near row
  // 300 of 600.
  EXPECT_EQ(Count(p, 0, 290, 400, 310, yellow), 0) << "hidden until F3";
  // The toggle button at the top right, 100 x 50 at (300, 50).
  EXPECT_GT(Count(p, 300, 50, 400, 100, [](Rgb c) { return c.r + c.g + c.b > 60; }), 2000);

  // SDL copies an event as it is pushed, so one variable can serve for the press and then the
  // release.
  SDL_Event key{};
  key.type = SDL_KEYDOWN;
  key.key.keysym.sym = SDLK_F3;
  SDL_PushEvent(&key);
  key.type = SDL_KEYUP;
  SDL_PushEvent(&key);
  p = Frame();
  EXPECT_GT(Count(p, 0, 290, 400, 310, yellow), 100);

  // (350, 75) is the middle of the toggle button. The pointer, the press and the release are each
  // followed by a frame, so the press finds the pointer in place and is seen before the release.
  SDL_WarpMouseInWindow(driver->Window(), 350, 75);
  Frame();
  SDL_Event click{};
  click.type = SDL_MOUSEBUTTONDOWN;
  click.button.button = SDL_BUTTON_LEFT;
  click.button.x = 350;
  click.button.y = 75;
  SDL_PushEvent(&click);
  Frame();
  click.type = SDL_MOUSEBUTTONUP;
  SDL_PushEvent(&click);
  Frame();
  Frame();
  EXPECT_TRUE(menu.isVisible);
  // The menu opened, yet the game's own input never saw the button go down.
  EXPECT_FALSE(scene().Module<engine::Input>().GetMouseButton(0)) << "the click stayed with the menu";
}

// Notes the quit in a flag that belongs to the test, because the probe is gone by the time the
// flag is read. The flag must outlive the scene, which the test ensures by dropping the driver
// while the flag is still in scope.
struct QuitProbe : engine::Component {
  explicit QuitProbe(bool* heard) : heard(heard) {}
  void OnApplicationQuit() override { *heard = true; }
  bool* heard;
};

TEST_F(WindowTest, ClosingTheWindowEndsTheRunAndTheSceneHearsItsQuit) {
  ASSERT_NO_FATAL_FAILURE(Open());
  bool heard = false;
  scene().CreateObject("probe").AddComponent<QuitProbe>(&heard);
  SDL_Event quit{};
  quit.type = SDL_QUIT;
  SDL_PushEvent(&quit);
  // The limit of 100 frames only keeps the test from running on if the quit is missed. The frame
  // that takes the quit still counts, hence exactly one.
  driver->Run(100);
  EXPECT_TRUE(driver->QuitRequested());
  EXPECT_EQ(driver->FramesRun(), 1);
  // Run ends without telling the scene. The components hear of the quit when the driver is
  // destroyed, so the flag is checked on both sides of the reset.
  EXPECT_FALSE(heard);
  driver.reset();
  EXPECT_TRUE(heard);
}

// Runs the built game as a process of its own and judges it by its exit status, its output and the
// files it leaves. The folder's name holds the process id and the test's name, so tests running
// side by side do not share files, and it is removed with all its contents after each test.
class GameTest : public ::testing::Test {
 protected:
  void SetUp() override {
    folder = std::filesystem::temp_directory_path() /
             ("hh-window-" + std::to_string(getpid()) + "-" + ::testing::UnitTest::GetInstance()->current_test_info()->name());
    std::filesystem::create_directories(folder);
  }
  void TearDown() override { std::filesystem::remove_all(folder); }
  // A file that does not exist yet reads as empty text, which lets a test ask again and again
  // until the game has written something.
  std::string Read(const std::filesystem::path& file) {
    std::ifstream in(file);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
  }
  std::filesystem::path folder;
};

TEST_F(GameTest, AScreenshotHasTheRequestedSize) {
  std::filesystem::path shot = folder / "shot.png";
  // The game's output and errors both go into one file, which is shown if the run fails and
  // searched for the final message.
  std::string command = std::string(HH_GAME) + " --data-dir " + folder.string() +
                        " --scene gallery --size 300x420 --frames 3 --screenshot " + shot.string() + " > " +
                        (folder / "out.txt").string() + " 2>&1";
  ASSERT_EQ(std::system(command.c_str()), 0) << Read(folder / "out.txt");
  int w = 0, h = 0, channels = 0;
  // The last argument asks for three bytes a pixel whatever the file holds; channels receives the
  // file's own number.
  unsigned char* pixels = stbi_load(shot.string().c_str(), &w, &h, &channels, 3);
  ASSERT_NE(pixels, nullptr);
  EXPECT_EQ(w, 300);
  EXPECT_EQ(h, 420);
  std::set<int> colours;
  // Every seventh pixel is enough. Its three bytes are packed into one number, so the set counts
  // the different colours.
  for (int i = 0; i < w * h; i += 7) colours.insert(pixels[3 * i] << 16 | pixels[3 * i + 1] << 8 | pixels[3 * i + 2]);
  stbi_image_free(pixels);
  EXPECT_GT(colours.size(), 100u) << "a picture, not a cleared screen";
  EXPECT_NE(Read(folder / "out.txt").find("Wrote a 300 x 420 screenshot"), std::string::npos);
}

TEST_F(GameTest, SigtermEndsTheRunNormally) {
  std::string out = (folder / "out.txt").string();
  std::string dataDir = folder.string();
  // The argument list holds pointers into these strings, so they must stay alive and unchanged
  // until the process has been started.
  std::vector<std::string> args = {HH_GAME, "--data-dir", dataDir, "--scene", "gallery"};
  std::vector<char*> argv;
  for (auto& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  // These actions run in the child in this order: standard output is first turned to the file,
  // then errors are made to follow it. The other way round, errors would go where the output went
  // before.
  posix_spawn_file_actions_addopen(&actions, 1, out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  posix_spawn_file_actions_adddup2(&actions, 1, 2);
  pid_t pid = 0;
  ASSERT_EQ(posix_spawn(&pid, HH_GAME, &actions, nullptr, argv.data(), environ), 0);
  posix_spawn_file_actions_destroy(&actions);
  // Ready once the window is open: the display layer then turns SIGTERM into a quit,
  // which the loop takes in its next frame.
  int status = 0;
  // Three ends are possible: the window line appears, the game exits first, or the time runs out.
  // The loop notes which, since each needs different handling below.
  bool exited = false, ready = false;
  for (auto limit = std::chrono::steady_clock::now() + std::chrono::seconds(120);
       !ready && !exited && std::chrono::steady_clock::now() < limit;) {
    ready = Read(out).find("Window:") != std::string::npos;
    // WNOHANG makes this a question, not a wait. Once it reports the exit the process has been
    // collected, so it must not be waited for again.
    exited = !ready && waitpid(pid, &status, WNOHANG) == pid;
    if (!ready && !exited) std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  if (!ready && !exited) {
    // A game that neither opened its window nor ended is stopped and collected before the
    // assertion below can leave the test, so none stays running.
    kill(pid, SIGKILL);
    waitpid(pid, &status, 0);
  }
  ASSERT_TRUE(ready) << (exited ? "the game ended before its window opened: " : "no window after two minutes: ")
                     << Read(out);
  kill(pid, SIGTERM);
  ASSERT_EQ(waitpid(pid, &status, 0), pid);
  // A process killed by SIGTERM itself would show as ended by a signal; a normal exit proves that
  // the game took it as a quit.
  ASSERT_TRUE(WIFEXITED(status)) << "ended by a signal: " << Read(out);
  EXPECT_EQ(WEXITSTATUS(status), 0);
  const std::string text = Read(out);
  const size_t ran = text.find("Ran ");
  ASSERT_NE(ran, std::string::npos) << text;
  // The number follows the four characters of "Ran ", and reading stops at the first character
  // that is no digit.
  EXPECT_GE(std::atoi(text.c_str() + ran + 4), 1) << "the frame that took the quit ran: " << text;
}

}  // namespace
}  // namespace window_test
