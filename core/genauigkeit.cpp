/*
 * Converts an accuracy between text in millimetres and a number in metres, refusing input that is
 * not a finite positive number.
 */
#include "core/genauigkeit.h"

#include <charconv>
#include <cmath>

#include "text/format.h"
#include "text/tokens.h"

namespace core {

std::optional<double> GenauigkeitAusMillimetern(std::string_view text) {
  std::string wort = text::Trimme(text);
  // Only the first comma becomes a point: "1,5" gives 0.0015, while "1,2,3" leaves a rest unread
  // and is refused.
  if (const auto komma = wort.find(','); komma != std::string::npos) wort[komma] = '.';
  double mm = 0;
  const char* ende = wort.data() + wort.size();
  const auto [stelle, fehler] = std::from_chars(wort.data(), ende, mm, std::chars_format::fixed);
  if (wort.empty() || fehler != std::errc() || stelle != ende || !std::isfinite(mm) || !(mm > 0))
    return std::nullopt;
  return mm / 1000;
}

std::string GenauigkeitInMillimetern(double sigma) { return text::KurzeZahl(sigma * 1000); }

}  // namespace core
