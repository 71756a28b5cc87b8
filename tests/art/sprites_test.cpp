#include "art/sprites.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include "art/interface_sprites.h"
#include "engine/render/texture2d.h"

namespace {

using engine::Texture2D;
using Type = haulhold::CurrencyType;

struct Picture {
  const char* name;
  std::function<std::shared_ptr<const engine::Sprite>()> make;
  bool soft;  // drawn soft all over, with no solid middle
};

const Picture kPictures[] = {
    {"ring", haulhold::MakeRingSprite, false},
    {"coin", haulhold::MakeCoinSprite, false},
    {"gem", haulhold::MakeGemSprite, false},
    {"icon_wood", [] { return haulhold::MakeCurrencySprite(Type::Wood); }, false},
    {"icon_stone", [] { return haulhold::MakeCurrencySprite(Type::Stone); }, false},
    {"icon_brick", [] { return haulhold::MakeCurrencySprite(Type::Brick); }, false},
    {"button", haulhold::MakeButtonSprite, false},
    {"button_round", haulhold::MakeRoundButtonSprite, false},
    {"pill", haulhold::MakePillSprite, false},
    {"knob", haulhold::MakeKnobSprite, false},
    {"panel", haulhold::MakePanelSprite, false},
    {"puff", haulhold::MakePuffSprite, true},
    {"shadow", haulhold::MakeShadowSprite, true},
    {"window_panel", haulhold::MakeWindowPanelSprite, false},
    {"ribbon", haulhold::MakeRibbonSprite, false},
    {"button_primary", haulhold::MakePrimaryButtonSprite, false},
    {"button_secondary", haulhold::MakeSecondaryButtonSprite, false},
    {"button_close", haulhold::MakeCloseButtonSprite, false},
    {"button_settings", haulhold::MakeSettingsButtonSprite, false},
    {"toggle_on", [] { return haulhold::MakeToggleSprite(true); }, false},
    {"toggle_off", [] { return haulhold::MakeToggleSprite(false); }, false},
    {"icon_sound_on", [] { return haulhold::MakeSoundIconSprite(true); }, false},
    {"icon_sound_off", [] { return haulhold::MakeSoundIconSprite(false); }, false},
    {"icon_vibration_on", [] { return haulhold::MakeVibrationIconSprite(true); }, false},
    {"icon_vibration_off", [] { return haulhold::MakeVibrationIconSprite(false); }, false},
    {"star", [] { return haulhold::MakeStarSprite(true); }, false},
    {"star_empty", [] { return haulhold::MakeStarSprite(false); }, false},
    {"chest_closed", [] { return haulhold::MakeChestSprite(false); }, false},
    {"chest_open", [] { return haulhold::MakeChestSprite(true); }, false},
    {"hand_tap", haulhold::MakeTapHandSprite, false},
    {"check", haulhold::MakeCheckSprite, false},
    {"bar_back", haulhold::MakeBarBackSprite, false},
    {"bar_fill", haulhold::MakeBarFillSprite, false},
    {"coin_pile", haulhold::MakeCoinPileSprite, false},
    {"spark", haulhold::MakeSparkSprite, true},
    {"confetti", haulhold::MakeConfettiSprite, false},
};

int Alpha(const Texture2D& t, int x, int y) { return t.GetPixel(x, y).a; }

// Anti-aliased: no neighbours jump from clear to solid, edges have partly covered
// pixels, and nothing is cut off at the texture's border.
TEST(Sprites, EdgesAreSmoothAndInsideTheTexture) {
  for (const Picture& p : kPictures) {
    SCOPED_TRACE(p.name);
    auto sprite = p.make();
    ASSERT_TRUE(sprite && sprite->Texture());
    EXPECT_EQ(sprite->Name(), p.name);
    const Texture2D& t = *sprite->Texture();
    int w = t.Width(), h = t.Height();
    ASSERT_GE(w, 64);
    int partial = 0, solid = 0, hardSteps = 0;
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x) {
        int a = Alpha(t, x, y);
        partial += a > 0 && a < 255;
        solid += a == 255;
        if (x == 0 || y == 0 || x == w - 1 || y == h - 1) {
          EXPECT_EQ(a, 0) << "at " << x << "," << y;
        }
        for (auto [dx, dy] : {std::pair{1, 0}, {0, 1}})
          if (x + dx < w && y + dy < h) hardSteps += std::abs(a - Alpha(t, x + dx, y + dy)) == 255;
      }
    EXPECT_EQ(hardSteps, 0);
    EXPECT_GT(partial, w / 2);
    if (!p.soft) {
      EXPECT_GT(solid, w * h / 8) << "a solid body inside the smooth edge";
    }
  }
}

// Between the borders a sliced sprite repeats row by row and column by column, so
// stretching it keeps its corners and lip as drawn.
TEST(Sprites, SlicedSpritesRepeatBetweenTheirBorders) {
  std::vector<std::string> sliced;
  for (const Picture& p : kPictures) {
    auto sprite = p.make();
    engine::Vector4 border = sprite->Border();
    if (border.x == 0 && border.y == 0 && border.z == 0 && border.w == 0) continue;
    sliced.push_back(p.name);
    SCOPED_TRACE(p.name);
    const Texture2D& t = *sprite->Texture();
    int left = static_cast<int>(border.x), bottom = static_cast<int>(border.y);
    int right = t.Width() - static_cast<int>(border.z), top = t.Height() - static_cast<int>(border.w);
    ASSERT_LT(left, right);
    ASSERT_LE(bottom, top);
    // Shown smaller than the picture, a wide middle would be squeezed onto a coarser
    // mipmap and smear the edges beside it; the older three are drawn larger than that.
    if (p.name != std::string("button") && p.name != std::string("pill") && p.name != std::string("panel")) {
      EXPECT_LE(right - left, 4);
      EXPECT_LE(top - bottom, 4);
    }
    int differ = 0;
    for (int y = 0; y < t.Height(); ++y)
      for (int x = left; x < right; ++x) differ += !(t.GetPixel(x, y) == t.GetPixel(left, y));
    for (int y = bottom; y < top; ++y)
      for (int x = 0; x < t.Width(); ++x) differ += !(t.GetPixel(x, y) == t.GetPixel(x, bottom));
    EXPECT_EQ(differ, 0);
  }
  EXPECT_EQ(sliced, (std::vector<std::string>{"button", "pill", "panel", "window_panel", "ribbon", "button_primary",
                                              "button_secondary", "bar_back", "bar_fill"}))
      << "the stretched interface sprites";
}

const Picture& Find(const std::string& name) {
  for (const Picture& p : kPictures)
    if (name == p.name) return p;
  throw std::invalid_argument(name);
}

// A window swaps one picture for the other in the same image: the two must match in size
// and keep in place what they share.
TEST(Sprites, PicturesThatSwapKeepTheirPlace) {
  const std::pair<const char*, const char*> pairs[] = {{"star", "star_empty"},
                                                       {"chest_closed", "chest_open"},
                                                       {"toggle_on", "toggle_off"},
                                                       {"icon_sound_on", "icon_sound_off"},
                                                       {"icon_vibration_on", "icon_vibration_off"},
                                                       {"button_primary", "button_secondary"}};
  for (auto [a, b] : pairs) {
    SCOPED_TRACE(std::string(a) + " / " + b);
    auto one = Find(a).make(), two = Find(b).make();
    EXPECT_EQ(one->Size(), two->Size());
    EXPECT_EQ(one->Pivot(), two->Pivot());
    EXPECT_EQ(one->Border(), two->Border());
  }
  // An earned star fills the very outline of the empty one.
  auto starSprite = Find("star").make(), emptySprite = Find("star_empty").make();
  const Texture2D &star = *starSprite->Texture(), &empty = *emptySprite->Texture();
  int differ = 0;
  for (int y = 0; y < star.Height(); ++y)
    for (int x = 0; x < star.Width(); ++x) differ += Alpha(star, x, y) != Alpha(empty, x, y);
  EXPECT_EQ(differ, 0);
  // The chest opens on the same body: its lower third, straps and shadow, is the same.
  auto closedSprite = Find("chest_closed").make(), openSprite = Find("chest_open").make();
  const Texture2D &closed = *closedSprite->Texture(), &open = *openSprite->Texture();
  differ = 0;
  for (int y = 0; y < closed.Height() / 3; ++y)
    for (int x = 0; x < closed.Width(); ++x) differ += !(closed.GetPixel(x, y) == open.GetPixel(x, y));
  EXPECT_EQ(differ, 0);
}

// Where the white knob sits, and whether a red bar crosses the icon out.
TEST(Sprites, SwitchesAndIconsShowTheirState) {
  auto knobX = [](const Texture2D& t) {
    double sum = 0;
    int n = 0;
    for (int y = 0; y < t.Height(); ++y)
      for (int x = 0; x < t.Width(); ++x) {
        engine::Color32 c = t.GetPixel(x, y);
        if (c.a == 255 && c.r > 250 && c.g > 250 && c.b > 250) sum += x, ++n;
      }
    return n > 0 ? sum / n / t.Width() : -1;
  };
  EXPECT_GT(knobX(*Find("toggle_on").make()->Texture()), 0.6);
  EXPECT_LT(knobX(*Find("toggle_off").make()->Texture()), 0.4);
  EXPECT_GT(knobX(*Find("toggle_off").make()->Texture()), 0.0) << "a knob at all";

  auto red = [](const Texture2D& t) {
    int n = 0;
    for (engine::Color32 c : t.Pixels()) n += c.a > 200 && c.r > 200 && c.g < 100 && c.b < 100;
    return n;
  };
  for (const char* icon : {"icon_sound", "icon_vibration"}) {
    SCOPED_TRACE(icon);
    EXPECT_EQ(red(*Find(std::string(icon) + "_on").make()->Texture()), 0);
    EXPECT_GT(red(*Find(std::string(icon) + "_off").make()->Texture()), 400);
  }
}

TEST(Sprites, RingIsAnEvenBandWithAClearMiddle) {
  auto ring = haulhold::MakeRingSprite();
  const Texture2D& t = *ring->Texture();
  EXPECT_NEAR(ring->Size().x, 1.5f, 1e-4f);
  int c = t.Width() / 2;
  EXPECT_EQ(Alpha(t, c, c), 0);
  // Solid at the middle of the band all the way round, clear well inside and outside it.
  for (int i = 0; i < 16; ++i) {
    float a = static_cast<float>(i) * 22.5f * engine::Mathf::Deg2Rad;
    auto at = [&](float r) {
      return Alpha(t, static_cast<int>(std::floor(64 + r * std::cos(a))), static_cast<int>(std::floor(64 + r * std::sin(a))));
    };
    EXPECT_EQ(at(53), 255) << i;
    EXPECT_EQ(at(40), 0) << i;
    EXPECT_EQ(at(63), 0) << i;
  }
}

}  // namespace
