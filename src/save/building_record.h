#pragma once
// What a building keeps under its id through SaveUtility: its level number and its
// live price, currency by currency in list order. As JSON (members sorted by name):
//   {"level":2,"price":[{"current":5,"price":12,"type":0},{"current":4,"price":4,"type":2}]}
// Amounts are unsigned 64-bit and read back exactly. A record whose level is not a whole
// number of 0 or more that fits an int, or whose currency type is not 0, 1 or 2, is no record.
#include <cstdint>
#include <vector>

#include "engine/storage/json.h"

namespace haulhold {

struct CurrencyRecord {
  int type = 0;               // Price.Currency.Type: Wood 0, Stone 1, Brick 2
  uint64_t price = 0;         // the configured amount
  uint64_t currentPrice = 0;  // the amount still to pay
  bool operator==(const CurrencyRecord&) const = default;
};

struct BuildingRecord {
  int level = 0;
  std::vector<CurrencyRecord> price;
  bool operator==(const BuildingRecord&) const = default;
};

void to_json(engine::Json& json, const CurrencyRecord& record);
void from_json(const engine::Json& json, CurrencyRecord& record);
void to_json(engine::Json& json, const BuildingRecord& record);
void from_json(const engine::Json& json, BuildingRecord& record);

}  // namespace haulhold
