#include "art/price_tag_look.h"

#include <gtest/gtest.h>

#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "tests/art/art_scene.h"

namespace {

using Type = haulhold::CurrencyType;

TEST(PriceTagLook, APanelWithLinesBelowTheLabel) {
  art_test::ArtScene s;
  auto& tag = s.scene().CreateObject("PriceTag");
  haulhold::PriceTagLook look = haulhold::AddPriceTagLook(tag, s.art);
  auto& lines = *look.container;
  haulhold::PriceTagLineLook wood{}, brick{};
  for (Type type : {Type::Wood, Type::Brick}) {
    auto& line = s.scene().CreateObject("Item", &lines.transform());
    (type == Type::Wood ? wood : brick) = haulhold::AddPriceTagLineLook(line, s.art, type);
  }
  s.scene().Start();
  s.driver.Step();

  ASSERT_NE(tag.GetComponent<engine::Canvas>(), nullptr);
  EXPECT_FALSE(tag.GetComponent<engine::Canvas>()->IsScreenSpace()) << "it stands in the world";
  auto* panel = look.bg->GetComponent<engine::Image>();
  ASSERT_NE(panel, nullptr);
  ASSERT_NE(panel->sprite, nullptr);
  EXPECT_EQ(panel->sprite->Texture(), s.art.GetSprite("panel")->Texture()) << "the shared panel's picture";
  EXPECT_EQ(panel->type, engine::Image::Type::Sliced);
  // Canvas units are world units here: the rounded corners (border pixels at 100 a unit
  // over the sprite's density) stay a few tenths wide instead of swallowing the panel.
  float corner = panel->sprite->Border().x * 100 / panel->sprite->PixelsPerUnit();
  EXPECT_GT(corner, 0.2f);
  EXPECT_LT(corner, 0.6f);
  EXPECT_NEAR(look.bg->SizeDelta().y, 2.8f, 1e-6f);
  EXPECT_EQ(look.levelText->text, "LEVEL 1");
  EXPECT_EQ(look.levelText->transform().Parent()->gameObject().Name(), "Level");

  EXPECT_EQ(wood.image->sprite, s.art.CurrencySprite(Type::Wood));
  EXPECT_EQ(brick.image->sprite, s.art.CurrencySprite(Type::Brick));
  EXPECT_EQ(wood.image->transform().Parent(), wood.text->transform().Parent())
      << "the text's parent shows and hides the whole line";
  // Lines sit on the panel, under the label, the first on top of the second.
  float label = look.levelText->transform().Position().y;
  float first = wood.rect->transform().Position().y, second = brick.rect->transform().Position().y;
  EXPECT_GT(first, second);
  EXPECT_GT(second, tag.transform().Position().y);
  EXPECT_LT(second, label);
}

}  // namespace
