/*
 * Builds the shop: a window that lists the looks, a slot window whose reel reveals the look won,
 * and the ShopUnlocks object with the prices and looks. BuildShop makes both windows first, then
 * the looks, and joins them by events: when an unlock starts, the reel's middle picture takes the
 * image of the look, and once it is unlocked the label takes its name. The handlers hold
 * engine::Ref handles and test them before use, since their objects may be gone when an event
 * comes. AddShopEntry reaches the window through ShopWindow::Instance, not through a stored
 * pointer.
 */
#include "scene/windows/shop_window_builder.h"

#include <string>

#include "art/art_library.h"
#include "art/looks.h"
#include "engine/core/game_object.h"
#include "engine/core/prefab.h"
#include "engine/core/scene.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_mask_2d.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/scroll_rect.h"
#include "engine/ui/text.h"
#include "engine/ui/vertical_layout_group.h"
#include "scene/windows/window_kit.h"
#include "ui/currency_view_controller.h"
#include "ui/grid_layout.h"
#include "ui/hyper_casual_button.h"
#include "ui/main_menu.h"
#include "ui/progress_bar.h"
#include "ui/result_windows.h"
#include "ui/shop_item.h"
#include "ui/shop_unlocks.h"
#include "ui/shop_window.h"
#include "ui/spinning_slot_window.h"
#include "ui/ui_window.h"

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

constexpr Color kCellBack{0.22f, 0.2f, 0.45f, 1};
constexpr float kCell = 190;

ButtonLook Look(std::string caption, Color color, int fontSize, const char* sprite,
                std::shared_ptr<const engine::Sprite> icon = nullptr, bool shake = false) {
  ButtonLook look;
  look.caption = std::move(caption);
  look.color = color;
  look.fontSize = fontSize;
  look.icon = std::move(icon);
  look.shakeIcon = shake;
  look.sprite = sprite;
  return look;
}

// W has to be a component with animTime and closeOnStart. Both builders call this after the
// window's contents are made, then fill in the pointers to them.
template <class W>
W& AddWindow(GameObject& root, const WindowSettings& settings) {
  W& window = root.AddComponent<W>();
  window.animTime = settings.animTime;
  window.closeOnStart = true;
  return window;
}

// The ribbon's centre is 40 below the panel's top edge and it is 160 high, so it stands 40 above
// the panel and covers its upper 120 units. Contents have to start below that.
void AddTitle(GameObject& panel, ArtLibrary& art, const WindowSettings& settings, const std::string& text) {
  GameObject& ribbon = AddPicture(panel, "Title", {{0.5f, 1}, {0.5f, 1}, {0.5f, 0.5f}, {0, -40}, {700, 160}},
                                  art.GetSprite("ribbon"), settings.secondaryColor)
                           .gameObject();
  // The ribbon's face sits above its folded tails.
  AddLabel(ribbon, "Caption", {{0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 14}, {-200, -40}}, text, 76, Color::white());
}

// A scroll view: Viewport (the mask and the drag surface) > Content, hanging from the top.
engine::ScrollRect& AddScrollView(GameObject& parent, const std::string& name, const Place& place, bool catchDrags) {
  // The content is as wide as the viewport but starts with no height, and its pivot is at the top
  // so that it grows downwards. Whoever fills it has to see to its height. The view scrolls
  // vertically only.
  GameObject& view = Child(parent, name, place);
  GameObject& viewport = Child(view, "Viewport", Place::Stretch());
  viewport.AddComponent<engine::RectMask2D>();
  // Clear, but it takes the drags that start between the items.
  engine::Image& surface = viewport.AddComponent<engine::Image>();
  surface.color = Color(1, 1, 1, 0);
  // True for the shop's list, which the player drags; false for the reel, so that the clear
  // surface takes no touches there.
  surface.raycastTarget = catchDrags;
  GameObject& content = Child(viewport, "Content", {{0, 1}, {1, 1}, {0.5f, 1}, {0, 0}, {0, 0}});
  auto& scroll = view.AddComponent<engine::ScrollRect>();
  scroll.content = &engine::RectTransform::Of(content);
  scroll.viewport = &engine::RectTransform::Of(viewport);
  scroll.horizontal = false;
  return scroll;
}

// A cell of the shop's list: its frame takes the touches; a tap wears the look.
engine::PrefabRef CellPrefab(ArtLibrary& art, const ShopSettings& shop) {
  // The sprites and the settings are captured by value, so cells can be made long after this
  // function has returned.
  auto frame = art.GetSprite("shop_cell");
  auto question = art.GetSprite("question");
  auto check = art.GetSprite("check");
  return engine::MakePrefab("ShopCell", [frame, question, check, shop](GameObject& root) {
    engine::RectTransform::Of(root).SetSizeDelta({kCell, kCell});
    engine::Image& base = AddPicture(root, "Base", Place::Stretch(), frame, shop.availableColor);
    base.raycastTarget = true;
    // A cell starts as a question mark in the tint of a look not yet revealed. ShopItem gets the
    // picture, the frame and both colours, which is all it needs to change that.
    engine::Image& picture = AddPicture(root, "Picture", Place::At({0.5f, 0.5f}, {0, 4}, {150, 150}), question,
                                        shop.availableColor);
    engine::Image& mark = AddPicture(root, "Check", Place::At({1, 1}, {-18, -18}, {64, 64}), check, Color::white());
    // Hidden as built; the button holds it as its indicator.
    mark.gameObject().SetActive(false);
    auto& item = root.AddComponent<ShopItem>();
    item.image = &picture;
    item.stroke = &base;
    item.questionSprite = question;
    item.availableColor = shop.availableColor;
    item.boughtColor = shop.boughtColor;
    // It scales as it is pressed; its colours are the cell's, not the button's.
    auto& button = root.AddComponent<HyperCasualButton>();
    button.baseRect = &engine::RectTransform::Of(root);
    button.indicator = &mark.rectTransform();
  });
}

// Makes one Buyable child for each look. The sprite names come from the key: a key of "hat" would
// ask for look_hat and look_hat_silhouette, so a new look needs both pictures in the art library.
ShopUnlocks& BuildLooks(engine::Scene& scene, ArtLibrary& art, const ShopSettings& shop) {
  GameObject& root = scene.CreateObject("Looks");
  auto& unlocks = root.AddComponent<ShopUnlocks>();
  unlocks.firstPrice = shop.firstPrice;
  unlocks.priceStep = shop.priceStep;
  for (const LookInfo& look : CosmeticLooks()) {
    auto& buyable = scene.CreateObject(look.name, &root.transform()).AddComponent<Buyable>();
    buyable.id = look.id;
    buyable.image = art.GetSprite("look_" + look.key);
    buyable.silhouette = art.GetSprite("look_" + look.key + "_silhouette");
    // Both lists grow in the same step, so an index means the same look in each. Adding to one
    // alone would shift the names.
    unlocks.buyables.emplace_back(&buyable);
    unlocks.names.push_back(look.name);
  }
  return unlocks;
}

// The children are placed by hand in a 940 by 940 panel, so a change to its size or to one part's
// height has to be checked against the neighbours. ShopUnlocks does not exist yet at this point,
// and nothing here refers to it.
ShopWindow& BuildShopWindow(GameObject& overlay, ArtLibrary& art, const WindowSettings& settings,
                            CurrencyViewController* gold) {
  const ShopSettings& shop = settings.shop;
  GameObject& root = windows::AddWindowRoot(overlay, "ShopWindow");
  AddGoldCounter(root, art, gold);
  GameObject& panel = AddPanel(root, art, settings, {940, 940});
  AddTitle(panel, art, settings, "SHOP");
  HyperCasualButton& close = AddButton(panel, art, settings, "Close", Place::At({1, 1}, {-30, -30}, {120, 120}),
                                       Look("", Color::white(), 40, "button_close"));

  // The share of the looks owned.
  GameObject& progress = Child(panel, "Progress", {{0.5f, 1}, {0.5f, 1}, {0.5f, 0.5f}, {0, -160}, {620, 72}});
  AddPicture(progress, "Back", Place::Stretch(), art.GetSprite("bar_back"), Color::white());
  GameObject& area = Child(progress, "Area", Place::Stretch(8));
  // Starts with no width at the left edge, so the bar is empty until it is given a value.
  engine::Image& fill = AddPicture(area, "Fill", {{0, 0}, {0, 1}, {0, 0.5f}, {0, 0}, {0, 0}}, art.GetSprite("bar_fill"),
                                   Color(1, 0.78f, 0.2f, 1));
  engine::Text& count = AddLabel(progress, "Count", Place::Stretch(), "0 / 0", 44, settings.titleColor);
  auto& bar = progress.AddComponent<ProgressBar>();
  bar.fill = &fill;
  bar.text = &count;
  bar.type = ProgressBar::Type::Sliced;
  bar.direction = ProgressBar::Direction::LeftToRight;

  // The margins leave 860 by 500 units, centred: the list begins 220 below the panel's top, just
  // under the progress bar, which ends at 196.
  engine::ScrollRect& list = AddScrollView(panel, "List", {{0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {-80, -440}}, true);
  auto& grid = list.content->gameObject().AddComponent<GridLayout>();
  // Four cells of 190 take 760 of the list's 860 units and leave 100 for gaps. Five would need
  // 950, so more columns call for a smaller kCell.
  grid.columns = shop.columns;
  grid.cellSize = {kCell, kCell};

  // UNLOCK on the left of the face, the coin and the price on its right: the price is
  // the flow's to colour, so the button does not tint it.
  HyperCasualButton& unlock = AddButton(panel, art, settings, "Unlock", {{0.5f, 0}, {0.5f, 0}, {0.5f, 0}, {0, 60}, {620, 170}},
                                        Look("", settings.primaryColor, 64, "button_primary"));
  // The button is made with an empty caption, and its own caption, coin and price are hung on this
  // face instead, so they move with it.
  GameObject& face = unlock.iconRect->gameObject();
  engine::Text& caption = AddLabel(face, "Caption", {{0, 0}, {0.6f, 1}, {0.5f, 0.5f}, {0, 10}, {-40, 0}}, "UNLOCK", 60,
                                   Color::white(), TextAnchor::MiddleRight);
  // Only the caption joins the button's texts; the price is left out on purpose, as said above.
  unlock.texts.emplace_back(&caption);
  AddPicture(face, "Coin", Place::At({0.6f, 0.5f}, {34, 10}, {76, 76}), art.GetSprite("coin"), Color::white());
  engine::Text& price = AddLabel(face, "Price", {{0.6f, 0}, {1, 1}, {0.5f, 0.5f}, {50, 10}, {-100, 0}}, "0", 60,
                                 Color::white(), TextAnchor::MiddleLeft);
  // Has to come after the caption is added to texts, so that the caption is among them when the
  // colours are set up.
  unlock.InitializeColors();

  // The get-gold offer needs a rewarded advertisement, which never comes: its figure is
  // kept, unseen.
  GameObject& getGold = Child(panel, "GetGold", Place::At({0.5f, 0}, {0, 250}, {300, 80}));
  engine::Text& getGoldPrice = AddLabel(getGold, "Amount", Place::Stretch(), "0", 40, settings.titleColor);
  getGold.SetActive(false);

  auto& window = AddWindow<ShopWindow>(root, settings);
  window.content = list.content.Get();
  window.scrollRect = &list;
  window.closeButton = &close;
  window.unlockButton = &unlock;
  window.shopItemPrefab = CellPrefab(art, shop);
  window.unlockButtonPriceText = &price;
  window.getGoldButtonPriceText = &getGoldPrice;
  window.progressBar = &bar;
  return window;
}

// `nameLabel` gets the label that names the look won, `landing` the reel's picture it stops on.
SpinningSlotWindow& BuildSlotWindow(GameObject& overlay, ArtLibrary& art, const WindowSettings& settings,
                                    engine::Text*& nameLabel, engine::Image*& landing) {
  const ShopSettings& shop = settings.shop;
  GameObject& root = windows::AddWindowRoot(overlay, "SpinningSlotWindow");
  GameObject& panel = AddPanel(root, art, settings, {900, 940});
  AddTitle(panel, art, settings, "NEW LOOK");

  const Vector2 reelSize{420, 420};
  // Alpha 0: present but unseen until something raises it. The blur below starts the same way.
  engine::Image& glow = AddPicture(panel, "Glow", Place::At({0.5f, 0.5f}, {0, 60}, {760, 760}), art.GetSprite("slot_glow"),
                                   Color(1, 1, 1, 0));
  AddPicture(panel, "Frame", Place::At({0.5f, 0.5f}, {0, 60}, reelSize + Vector2{36, 36}), art.GetSprite("shop_cell"),
             shop.boughtColor);
  engine::ScrollRect& reel = AddScrollView(panel, "Reel", Place::At({0.5f, 0.5f}, {0, 60}, reelSize), false);
  // Without inertia and without limits at the ends, the reel neither coasts on nor is pulled back
  // from a position it is given.
  reel.inertia = false;
  reel.movementType = engine::ScrollRect::MovementType::Unrestricted;
  GameObject& strip = reel.content->gameObject();
  landing = nullptr;
  auto& column = strip.AddComponent<engine::VerticalLayoutGroup>();
  column.spacing = 60;
  column.childAlignment = TextAnchor::UpperCenter;
  const Vector2 picture{300, 300};
  int pictures = 0;
  // Every look twice, so one pass runs past many, with the landing place in the very
  // middle: the reel stops there (at 0.5), and the flow puts the look won on it.
  const auto& looks = CosmeticLooks();
  // An odd count gives a true middle. With 3 looks there are 7 pictures, and index 3 is the
  // landing place, with three pictures on either side. At least one look is required, as the loop
  // takes a remainder by their number.
  const int count = 2 * static_cast<int>(looks.size()) + 1;
  for (int i = 0; i < count; ++i) {
    const LookInfo& look = looks[static_cast<size_t>(i % static_cast<int>(looks.size()))];
    engine::Image& shown = AddPicture(strip, i == count / 2 ? "Landing" : look.name, Place::At({0.5f, 1}, {}, picture),
                                      art.GetSprite("look_" + look.key), Color::white());
    // The landing picture first shows look 0, because its index is exactly the number of looks.
    // BuildShop's handler replaces the sprite for each unlock.
    if (i == count / 2) landing = &shown;
    ++pictures;
  }
  // The last picture has no gap after it, hence the subtraction: 7 * (300 + 60) - 60 = 2460 for 3
  // looks. The middle, 1230, is then the centre of the landing picture, which spans 1080 to 1380.
  // A wrong height would make the reel stop off the picture.
  reel.content->SetSizeWithCurrentAnchors(engine::RectTransform::Axis::Vertical,
                                          static_cast<float>(pictures) * (picture.y + column.spacing) - column.spacing);
  engine::Image& blur = AddPicture(panel, "Blur", Place::At({0.5f, 0.5f}, {0, 60}, reelSize), art.GetSprite("slot_blur"),
                                   Color(1, 1, 1, 0));
  GameObject& prize = Child(panel, "Prize", Place::At({0.5f, 0.5f}, {0, 60}, reelSize));
  engine::Image& base = AddPicture(prize, "Base", Place::Stretch(), art.GetSprite("shop_cell"),
                                   Color(kCellBack.r, kCellBack.g, kCellBack.b, shop.itemBaseAlpha));
  // The negative inset makes the stroke 6 larger on each side, 432 against the prize's 420. With
  // the centre left unfilled only the border is drawn, and the prize stays visible.
  engine::Image& stroke = AddPicture(prize, "Stroke", Place::Stretch(-6), art.GetSprite("shop_cell"), Color(1, 1, 1, 0.5f));
  stroke.fillCenter = false;
  engine::Image& image = AddPicture(prize, "Picture", Place::At({0.5f, 0.5f}, {}, {260, 260}), art.GetSprite("question"),
                                    Color::white());
  engine::Text& name = AddLabel(panel, "Name", Place::At({0.5f, 0.5f}, {0, -200}, {800, 76}), "", 64, settings.titleColor);
  HyperCasualButton& claim = AddButton(panel, art, settings, "Claim", {{0.5f, 0}, {0.5f, 0}, {0.5f, 0}, {0, 40}, {560, 170}},
                                       Look("CLAIM", settings.primaryColor, 72, "button_primary", nullptr, true));

  auto& window = AddWindow<SpinningSlotWindow>(root, settings);
  window.claimButton = &claim;
  window.scrollRect = &reel;
  window.loopTime = shop.loopTime;
  window.spinTime = shop.spinTime;
  window.blur = &blur;
  window.itemBase = &base;
  window.itemStroke = &stroke;
  window.itemImage = &image;
  window.itemHighlight = &glow;
  // Hidden as built, so it cannot be pressed before a prize is shown. The window keeps the pointer
  // and has to activate it.
  claim.gameObject().SetActive(false);
  nameLabel = &name;

  // The look's name under the prize once it is shown; blank while a new spin runs.
  engine::Ref<engine::Text> label = &name;
  // The event is shared by all windows, so the handler compares the opened one with the slot and
  // ignores the rest. Without that, opening any other window would blank the name.
  UIWindow::OnOpen().Add(&name, [label, slot = engine::Ref<SpinningSlotWindow>(&window)](engine::Component* opened) {
    if (label && opened == slot.Get()) label->text.clear();
  });
  return window;
}

}  // namespace

// The slot window must come before the handlers, because it supplies the label and the landing
// picture they change. The unlocks must exist too, as the handlers are added to their events.
BuiltShop BuildShop(GameObject& overlay, ArtLibrary& art, const WindowSettings& settings, CurrencyViewController* gold) {
  engine::Scene::BuildScope scope(overlay.scene());
  BuiltShop built;
  built.window = &BuildShopWindow(overlay, art, settings, gold);
  engine::Text* nameLabel = nullptr;
  engine::Image* landingPicture = nullptr;
  built.slot = &BuildSlotWindow(overlay, art, settings, nameLabel, landingPicture);
  built.unlocks = &BuildLooks(overlay.scene(), art, settings.shop);
  // The handlers outlive this function, so they capture these handles by value and not the local
  // pointers.
  engine::Ref<engine::Text> name = nameLabel;
  engine::Ref<engine::Image> landing = landingPicture;
  engine::Ref<ShopUnlocks> unlocks = built.unlocks;
  built.unlocks->OnUnlocked.Add(name.Get(), [name, unlocks](int id) {
    if (name && unlocks) name->text = unlocks->LookName(id);
  });
  // The reel lands on the look won.
  built.unlocks->OnUnlockStarted.Add(landing.Get(), [landing, unlocks](int id) {
    // An id that belongs to no look leaves the picture as it was.
    if (landing && unlocks && unlocks->Find(id)) landing->sprite = unlocks->Find(id)->Image();
  });
  return built;
}

void AddShopEntry(MainMenu& menu, ArtLibrary& art, const WindowSettings& settings) {
  engine::Scene::BuildScope scope(menu.scene());
  HyperCasualButton& button =
      AddButton(menu.gameObject(), art, settings, "ShopButton", {{0.5f, 0}, {0.5f, 0}, {0.5f, 0}, {0, 470}, {460, 150}},
                Look("SHOP", settings.secondaryColor, 60, "button_secondary", art.GetSprite("look_top_hat")));
  engine::Ref<MainMenu> owner = &menu;
  button.OnClickUp().AddPersistentListener([owner] {
    // Looked up at the click, so the button may be built before the shop. With no shop, or with
    // the menu gone or closed, the click does nothing.
    ShopWindow* shop = ShopWindow::Instance();
    if (!owner || !owner->IsOpen() || !shop) return;
    // Set on every click before the window opens, so a value left by another opening does not
    // carry over.
    shop->ResetOnClose = false;
    shop->OpenAnimated();
  });
}

// Does nothing for a window without an item group. Each call adds one more picture, so call it
// once per window.
void DressShopLayout(CompletedWindow& window, ArtLibrary& art) {
  if (!window.itemGroup) return;
  engine::Scene::BuildScope scope(window.scene());
  GameObject& group = window.itemGroup->gameObject();
  AddPicture(group, "Question", Place::Stretch(30), art.GetSprite("question"), Color::white());
}

}  // namespace haulhold
