/*
 * Builds the game's overlay canvas, its windows, the fireworks and the sound manager as scene
 * objects. BuildOverlay comes first, since the window builders hang their trees under the object
 * they are given. A window builder makes a stretched root, fills it with pictures, labels and
 * buttons, then adds the window component and hands it pointers to the parts it drives; parts that
 * belong to another layout are switched off at the end. BuildWindows runs these builders in turn
 * and then joins the shop to the completed window and the main menu. The currency controller may
 * be null; when given, it is passed to the windows that have a gold counter.
 */
#include "scene/windows/windows.h"

#include "art/art_library.h"
#include "audio/settings_window.h"
#include "audio/sound_effect.h"
#include "audio/sound_manager.h"
#include "audio/vibration_controller.h"
#include "engine/animation/animator.h"
#include "engine/audio/audio_source.h"
#include "engine/core/scene.h"
#include "engine/render/camera.h"
#include "engine/render/particle_system.h"
#include "engine/ui/canvas.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/canvas_scaler.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "engine/ui/vertical_layout_group.h"
#include "game/buildings/price_tag_item.h"
#include "scene/windows/chest_look.h"
#include "scene/windows/shop_window_builder.h"
#include "scene/windows/window_kit.h"
#include "ui/chest.h"
#include "ui/currency_view_controller.h"
#include "ui/hud.h"
#include "ui/hyper_casual_button.h"
#include "ui/main_menu.h"
#include "ui/result_windows.h"
#include "ui/shop_window.h"
#include "ui/ui.h"

namespace haulhold {

using engine::Color;
using engine::GameObject;
using engine::TextAnchor;
using engine::Vector2;
using windows::AddButton;
using windows::AddGoldCounter;
using windows::AddLabel;
using windows::AddPanel;
using windows::AddPicture;
using windows::ButtonLook;
using windows::Child;
using windows::kShade;
using windows::Place;

namespace {

// Adds the window component and sets what the windows have in common. Callers do this after
// building the children, so the pointers they assign next already exist. Of the windows built here
// the main menu alone passes false for closeOnStart.
template <class W>
W& AddWindow(GameObject& root, const WindowSettings& settings, bool closeOnStart) {
  W& window = root.AddComponent<W>();
  window.animTime = settings.animTime;
  window.closeOnStart = closeOnStart;
  return window;
}

// One carried-items counter of the HUD: hidden as a whole while it shows 0.
PriceTagItem& AddBackpackCounter(GameObject& column, ArtLibrary& art, CurrencyType type) {
  // Indexed by the enum's value, so Wood, Stone and Brick must stay 0, 1 and 2 in this order; a
  // type beyond them would read past the array.
  static const char* const kNames[] = {"Wood", "Stone", "Brick"};
  // The position is left at zero because the column's vertical layout group stacks the counters.
  GameObject& counter = Child(column, kNames[static_cast<int>(type)], Place::At({0, 1}, {}, {300, 100}));
  AddPicture(counter, "Back", Place::Stretch(), art.GetSprite("pill"), kShade);
  auto& item = counter.AddComponent<PriceTagItem>();
  item.rectTransform = &engine::RectTransform::Of(counter);
  item.image = &AddPicture(counter, "Icon", Place::At({0, 0.5f}, {56, 0}, {78, 78}), art.CurrencySprite(type),
                           Color::white());
  // The amount's parent is the counter itself: a count of 0 hides all of it.
  item.text = &AddLabel(counter, "Amount", {{0, 0}, {1, 1}, {0.5f, 0.5f}, {46, 0}, {-120, 0}}, "0", 58,
                        Color::white(), TextAnchor::MiddleCenter);
  return item;
}

// Gathers a button's look in one call. An empty caption makes AddButton skip the label, leaving a
// button that is its picture alone, and a null icon skips the icon.
ButtonLook Look(std::string caption, int fontSize, const char* sprite, bool shake = false,
                std::shared_ptr<const engine::Sprite> icon = nullptr) {
  ButtonLook look;
  look.caption = std::move(caption);
  look.color = Color::white();  // the button pictures carry their own colours
  look.fontSize = fontSize;
  look.icon = std::move(icon);
  look.shakeIcon = shake;
  look.sprite = sprite;
  return look;
}

// Switches the component's whole object, so hiding a button hides its base, icon and caption
// together.
void SetShown(engine::Component& c, bool shown) { c.gameObject().SetActive(shown); }

// A window's title on a ribbon across the top edge of its panel.
engine::Text& AddRibbonTitle(GameObject& panel, ArtLibrary& art, const std::string& text, Color ribbon, int fontSize = 84,
                             float width = 800) {
  // The band's centre lies 20 below the panel's top edge, so at 160 high it stands 60 above the
  // panel and reaches 100 into it. Content placed from the top therefore starts at 100 or lower. A
  // panel 900 high reaches 510 above the screen's centre with its ribbon, within the 540 of a
  // window 1080 high.
  GameObject& band =
      AddPicture(panel, "Ribbon", {{0.5f, 1}, {0.5f, 1}, {0.5f, 0.5f}, {0, -20}, {width, 160}}, art.GetSprite("ribbon"), ribbon)
          .gameObject();
  // The ribbon's face sits above its folded tails.
  return AddLabel(band, "Title", {{0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 14}, {-200, -40}}, text, fontSize, Color::white());
}

// The round settings or close button, its picture its whole face.
HyperCasualButton& AddRoundButton(GameObject& parent, ArtLibrary& art, const WindowSettings& settings,
                                  const std::string& name, const Place& place, const char* sprite) {
  return AddButton(parent, art, settings, name, place, Look("", 48, sprite));
}

}  // namespace

// Makes the canvas with its two children, the content that holds the windows and the banner beside
// it, and gives both to the UI component. The result's second member is the content object, the
// parent to pass on to the window builders.
Overlay BuildOverlay(engine::Scene& scene, ArtLibrary& art, const OverlaySettings& settings) {
  engine::Scene::BuildScope scope(scene);
  GameObject& canvas = scene.CreateObject("Overlay");
  canvas.AddComponent<engine::Canvas>().sortingOrder = 10;
  canvas.AddComponent<engine::RectTransform>();
  auto& scaler = canvas.AddComponent<engine::CanvasScaler>();
  scaler.referenceResolution = {1080, 1920};
  scaler.matchWidthOrHeight = 0.5f;
  // The top bar's counters and the level's progress sit side by side across 1080 units.
  scaler.keepReferenceWidth = true;

  GameObject& content = Child(canvas, "Content", Place::Stretch());
  // Created before the windows, so it is the first child of Content and they become its later
  // siblings. With no sprite the image is a plain fill of the dimmer's colour.
  engine::Image& dimmer = AddPicture(content, "Dimmer", Place::Stretch(), nullptr, settings.dimmerColor);
  // Taps behind a dimmed window reach nothing.
  dimmer.raycastTarget = true;
  // Anchored along the whole bottom edge: a width of 0 here means the parent's full width, and the
  // height is the banner's offset. It hangs from the canvas, not from Content, so moving or
  // resizing Content leaves it in place.
  GameObject& banner = AddPicture(canvas, "Banner", {{0, 0}, {1, 0}, {0.5f, 0}, {0, 0}, {0, settings.bannerOffset}},
                                  art.GetSprite("panel"), kShade)
                           .gameObject();

  auto& ui = canvas.AddComponent<UI>();
  ui.useDimmer = settings.useDimmer;
  ui.backgroundDimmer = &dimmer;
  ui.showBannerOnStart = settings.showBannerOnStart;
  ui.bannerOffset = settings.bannerOffset;
  ui.content = &engine::RectTransform::Of(content);
  ui.banner = &engine::RectTransform::Of(banner);
  return {&ui, &content};
}

// The HUD shows the carried wood, stone and brick at the left, the gold at the right and the
// level's name in the middle. Its counters start at "0" and the level label empty, to be written
// through the pointers set at the end.
HUD& BuildHud(GameObject& overlay, ArtLibrary& art, const WindowSettings& settings, CurrencyViewController* gold) {
  engine::Scene::BuildScope scope(overlay.scene());
  GameObject& root = windows::AddWindowRoot(overlay, "HUD");
  // Active but unseen until the first level starts: the HUD keeps the scene's state.
  root.GetComponent<engine::CanvasGroup>()->alpha = 0;
  // Starts at the scale UIWindow uses for a closed window, matching the zero alpha above.
  root.transform().SetLocalScale(engine::Vector3::one() * UIWindow::kClosedScale);

  GameObject& column = Child(root, "Carried", {{0, 1}, {0, 1}, {0, 1}, {36, -48}, {300, 340}});
  auto& layout = column.AddComponent<engine::VerticalLayoutGroup>();
  // Three counters 100 high with two gaps of 16 take 332 of the column's 340 units. A fourth would
  // not fit.
  layout.spacing = 16;
  PriceTagItem& wood = AddBackpackCounter(column, art, CurrencyType::Wood);
  PriceTagItem& stone = AddBackpackCounter(column, art, CurrencyType::Stone);
  PriceTagItem& brick = AddBackpackCounter(column, art, CurrencyType::Brick);
  AddGoldCounter(root, art, gold);
  engine::Text& level = AddLabel(root, "Level", {{0.5f, 1}, {0.5f, 1}, {0.5f, 1}, {0, -190}, {700, 100}}, "", 64,
                                 settings.labelColor);

  auto& hud = AddWindow<HUD>(root, settings, true);
  hud.levelText = &level;
  hud.backpackItemWood = &wood;
  hud.backpackItemStone = &stone;
  hud.backpackItemBrick = &brick;
  return hud;
}

MainMenu& BuildMainMenu(GameObject& overlay, ArtLibrary& art, const WindowSettings& settings,
                        CurrencyViewController* gold) {
  engine::Scene::BuildScope scope(overlay.scene());
  GameObject& root = windows::AddWindowRoot(overlay, "MainMenu");
  // "LEVEL 12" on a ribbon, readable over any ground; high enough to clear the shop's
  // button on a phone held sideways (a canvas under 1000 units high).
  GameObject& ribbon = AddPicture(root, "Ribbon", {{0.5f, 1}, {0.5f, 1}, {0.5f, 1}, {0, -180}, {760, 160}},
                                  art.GetSprite("ribbon"), settings.secondaryColor)
                           .gameObject();
  // The pair sets the labels' x positions and widths from their texts, so the 0, 300 and 200 given
  // below hold only until its first LateUpdate. The vertical values stay: 160 less 40 gives labels
  // 120 high, raised by 14 onto the ribbon's face.
  auto& pair = ribbon.AddComponent<windows::CentredPair>();
  pair.first = &AddLabel(ribbon, "Caption", {{0.5f, 0}, {0.5f, 1}, {0, 0.5f}, {0, 14}, {300, -40}}, "LEVEL", 80,
                         settings.labelColor, TextAnchor::MiddleLeft);
  engine::Text& level = AddLabel(ribbon, "Level", {{0.5f, 0}, {0.5f, 1}, {0, 0.5f}, {0, 14}, {200, -40}}, "1", 80,
                                 settings.labelColor, TextAnchor::MiddleLeft);
  pair.second = &level;
  AddGoldCounter(root, art, gold);
  HyperCasualButton& settingsButton = AddRoundButton(root, art, settings, "SettingsButton",
                                                     {{0, 1}, {0, 1}, {0, 1}, {36, -40}, {130, 130}}, "button_settings");
  // The button spans 260 to 440 above the bottom edge. The hand hangs from 300 downwards, so its
  // top 40 units overlap the button's lower part, near its right end.
  HyperCasualButton& play = AddButton(root, art, settings, "TapToPlay", {{0.5f, 0}, {0.5f, 0}, {0.5f, 0}, {0, 260}, {640, 180}},
                                      Look("TAP TO PLAY", 72, "button_primary", true));
  // The hand points at the button from below; touches pass it.
  AddPicture(root, "Hand", {{0.5f, 0}, {0.5f, 0}, {0.5f, 1}, {230, 300}, {200, 200}}, art.GetSprite("hand_tap"),
             Color::white());

  auto& menu = AddWindow<MainMenu>(root, settings, false);
  menu.levelText = &level;
  menu.tapToPlayButton = &play;
  menu.settingsButton = &settingsButton;
  return menu;
}

// Holds several layouts at once: a reward or an item in the middle, and a claim, multiplied claim
// or shop button below. The window gets pointers to them all and shows the ones a layout needs; it
// is built in the claim layout.
CompletedWindow& BuildCompletedWindow(GameObject& overlay, ArtLibrary& art, const WindowSettings& settings,
                                      CurrencyViewController* gold) {
  engine::Scene::BuildScope scope(overlay.scene());
  GameObject& root = windows::AddWindowRoot(overlay, "CompletedWindow");
  AddGoldCounter(root, art, gold);
  GameObject& panel = AddPanel(root, art, settings, {860, 900});
  engine::Text& title = AddRibbonTitle(panel, art, "LEVEL 1", settings.primaryColor);

  // The star row under the title: each star's empty place, its gold star the first child.
  GameObject& row = Child(panel, "Stars", {{0.5f, 1}, {0.5f, 1}, {0.5f, 1}, {0, -105}, {640, 230}});
  auto& stars = row.AddComponent<StarsView>();
  stars.starsThershold = settings.starThresholds;
  for (int i = 0; i < 3; ++i) {
    // The side stars are 205 from the centre, 170 wide and lowered by 50, the middle one 220 wide.
    // That leaves a gap of 10 between neighbours (110 to 120), and all three end 220 below the
    // row's top.
    const bool middle = i == 1;
    const float size = middle ? 220.0f : 170.0f;
    engine::Image& place =
        AddPicture(row, "Star" + std::to_string(i + 1),
                   {{0.5f, 1}, {0.5f, 1}, {0.5f, 1}, {(i - 1) * 205.0f, middle ? 0.0f : -50.0f}, {size, size}},
                   art.GetSprite("star_empty"), Color::white());
    AddPicture(place.gameObject(), "Icon", Place::Stretch(), art.GetSprite("star"), Color::white());
    // Added from left to right, so the index in the list is the star's place in the row.
    stars.stars.emplace_back(&place.gameObject().AddComponent<StarView>());
  }

  // In the 900 high panel this spans 370 to 560 above the bottom, between the star row, which ends
  // at 565, and the main button, whose top is at 335.
  GameObject& reward = Child(panel, "Reward", Place::At({0.5f, 0.5f}, {0, 15}, {640, 190}));
  engine::Image& coin = AddPicture(reward, "Coin", Place::At({0, 0.5f}, {130, 0}, {240, 180}), art.GetSprite("coin_pile"),
                                   Color::white());
  engine::Text& rewardText = AddLabel(reward, "Amount", {{0, 0}, {1, 1}, {0.5f, 0.5f}, {130, 0}, {-260, 0}}, "+0", 120,
                                      settings.titleColor);
  // Shown instead of the reward in the shop layout.
  GameObject& item = AddPicture(panel, "Item", Place::At({0.5f, 0.5f}, {0, 15}, {240, 240}), art.GetSprite("panel"),
                                settings.secondaryColor)
                         .gameObject();

  // Three buttons share this place, so no two of them should be shown together. It spans 165 to
  // 335 above the panel's bottom, and the low button 35 to 155, leaving 10 between them.
  const Place main = {{0.5f, 0}, {0.5f, 0}, {0.5f, 0}, {0, 165}, {600, 170}};
  const Place low = {{0.5f, 0}, {0.5f, 0}, {0.5f, 0}, {0, 35}, {400, 120}};
  HyperCasualButton& claim = AddButton(panel, art, settings, "Claim", main, Look("CLAIM", 72, "button_primary", true));
  HyperCasualButton& multi = AddButton(panel, art, settings, "MultiReward", main,
                                       Look("Claim x2", 64, "button_primary", true, art.GetSprite("coin")));
  HyperCasualButton& shop = AddButton(panel, art, settings, "Shop", main, Look("SHOP", 64, "button_secondary"));
  HyperCasualButton& next = AddButton(panel, art, settings, "Next", low, Look("NEXT", 52, "button_secondary"));

  auto& window = AddWindow<CompletedWindow>(root, settings, true);
  window.claimButton = &claim;
  window.multiRewardButton = &multi;
  // AddButton adds the caption to texts only when there is one; "Claim x2" makes it the first
  // entry, which the window can rewrite for another multiplier.
  window.multiRewardButtonMultiplier = multi.texts.empty() ? nullptr : multi.texts[0].Get();
  window.shopButton = &shop;
  window.nextButton = &next;
  window.rewardGroup = &engine::RectTransform::Of(reward);
  // The ribbon's title doubles as the level label; "LEVEL 1" is what it reads until the window
  // writes it.
  window.levelText = &title;
  window.rewardText = &rewardText;
  window.coin = &coin;
  window.itemGroup = &engine::RectTransform::Of(item);
  // The claim layout, as the level flow will choose.
  item.SetActive(false);
  SetShown(multi, false);
  SetShown(shop, false);
  SetShown(next, false);
  return window;
}

GameOverWindow& BuildGameOverWindow(GameObject& overlay, ArtLibrary& art, const WindowSettings& settings) {
  engine::Scene::BuildScope scope(overlay.scene());
  GameObject& root = windows::AddWindowRoot(overlay, "GameOverWindow");
  GameObject& panel = AddPanel(root, art, settings, {860, 700});
  // The title never changes, so the returned label is not kept. The smaller font suits the longer
  // words.
  AddRibbonTitle(panel, art, "LEVEL FAILED", settings.warningColor, 76);
  AddLabel(panel, "Hint", Place::At({0.5f, 0.5f}, {0, 70}, {780, 120}), "Your building fell", 60, settings.titleColor,
           TextAnchor::MiddleCenter, false);
  // Built and wired like the other button although it is hidden below, so the window's pointer to
  // it is set.
  HyperCasualButton& continueButton = AddButton(panel, art, settings, "Continue",
                                                {{0.5f, 0}, {0.5f, 0}, {0.5f, 0}, {0, 300}, {560, 150}},
                                                Look("CONTINUE", 60, "button_secondary"));
  HyperCasualButton& next = AddButton(panel, art, settings, "Next", {{0.5f, 0}, {0.5f, 0}, {0.5f, 0}, {0, 110}, {600, 170}},
                                      Look("NEXT", 72, "button_primary", true));
  auto& window = AddWindow<GameOverWindow>(root, settings, true);
  window.continueButton = &continueButton;
  window.nextButton = &next;
  // No video to continue with.
  SetShown(continueButton, false);
  return window;
}

// Starts with the chest shut, OPEN and SKIP on show, and the reward and CLAIM hidden. The chest's
// picture, animator and logic sit on one box object, apart from the panel's labels and buttons.
ChestWindow& BuildChestWindow(GameObject& overlay, ArtLibrary& art, const WindowSettings& settings,
                              CurrencyViewController* gold) {
  engine::Scene::BuildScope scope(overlay.scene());
  GameObject& root = windows::AddWindowRoot(overlay, "ChestWindow");
  AddGoldCounter(root, art, gold);
  GameObject& panel = AddPanel(root, art, settings, {860, 900});
  AddRibbonTitle(panel, art, "CHEST", settings.primaryColor);

  // The chest: its animator's states pose its picture, shut or open.
  GameObject& box = Child(panel, "Chest", Place::At({0.5f, 0.5f}, {0, 55}, {360, 360}));
  engine::Image& picture = AddPicture(box, "Picture", Place::Stretch(), art.GetSprite("chest_closed"), Color::white());
  // One animator is given to both ChestLook and Chest, so the picture and the chest work from the
  // same state; with separate ones they could drift apart.
  auto& animator = box.AddComponent<engine::Animator>(ChestLook::Controller());
  auto& look = box.AddComponent<ChestLook>();
  look.animator = &animator;
  look.picture = &picture;
  look.closed = art.GetSprite("chest_closed");
  look.open = art.GetSprite("chest_open");
  auto& chest = box.AddComponent<Chest>();
  chest.animator = &animator;
  chest.reward = settings.chestReward;

  GameObject& reward = Child(panel, "Reward", {{0.5f, 1}, {0.5f, 1}, {0.5f, 1}, {0, -100}, {600, 120}});
  AddPicture(reward, "Coin", Place::At({0, 0.5f}, {90, 0}, {110, 110}), art.GetSprite("coin"), Color::white());
  engine::Text& rewardText = AddLabel(reward, "Amount", {{0, 0}, {1, 1}, {0.5f, 0.5f}, {90, 0}, {-180, 0}}, "+0", 100,
                                      settings.titleColor);

  // OPEN and CLAIM share this place, one taking over from the other, so CLAIM is hidden at the
  // end. SKIP below ends at 140, 10 short of it.
  const Place main = {{0.5f, 0}, {0.5f, 0}, {0.5f, 0}, {0, 150}, {600, 160}};
  HyperCasualButton& open = AddButton(panel, art, settings, "Open", main, Look("OPEN", 72, "button_primary", true));
  HyperCasualButton& claim = AddButton(panel, art, settings, "Claim", main, Look("CLAIM", 72, "button_primary", true));
  HyperCasualButton& next = AddButton(panel, art, settings, "Skip", {{0.5f, 0}, {0.5f, 0}, {0.5f, 0}, {0, 25}, {400, 115}},
                                      Look("SKIP", 52, "button_secondary"));

  auto& window = AddWindow<ChestWindow>(root, settings, true);
  window.claimButton = &claim;
  window.openButton = &open;
  window.nextButton = &next;
  window.chest = &chest;
  window.rewardGroup = &engine::RectTransform::Of(reward);
  window.chestRewardText = &rewardText;
  reward.SetActive(false);
  SetShown(claim, false);
  return window;
}

SettingsWindow& BuildSettingsWindow(GameObject& overlay, ArtLibrary& art, const WindowSettings& settings) {
  engine::Scene::BuildScope scope(overlay.scene());
  GameObject& root = windows::AddWindowRoot(overlay, "SettingsWindow");
  GameObject& panel = AddPanel(root, art, settings, {880, 640});
  // Narrower than the usual 800 because of the close button, which begins at 785 of the panel's
  // 880 units. At 700 the ribbon ends at 790 and overlaps it by 5; at 800 it would do so by 55.
  AddRibbonTitle(panel, art, "SETTINGS", settings.secondaryColor, 84, 700);

  // The settings may leave a switch's picture null; the art library's own then stands in.
  auto pick = [&](const std::shared_ptr<const engine::Sprite>& s, const char* fallback) {
    return s ? s : art.GetSprite(fallback);
  };
  // A row: the switch's icon on a round backing, its name, and the switch itself (the
  // button's picture: the window shows the switch's state on it).
  auto row = [&](const char* name, const char* caption, float y, const char* icon, std::shared_ptr<const engine::Sprite> on)
      -> HyperCasualButton& {
    // y counts down from the panel's top to the row's middle, since the parts of a row are
    // anchored at the top with their pivot at half height. The icon, label and switch thus line up
    // whatever their heights.
    engine::Image& backing = AddPicture(panel, std::string(name) + "Icon", {{0, 1}, {0, 1}, {0, 0.5f}, {60, y}, {130, 130}},
                                        art.GetSprite("button_round"), settings.secondaryColor);
    AddPicture(backing.gameObject(), "Glyph", Place::Stretch(18), art.GetSprite(icon), Color::white());
    AddLabel(panel, std::string(name) + "Label", {{0, 1}, {0, 1}, {0, 0.5f}, {215, y}, {380, 110}}, caption, 56,
             settings.titleColor, TextAnchor::MiddleLeft);
    ButtonLook look = Look("", 48, "toggle_on");
    HyperCasualButton& button =
        AddButton(panel, art, settings, name, {{1, 1}, {1, 1}, {1, 0.5f}, {-60, y}, {206, 120}}, look);
    // Replaces the picture AddButton took from the art. The button has no icon, so its first image
    // is the base and the whole switch changes.
    button.SetFirstSprite(std::move(on));
    return button;
  };
  // The backings are 130 high, so these rows cover 185 to 315 and 375 to 505 below the top of the
  // 640 high panel.
  HyperCasualButton& sounds = row("Sounds", "SOUND", -250, "icon_sound_on", pick(settings.soundsOn, "toggle_on"));
  HyperCasualButton& vibro = row("Vibro", "VIBRATION", -440, "icon_vibration_on", pick(settings.vibroOn, "toggle_on"));
  HyperCasualButton& close =
      AddRoundButton(panel, art, settings, "Close", {{1, 1}, {1, 1}, {0.5f, 0.5f}, {-30, -30}, {130, 130}}, "button_close");
  // The switches are the sound manager's and the vibration controller's.
  sounds.OnClickUp().AddPersistentListener([] {
    // Looked up when tapped, so the settings window can be built before the sound manager; with
    // none in the scene the tap changes nothing here.
    if (SoundManager* sound = SoundManager::Instance()) sound->ToggleSounds();
  });
  vibro.OnClickUp().AddPersistentListener([] {
    if (VibrationController* vibration = VibrationController::Instance()) vibration->ToggleVibro();
  });

  // The on and off pictures go through the same pick as the buttons did, so the first picture
  // shown and the window's own are the same sprite.
  auto& window = AddWindow<SettingsWindow>(root, settings, true);
  window.closeButton = &close;
  window.soundsButton = &sounds;
  window.vibroButton = &vibro;
  window.soundsOn = pick(settings.soundsOn, "toggle_on");
  window.soundsOff = pick(settings.soundsOff, "toggle_off");
  window.vibroOn = pick(settings.vibroOn, "toggle_on");
  window.vibroOff = pick(settings.vibroOff, "toggle_off");
  return window;
}

// Builds the windows as siblings under one parent, in the order of the calls. The shop's links
// come last because they need the completed window and the main menu to exist already.
BuiltWindows BuildWindows(GameObject& overlay, ArtLibrary& art, const WindowSettings& settings,
                          CurrencyViewController* gold) {
  engine::Scene::BuildScope scope(overlay.scene());
  BuiltWindows built;
  built.hud = &BuildHud(overlay, art, settings, gold);
  built.mainMenu = &BuildMainMenu(overlay, art, settings, gold);
  built.completed = &BuildCompletedWindow(overlay, art, settings, gold);
  built.gameOver = &BuildGameOverWindow(overlay, art, settings);
  built.chest = &BuildChestWindow(overlay, art, settings, gold);
  BuiltShop shop = BuildShop(overlay, art, settings, gold);
  built.shop = shop.window;
  built.slot = shop.slot;
  built.unlocks = shop.unlocks;
  built.settings = &BuildSettingsWindow(overlay, art, settings);
  // BuildCompletedWindow does not set this, so a completed window built on its own keeps the value
  // its class gives it.
  built.completed->shopLayoutEachNthLevel = settings.shop.shopEachNthLevel;
  DressShopLayout(*built.completed, art);
  AddShopEntry(*built.mainMenu, art, settings);
  return built;
}

// Sets up one particle system as a single burst and a Fireworks component that holds the timing,
// count and placing. The system neither loops nor plays on awake, so nothing is seen until it is
// told to play.
Fireworks& BuildFireworks(engine::Scene& scene, ArtLibrary& art, const FireworksSettings& settings,
                          engine::Camera* camera) {
  engine::Scene::BuildScope scope(scene);
  GameObject& object = scene.CreateObject("Fireworks");
  auto& ps = object.AddComponent<engine::ParticleSystem>();
  engine::MainModule& main = ps.Main();
  main.duration = 1;
  main.loop = false;
  main.playOnAwake = false;
  main.startLifetime = {0.6f, 1.1f};
  main.startSpeed = {3.5f, 6.5f};
  main.startSize = {0.18f, 0.35f};
  // Each particle takes a colour between the two, from red to yellow; lifetime, speed and size are
  // ranges in the same way, so no two bursts look quite alike.
  main.startColor = {Color(1, 0.35f, 0.4f, 1), Color(1, 0.95f, 0.3f, 1)};
  main.gravityModifier = 0.35f;
  // A burst gives at most 70 particles, so five full ones (350) fit at once. Of a sixth, while the
  // others still live, only 50 would appear.
  main.maxParticles = 400;
  // No steady stream: the particles come from the burst at time 0 alone, 50 to 70 of them.
  ps.Emission().rateOverTime = 0;
  ps.Emission().bursts = {engine::Burst{0, 50, 70, 1, 0.01f}};
  ps.Shape().shape = engine::ParticleShape::Sphere;
  ps.Shape().radius = 0.2f;
  // Fades the particles from opaque to clear over their life, so they do not vanish at a stroke.
  // White leaves their start colour as it is.
  ps.ColorOverLifetime() = {true, Color::white(), Color(1, 1, 1, 0)};
  ps.SetSharedMaterial(art.GetMaterial("fireworks"));

  auto& fireworks = object.AddComponent<Fireworks>();
  fireworks.delay = settings.delay;
  fireworks.camera = camera;
  fireworks.distanceFromCamera = settings.distanceFromCamera;
  fireworks.count = settings.count;
  fireworks.optinalRules = settings.rules;
  fireworks.viewportScale = settings.viewportScale;
  fireworks.viewportOffset = settings.viewportOffset;
  fireworks.worldRadius = settings.worldRadius;
  return fireworks;
}

// Puts the manager and one audio source for effects on a single object, with a child object for
// each effect.
SoundManager& BuildSoundManager(engine::Scene& scene, ArtLibrary& art) {
  engine::Scene::BuildScope scope(scene);
  GameObject& object = scene.CreateObject("SoundManager");
  auto& source = object.AddComponent<engine::AudioSource>();
  // Makes a child holding a SoundEffect with one clip in its list; more clips could be added
  // there. The scene keeps the object, so the returned pointer outlives this function.
  auto effect = [&](const char* name, const char* clip) {
    auto& e = scene.CreateObject(name, &object.transform()).AddComponent<SoundEffect>();
    e.sounds = {art.GetClip(clip)};
    return &e;
  };
  auto& manager = object.AddComponent<SoundManager>();
  manager.sfxAudioSource = &source;
  manager.levelComplete = effect("LevelComplete", "level_complete");
  manager.coins = effect("Coins", "coins");
  manager.fireworks = effect("Fireworks", "fireworks");
  return manager;
}

}  // namespace haulhold
