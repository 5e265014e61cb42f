/*
 * Reads single lines of an observation file into fields, judges whether a file is one at all, and
 * builds lines and file names for the output. KeineBeobachtungen runs the same parser as the real
 * reading and only counts the lines with errors; PruefeBeobachtungsdatei turns its reason into an
 * exception. The parser takes fields off the front of a copy of the line, so the order of its
 * calls is the order of the columns.
 */
#include "observations/beobachtung.h"

#include <algorithm>
#include <cstddef>

#include "dateien/dateifehler.h"
#include "dateien/pfad.h"
#include "text/format.h"

namespace observations {

Zeilenart ZerlegeBeobachtung(std::string_view zeile, Beobachtungsfelder& felder,
                             const text::Meldungsziel& melde) {
  // Cleared so that a reused `felder` carries nothing over from the line before. iH is not among
  // them: it keeps its value until a line beginning with "-" sets it.
  felder.Hz = 0;
  felder.S = 0;
  felder.z = 0;
  felder.punktnummer.clear();
  felder.feld5.clear();
  felder.feld6.clear();

  if (IstKommentar(zeile)) return Zeilenart::Kommentar;

  std::string rest(zeile);
  if (!zeile.empty() && zeile[0] == '-') {
    // The leading "-" only marks the kind of line and is not part of the number.
    felder.punktnummer = text::orbalin::HoleWort(rest).substr(1);
    felder.iH = text::orbalin::HoleReal(rest, melde);
    return Zeilenart::Standpunkt;
  }

  felder.punktnummer = text::orbalin::HoleWort(rest);
  felder.Hz = text::orbalin::HoleReal(rest, melde);
  felder.S = text::orbalin::HoleReal(rest, melde);
  felder.z = text::orbalin::HoleReal(rest, melde);
  felder.feld5 = text::orbalin::HoleWort(rest);
  felder.feld6 = text::orbalin::HoleWort(rest);

  // Face II to face I; 200 itself stays.
  if (felder.z > 200) {
    // With z 300 and Hz 50, z becomes 100 and Hz goes to -150, then to 250. With Hz 250 it is
    // simply 50.
    felder.z = static_cast<double>(400.0L - felder.z);
    felder.Hz = static_cast<double>(static_cast<long double>(felder.Hz) - 200.0L);
    if (felder.Hz < 0)
      felder.Hz = static_cast<double>(static_cast<long double>(felder.Hz) + 400.0L);
  }
  return Zeilenart::Beobachtung;
}

std::optional<std::string> KeineBeobachtungen(std::size_t anzahl, const Zeilenzugriff& zeile) {
  // Looks through all lines, not just the sample, so a null character far down still counts.
  for (std::size_t i = 0; i < anzahl; ++i) {
    if (zeile(i).find('\0') != std::string_view::npos)
      return std::string("sie enthält Nullzeichen (Binärdatei)");
  }
  // A sample decides: a real survey reads cleanly from its first lines on,
  // and parsing all of a large one twice would cost as much as the run.
  constexpr std::size_t kStichprobe = 4000;
  std::size_t gelesen = 0;
  std::size_t fehlerhaft = 0;
  bool fehler = false;
  // Only notes that something was wrong: a line with several bad fields counts once, and no
  // message reaches the user from here.
  const text::Meldungsziel melde = [&fehler](const std::string&) { fehler = true; };
  Beobachtungsfelder felder;
  for (std::size_t i = 0; i < anzahl && gelesen < kStichprobe; ++i) {
    const std::string getrimmt = text::Trimme(zeile(i));
    // Blank lines and comments use up none of the sample, so a long heading does not distort the
    // share.
    if (getrimmt.empty() || IstKommentar(getrimmt)) continue;
    fehler = false;
    ZerlegeBeobachtung(getrimmt, felder, melde);
    ++gelesen;
    if (fehler) ++fehlerhaft;
  }
  // A few bad lines give a few boxes; only a flood is refused, or a file
  // of which not one line reads (a short letter, a list of names).
  constexpr std::size_t kErstAb = 10;
  constexpr std::size_t kKeineLesbarAb = 3;
  // 10 bad lines of 19 are refused (20 > 19), 10 of 20 are not. Three bad lines of three are
  // refused, two of two are not. With no line counted neither test holds, so an empty file passes.
  if ((fehlerhaft >= kErstAb && fehlerhaft * 2 > gelesen) ||
      (gelesen >= kKeineLesbarAb && fehlerhaft == gelesen)) {
    return text::Fmt("%d von %d Beobachtungszeilen sind nicht lesbar", fehlerhaft, gelesen);
  }
  return std::nullopt;
}

std::optional<std::string> KeineBeobachtungen(const std::vector<std::string>& zeilen) {
  // Hands out views of the strings without copying; `zeilen` has to stay unchanged during the
  // call.
  return KeineBeobachtungen(zeilen.size(),
                            [&zeilen](std::size_t i) { return std::string_view(zeilen[i]); });
}

void PruefeBeobachtungsdatei(const std::string& name, std::size_t anzahl,
                             const Zeilenzugriff& zeile) {
  if (const auto grund = KeineBeobachtungen(anzahl, zeile))
    throw dateien::Dateifehler(name + " ist keine Beobachtungsdatei: " + *grund);
}

void PruefeBeobachtungsdatei(const std::string& name, const std::vector<std::string>& zeilen) {
  PruefeBeobachtungsdatei(name, zeilen.size(),
                          [&zeilen](std::size_t i) { return std::string_view(zeilen[i]); });
}

// Unlike ZerlegeBeobachtung this keeps a leading "-": "-A 1.5" gives "-A". A line without a blank,
// or starting with one, gives an empty result. The view is good only as long as the text behind
// `zeile`.
std::string_view Punktnummer(std::string_view zeile) {
  const std::size_t blank = zeile.find(' ');
  if (blank == std::string_view::npos) return {};
  return zeile.substr(0, blank);
}

std::string HolePunktnummer(std::string_view zeile) { return std::string(Punktnummer(zeile)); }

std::string HolePunktnummer(const std::vector<std::string>& zeilen, std::size_t i) {
  // An index past the end throws std::out_of_range.
  return HolePunktnummer(zeilen.at(i));
}

// Appended rather than "*" + temporary: GCC 12 warns falsely (-Wrestrict) on the latter at -O3.
std::string Auskommentiert(std::string_view zeile) {
  std::string aus = "*";
  aus += text::Trimme(zeile);
  return aus;
}

std::string Zeilenrest(std::string_view zeile) {
  std::string rest(zeile);
  // Skips the five columns up to feld5. What remains starts where feld6 does, but holds all
  // further words as well.
  for (int feld = 0; feld < 5; ++feld) text::orbalin::HoleWort(rest);
  return text::Trimme(rest);
}

std::string Ausgabebasis(std::string_view name) {
  const std::size_t zeichen = text::ZaehleZeichen(name);
  // At least four characters leave one or more in `basis`, so back() is defined.
  if (zeichen >= 4) {
    std::string basis = text::SchneideZeichen(name, zeichen - 3);
    const std::string_view endung = name.substr(basis.size());
    // "Erg.DAT" gives "Erg.". In "x.a/b" a dot also stands before the last three characters, but
    // they hold a folder separator, so the result is "x.a/b.".
    if (basis.back() == '.' &&
        endung.find_first_of(dateien::kOrdnertrenner) == std::string_view::npos)
      return basis;
  }
  // Dropping three characters of any other name could reach into the folder
  // part (sub/A gives suLST) or hit the output itself (Erg.LST).
  return std::string(name) + ".";
}

std::string MittelpunktzeileDatei(const std::string& punktnummer, double Hz, double S, double z,
                                  const std::string& rest) {
  std::string zeile;
  // The layout stands only in the other overload, so both give the same line.
  MittelpunktzeileDatei(zeile, punktnummer, Hz, S, z, rest);
  return zeile;
}

void MittelpunktzeileDatei(std::string& ziel, const std::string& punktnummer, double Hz, double S,
                           double z, const std::string& rest) {
  // The blank after %-16s stays even when the name fills the width, so Punktnummer can still find
  // its end.
  text::FmtAn(ziel, "%-16s %10.4f %10.3f %10.4f 0.00 %s", punktnummer, Hz, S, z, rest);
}

std::string MittelpunktzeileAnzeige(const std::string& punktnummer, double Hz, double S, double z,
                                    const std::string& rest) {
  // The labels stand between the values, so ZerlegeBeobachtung cannot read this form back.
  return text::Fmt("%-16s RI%10.4f DI%10.3f ZD%10.4f RF 0.00 %s", punktnummer, Hz, S, z, rest);
}

}  // namespace observations
