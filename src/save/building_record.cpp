#include "save/building_record.h"

#include <limits>
#include <stdexcept>
#include <string>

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

// get<int> would cut 4294967297 to 1 and 1.5 to 1: only whole numbers in [min, max] are read.
static int WholeNumber(const engine::Json& json, const char* name, int min, int max) {
  const engine::Json& v = json.at(name);
  if (!v.is_number_integer()) throw std::invalid_argument(std::string(name) + " is not a whole number");
  // Positive numbers are held unsigned and may not fit int64_t.
  const bool inRange = v.is_number_unsigned()
                           ? v.get<uint64_t>() <= static_cast<uint64_t>(max) && static_cast<int64_t>(v.get<uint64_t>()) >= min
                           : v.get<int64_t>() >= min && v.get<int64_t>() <= max;
  if (!inRange) throw std::out_of_range(std::string(name) + " is out of range");
  return v.get<int>();
}

void from_json(const engine::Json& json, CurrencyRecord& record) {
  record.type = WholeNumber(json, "type", 0, 2);
  record.price = Amount(json, "price");
  record.currentPrice = Amount(json, "current");
}

void to_json(engine::Json& json, const BuildingRecord& record) {
  json = engine::Json{{"level", record.level}, {"price", record.price}};
}

void from_json(const engine::Json& json, BuildingRecord& record) {
  record.level = WholeNumber(json, "level", 0, std::numeric_limits<int>::max());
  json.at("price").get_to(record.price);
}

}  // namespace haulhold
