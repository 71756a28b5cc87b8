#pragma once
// The resources a price is paid in and the stacks carry. A header of its own, so the
// art can name them without the price's behaviour.
namespace haulhold {

enum class CurrencyType { Wood = 0, Stone = 1, Brick = 2 };

}  // namespace haulhold
