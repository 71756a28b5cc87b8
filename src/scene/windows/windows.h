#pragma once
// The overlay and its windows, built as scene objects, and the effects they play.
//
//   Overlay overlay = BuildOverlay(scene, art, overlaySettings);
//   BuiltWindows windows = BuildWindows(*overlay.windows, art, windowSettings, &currencyView);
//   Fireworks& fireworks = BuildFireworks(scene, art, fireworksSettings, &camera);
//   particles.fireworks = &fireworks;
//   SoundManager& sound = BuildSoundManager(scene, art);   // after the level controller and the wallet
//
// Each Build* puts its window under `overlay` (the overlay's content) and sets the
// window component's fields; the settings structs carry the defaults the game plays
// with, for the scene to fill from its data. Build before the scene starts (or
// anywhere: each builder holds the creation callbacks until its tree is complete).
// `gold`, when given, gets every gold label the window shows (the currency display
// keeps them in step with the wallet).
//
// The tree of a window: Root (the window, a canvas group, stretched over the overlay)
// > Panel (centred, at most 900 units wide and tall, so it and the title's ribbon across
// its top edge fit a portrait phone and a landscape desktop alike) > its texts and
// buttons (see window_kit.h); labels that belong to the screen (the level number, the
// gold counter) hang from its edges. The pictures are the interface art's
// (interface_sprites.h); the completed window's star row is a StarsView.
// The main menu starts open, the HUD active but unseen (alpha 0), the others closed.
#include <memory>
#include <vector>

#include "engine/math/color.h"
#include "engine/math/vector2.h"
#include "scene/windows/shop_settings.h"
#include "ui/fireworks.h"
#include "ui/shop_controller.h"

namespace engine {
class Camera;
class GameObject;
class Scene;
class Sprite;
}  // namespace engine

namespace haulhold {

class ArtLibrary;
class ChestWindow;
class CompletedWindow;
class CurrencyViewController;
class GameOverWindow;
class HUD;
class MainMenu;
class SettingsWindow;
class ShopWindow;
class ShopUnlocks;
class SoundManager;
class SpinningSlotWindow;
class UI;

struct OverlaySettings {
  bool useDimmer = true;
  // Its alpha is the dimmer's when shown.
  engine::Color dimmerColor{0.04f, 0.03f, 0.12f, 0.6f};
  bool showBannerOnStart = false;
  float bannerOffset = 150;
};

struct WindowSettings {
  // Seconds of every window's open and close animation.
  float animTime = 0.3f;
  // Buttons: the pressed scale and the release pop, tints, the icon's shake in degrees.
  engine::Vector2 buttonScale{0.8f, 1.2f};
  engine::Color pressedColor{1, 0, 0, 1};
  engine::Color inactiveColor{0.5f, 0.5f, 0.5f, 1};
  float shakePower = 10;
  // The look.
  engine::Color panelColor{1, 1, 1, 1};
  engine::Color titleColor{0.16f, 0.17f, 0.32f, 1};
  engine::Color labelColor{1, 1, 1, 1};
  engine::Color primaryColor{0.27f, 0.78f, 0.35f, 1};
  engine::Color secondaryColor{0.25f, 0.55f, 0.98f, 1};
  engine::Color warningColor{0.96f, 0.42f, 0.25f, 1};
  // The chest's gold: [x, y).
  IntRange chestReward{150, 200};
  // What each of the completed window's three stars needs (0-1).
  std::vector<float> starThresholds{0.3f, 0.6f, 0.9f};
  // Pictures the settings window shows for each switch (none: the art's defaults).
  std::shared_ptr<const engine::Sprite> soundsOn, soundsOff, vibroOn, vibroOff;
  // The shop, its slot and its looks.
  ShopSettings shop;
};

struct Overlay {
  UI* ui = nullptr;
  // Where the windows go.
  engine::GameObject* windows = nullptr;
};

// The screen-space canvas (1080 × 1920 reference, width and height weighed equally)
// with the overlay root, its content, the dimmer and the banner strip.
Overlay BuildOverlay(engine::Scene& scene, ArtLibrary& art, const OverlaySettings& settings);

HUD& BuildHud(engine::GameObject& overlay, ArtLibrary& art, const WindowSettings& settings,
              CurrencyViewController* gold = nullptr);
MainMenu& BuildMainMenu(engine::GameObject& overlay, ArtLibrary& art, const WindowSettings& settings,
                        CurrencyViewController* gold = nullptr);
CompletedWindow& BuildCompletedWindow(engine::GameObject& overlay, ArtLibrary& art, const WindowSettings& settings,
                                      CurrencyViewController* gold = nullptr);
GameOverWindow& BuildGameOverWindow(engine::GameObject& overlay, ArtLibrary& art, const WindowSettings& settings);
ChestWindow& BuildChestWindow(engine::GameObject& overlay, ArtLibrary& art, const WindowSettings& settings,
                              CurrencyViewController* gold = nullptr);
// The sound and vibration buttons switch the scene's sound manager and vibration
// controller (found when clicked).
SettingsWindow& BuildSettingsWindow(engine::GameObject& overlay, ArtLibrary& art, const WindowSettings& settings);

struct BuiltWindows {
  HUD* hud = nullptr;
  MainMenu* mainMenu = nullptr;
  CompletedWindow* completed = nullptr;
  GameOverWindow* gameOver = nullptr;
  ChestWindow* chest = nullptr;
  SettingsWindow* settings = nullptr;
  ShopWindow* shop = nullptr;
  SpinningSlotWindow* slot = nullptr;
  // The shop's looks and its unlock flow.
  ShopUnlocks* unlocks = nullptr;
};

// Every window, in the order they draw (the HUD at the back), the shop with its slot
// (shop_window_builder.h), and the main menu's way into the shop.
BuiltWindows BuildWindows(engine::GameObject& overlay, ArtLibrary& art, const WindowSettings& settings,
                          CurrencyViewController* gold = nullptr);

struct FireworksSettings {
  float delay = 0.3f;
  float distanceFromCamera = 8;
  // Bursts; 0 would fire for ever (nothing in the chest's flow stops it).
  int count = 5;
  // The first bursts' places, then random ones in the area below.
  std::vector<Fireworks::Vector2Random> rules{{0.2f, 0.35f, 0.6f, 0.75f}, {0.65f, 0.8f, 0.6f, 0.75f}};
  engine::Vector2 viewportScale{0.6f, 0.3f};
  engine::Vector2 viewportOffset{0.2f, 0.5f};
  float worldRadius = 2;
};

// A burst of bright sparks placed through `camera`'s viewport.
Fireworks& BuildFireworks(engine::Scene& scene, ArtLibrary& art, const FireworksSettings& settings,
                          engine::Camera* camera);

// The sound manager with its shared source and its three effects (level complete,
// coins, fireworks) under its object, so that switching the sound off silences them.
// Its enabled step needs the level controller and the wallet: build it after them.
SoundManager& BuildSoundManager(engine::Scene& scene, ArtLibrary& art);

}  // namespace haulhold
