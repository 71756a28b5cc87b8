/*
 * Checks that a dictionary keeps its entries in insertion order while keys are replaced, refused
 * and removed, and that two values are equal only when both their kind and their bits match.
 */
#include "engine/storage/nrbf/value.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

using engine::nrbf::Dictionary;
using engine::nrbf::Value;
using engine::nrbf::ValueKind;

TEST(NrbfDictionary, KeepsInsertionOrderThroughReplaceAndRemove) {
  Dictionary d;
  for (const char* k : {"a", "b", "c", "d"}) d.Set(k, Value(int32_t{1}));
  d.Set("b", Value(true));  // replaced in place, with its new type
  EXPECT_FALSE(d.Add("c", Value(int32_t{9})));
  EXPECT_TRUE(d.Remove("a"));
  EXPECT_FALSE(d.Remove("a"));
  d.Set("e", Value(2.5f));
  std::string order;
  for (const auto& [k, v] : d.Entries()) order += k;
  EXPECT_EQ(order, "bcde");
  EXPECT_EQ(d.Find("b")->Kind(), ValueKind::Boolean);
  EXPECT_EQ(*d.Find("e")->Get<float>(), 2.5f);
  EXPECT_EQ(*d.Find("d")->Get<int32_t>(), 1) << "found at its new place after the removal";
  EXPECT_EQ(d.Find("a"), nullptr);
}

TEST(NrbfValue, EqualMeansSameKindAndSameBits) {
  EXPECT_NE(Value(int32_t{1}), Value(uint32_t{1}));
  EXPECT_NE(Value(), Value(std::string()));
  // Float comparison would call the two NaNs different and the zeros of the next line equal, so
  // both checks hold only if the bits are compared.
  EXPECT_EQ(Value(std::nanf("1")), Value(std::nanf("1")));
  EXPECT_NE(Value(0.0f), Value(-0.0f));
  EXPECT_EQ(Value().Kind(), ValueKind::Null);
  EXPECT_EQ(Value(char32_t{'x'}).Kind(), ValueKind::Char);
  EXPECT_EQ(engine::nrbf::KindOf<uint64_t>(), ValueKind::UInt64);
}

}  // namespace
