#include "save/building_record.h"

namespace haulhold {

void to_json(engine::Json& json, const CurrencyRecord& record) {
  json = engine::Json{{"type", record.type}, {"price", record.price}, {"current", record.currentPrice}};
}

// get<uint64_t> would wrap a negative number into a huge amount; only unsigned
// numbers are amounts.
static uint64_t Amount(const engine::Json& json, const char* name) {
  const engine::Json& v = json.at(name);
  if (!v.is_number_unsigned()) throw std::invalid_argument(std::string(name) + " is not a whole amount of 0 or more");
  return v.get<uint64_t>();
}

void from_json(const engine::Json& json, CurrencyRecord& record) {
  json.at("type").get_to(record.type);
  record.price = Amount(json, "price");
  record.currentPrice = Amount(json, "current");
}

void to_json(engine::Json& json, const BuildingRecord& record) {
  json = engine::Json{{"level", record.level}, {"price", record.price}};
}

void from_json(const engine::Json& json, BuildingRecord& record) {
  json.at("level").get_to(record.level);
  json.at("price").get_to(record.price);
}

}  // namespace haulhold
