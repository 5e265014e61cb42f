#pragma once
// The a-priori standard deviation of a sphere point as the surveyor enters
// it: millimetres in the windows' field and after --sigma, metres inside.

#include <optional>
#include <string>
#include <string_view>

namespace core {

// Metres from text in millimetres ("3", "1.5", "1,5"; blanks around it are
// ignored). Nothing for text that is no positive finite number.
std::optional<double> GenauigkeitAusMillimetern(std::string_view text);

// Millimetres in their shortest form, for the field: 0.003 gives "3".
std::string GenauigkeitInMillimetern(double sigma);

}  // namespace core
