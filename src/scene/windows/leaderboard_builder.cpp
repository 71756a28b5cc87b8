/*
 * Builds the territory list and the prefab of its rows. BuildLeaderboard puts the layout column,
 * Leaderboard and TerritoryLeaderboard on one object and links them by pointers. It creates no
 * rows itself: it hands Leaderboard the prefab, whose builder captures the sprite and the size by
 * value.
 */
#include "scene/windows/leaderboard_builder.h"

#include "art/art_library.h"
#include "engine/core/game_object.h"
#include "engine/core/scene.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "engine/ui/vertical_layout_group.h"
#include "scene/windows/window_kit.h"
#include "ui/leaderboard.h"
#include "ui/territory_leaderboard.h"

namespace haulhold {

using engine::Color;
using engine::GameObject;
using engine::TextAnchor;
using windows::AddLabel;
using windows::AddPicture;
using windows::Child;
using windows::Place;

engine::PrefabRef LeaderboardRowPrefab(ArtLibrary& art, engine::Vector2 size) {
  auto pill = art.GetSprite("pill");
  return engine::MakePrefab("LeaderboardRow", [pill, size](GameObject& root) {
    engine::RectTransform::Of(root).SetSizeDelta(size);
    engine::Image& bg = AddPicture(root, "Bg", Place::Stretch(), pill, Color::white());
    // A dark band inside the team's colour keeps white letters readable on any team.
    AddPicture(root, "Shade", Place::Stretch(6), pill, Color(0.05f, 0.05f, 0.12f, 0.45f));
    // The casts below cut the fraction off: a row 66 high gives 40.92, so a font size of 40.
    const float font = size.y * 0.62f;
    // In a row 320 wide the name runs from 26 to 192 and the share from 176 to 296. The 16 shared
    // units matter only for a long text, since the two are aligned to opposite sides.
    engine::Text& name = AddLabel(root, "Name", {{0, 0}, {0.6f, 1}, {0, 0.5f}, {26, 2}, {-26, 0}}, "", static_cast<int>(font),
                                  Color::white(), TextAnchor::MiddleLeft);
    engine::Text& percent = AddLabel(root, "Percent", {{0.55f, 0}, {1, 1}, {1, 0.5f}, {-24, 2}, {-24, 0}}, "0.00%",
                                     static_cast<int>(font), Color::white(), TextAnchor::MiddleRight);
    auto& item = root.AddComponent<LeaderboardItem>();
    item.bg = &bg;
    item.nameText = &name;
    item.percentText = &percent;
  });
}

TerritoryLeaderboard& BuildLeaderboard(GameObject& parent, ArtLibrary& art, const LeaderboardSettings& settings) {
  engine::Scene::BuildScope scope(parent.scene());
  // Each row is counted with a gap of 10, the last one too: 4 * (66 + 10) = 304. The 10 must match
  // the column's spacing below.
  const float height = static_cast<float>(settings.maxCount) * (settings.rowSize.y + 10);
  GameObject& list = Child(parent, "Leaderboard", {{1, 1}, {1, 1}, {1, 1}, settings.position, {settings.rowSize.x, height}});
  auto& column = list.AddComponent<engine::VerticalLayoutGroup>();
  column.spacing = 10;
  auto& board = list.AddComponent<Leaderboard>();
  board.itemPrefab = LeaderboardRowPrefab(art, settings.rowSize);
  board.maxCount = settings.maxCount;
  auto& territory = list.AddComponent<TerritoryLeaderboard>();
  territory.leaderboard = &board;
  territory.playerName = settings.playerName;
  return territory;
}

}  // namespace haulhold
