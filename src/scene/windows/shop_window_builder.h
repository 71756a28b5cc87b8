#pragma once
// The shop, its spinning slot and its collection of looks, built as scene objects.
//
//   BuiltShop shop = BuildShop(*overlay.windows, art, windowSettings, &currencyView);
//
// (BuildWindows does this, with the main menu's way in and the completed window's shop
// layout.) The trees:
//
//   ShopWindow      Root (ShopWindow, canvas group) > Gold (the counter, top right) >
//                   Panel > Title, Close, Progress (bar and "owned / all"), List (the
//                   scroll view: Viewport > Content, a grid of cells), Unlock (the button,
//                   its caption, coin and price), GetGold (hidden: no advertisements)
//   a cell          Cell (ShopItem, HyperCasualButton) > Base (the frame), Picture, Check
//   SpinningSlot    Root > Panel > Title, Glow, Reel (the scroll view: Viewport > Strip of
//                   every look's picture), Blur, Prize (Base, Stroke, Picture), Name, Claim
//   Looks           (ShopUnlocks) > one Buyable per look of the art, in the shop's order
#include "scene/windows/windows.h"

namespace engine {
class GameObject;
}

namespace haulhold {

class ArtLibrary;
class CompletedWindow;
class CurrencyViewController;
class MainMenu;
class ShopUnlocks;
class ShopWindow;
class SpinningSlotWindow;

struct BuiltShop {
  ShopWindow* window = nullptr;
  SpinningSlotWindow* slot = nullptr;
  ShopUnlocks* unlocks = nullptr;
};

// `gold`, when given, gets the shop's gold label.
BuiltShop BuildShop(engine::GameObject& overlay, ArtLibrary& art, const WindowSettings& settings,
                    CurrencyViewController* gold = nullptr);
// The main menu's SHOP button: it opens the shop while the menu is open.
void AddShopEntry(MainMenu& menu, ArtLibrary& art, const WindowSettings& settings);
// What the completed window shows in its shop layout instead of the reward: a look to
// come, its question mark.
void DressShopLayout(CompletedWindow& window, ArtLibrary& art);

}  // namespace haulhold
