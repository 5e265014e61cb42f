/*
 * Checks that an accuracy typed in millimetres converts to metres and back to text, and which
 * inputs are refused.
 */
#include "core/genauigkeit.h"

#include <gtest/gtest.h>

#include <optional>

namespace core {
namespace {

TEST(Genauigkeit, AusMillimetern) {
  struct Fall {
    const char* text;
    // Empty where the text must be refused, zero and exponent notation included.
    std::optional<double> meter;
  };
  const Fall faelle[] = {
      {"3", 0.003},          {"1.5", 0.0015},        {" 1,5 ", 0.0015},
      {"0.2", 0.0002},       {"0", std::nullopt},    {"-2", std::nullopt},
      {"", std::nullopt},    {"3 mm", std::nullopt}, {"1,5,0", std::nullopt},
      {"inf", std::nullopt}, {"nan", std::nullopt},  {"1e3", std::nullopt},
  };
  for (const Fall& f : faelle) {
    SCOPED_TRACE(f.text);
    const std::optional<double> wert = GenauigkeitAusMillimetern(f.text);
    // A mismatch ends the test here, so *f.meter below is read only when it holds a value.
    ASSERT_EQ(wert.has_value(), f.meter.has_value());
    if (wert) {
      EXPECT_DOUBLE_EQ(*wert, *f.meter);
    }
  }
}

TEST(Genauigkeit, InMillimetern) {
  EXPECT_EQ(GenauigkeitInMillimetern(0.003), "3");
  EXPECT_EQ(GenauigkeitInMillimetern(0.0015), "1.5");
  // The comma is accepted on input, but the text comes back with a point.
  EXPECT_EQ(GenauigkeitInMillimetern(*GenauigkeitAusMillimetern("0,7")), "0.7");
}

}  // namespace
}  // namespace core
