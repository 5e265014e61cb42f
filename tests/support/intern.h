#pragma once
// Shared by the platform files of the test helpers.

#include <string>
#include <string_view>

namespace tests::support::intern {

// `praefix` with every character other than letters, digits, '-' and '_'
// turned into '_'.
std::string Ordnername(std::string_view praefix);

}  // namespace tests::support::intern
