#include "observations/gruppenscan.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

namespace {

using observations::Arbeitsliste;

struct Ergebnis {
  std::vector<std::string> geprueft;  // first word of each examined line
  std::vector<std::size_t> gruppen;   // length of each group found
  std::vector<std::string> zeilen;    // the list afterwards
};

dateien::Textpuffer Puffer(const std::vector<std::string>& zeilen) {
  std::string text;
  for (const auto& z : zeilen) text += z + "\r\n";
  return dateien::Textpuffer(text);
}

// Centres every group whose key is not "F": stars its lines and inserts
// "M" in front, as both programs do.
Ergebnis Scanne(const std::vector<std::string>& zeilen, std::size_t schluesselzeichen,
                bool trimmen = false) {
  Ergebnis e;
  const dateien::Textpuffer eingabe = Puffer(zeilen);
  Arbeitsliste liste(eingabe, trimmen, [&](std::string_view z) { e.zeilen.emplace_back(z); });
  observations::Gruppenscan scan;
  scan.schluesselzeichen = schluesselzeichen;
  scan.pruefe = [&](Arbeitsliste& l) { e.geprueft.emplace_back(l.Zeile(0).substr(0, 3)); };
  scan.zentriere = [&](Arbeitsliste& l, std::size_t n) {
    e.gruppen.push_back(n);
    if (l.Zeile(0).starts_with("F ")) return false;
    for (std::size_t i = 0; i < n; ++i) l.Ersetze(i, "*" + std::string(l.Zeile(i)));
    EXPECT_EQ(l.Position(), e.zeilen.size());
    l.Einfuegen("M");
    return true;
  };
  observations::ScanneGruppen(liste, scan);
  liste.Abschliessen();
  return e;
}

TEST(ScanneGruppen, GruppenUndFortsetzung) {
  const struct {
    const char* name;
    std::vector<std::string> zeilen;
    std::size_t schluesselzeichen;
    std::vector<std::string> geprueft;
    std::vector<std::size_t> gruppen;
    std::vector<std::string> danach;
  } faelle[] = {
      {"leer", {}, std::string::npos, {}, {}, {}},
      {"zwei gleiche", {"A 1", "A 2"}, std::string::npos, {"A 1", "A 2"}, {}, {"A 1", "A 2"}},
      {"drei am Anfang",
       {"A 1", "A 2", "A 3"},
       std::string::npos,
       {"A 1"},
       {3},
       {"M", "*A 1", "*A 2", "*A 3"}},
      // Every line is examined: three lines at the very end are a group.
      {"drei am Ende",
       {"X 0", "A 1", "A 2", "A 3"},
       std::string::npos,
       {"X 0", "A 1"},
       {3},
       {"X 0", "M", "*A 1", "*A 2", "*A 3"}},
      // Blank lines neither form a group nor join one, and are examined.
      {"Leerzeilen am Ende",
       {"X 0", "", "  ", "\t", "X 4"},
       std::string::npos,
       {"X 0", "", "  ", "\t", "X 4"},
       {},
       {"X 0", "", "  ", "\t", "X 4"}},
      {"Leerzeile beendet Gruppe",
       {"A 1", "A 2", "A 3", "", "A 5"},
       std::string::npos,
       {"A 1", "", "A 5"},
       {3},
       {"M", "*A 1", "*A 2", "*A 3", "", "A 5"}},
      {"vier bis zum Ende",
       {"X 0", "A 1", "A 2", "A 3", "A 4"},
       std::string::npos,
       {"X 0", "A 1"},
       {4},
       {"X 0", "M", "*A 1", "*A 2", "*A 3", "*A 4"}},
      // After a group the scan goes on behind it; starred lines behind it
      // are no group (an earlier run's commented group).
      {"weiter hinter der Gruppe",
       {"A 1", "A 2", "A 3", "*A 4", "*A 5", "*A 6", "X 7"},
       std::string::npos,
       {"A 1", "*A ", "*A ", "*A ", "X 7"},
       {3},
       {"M", "*A 1", "*A 2", "*A 3", "*A 4", "*A 5", "*A 6", "X 7"}},
      // Comment lines never form a group nor join one.
      {"Kommentare bilden keine Gruppe",
       {"*K 1", "*K 2", "*K 3", "*K 4", "X 5"},
       std::string::npos,
       {"*K ", "*K ", "*K ", "*K ", "X 5"},
       {},
       {"*K 1", "*K 2", "*K 3", "*K 4", "X 5"}},
      {"Kommentar unterbricht",
       {"A 1", "A 2", "*A 3", "A 4", "X 5", "Y 6", "Z 7"},
       std::string::npos,
       {"A 1", "A 2", "*A ", "A 4", "X 5", "Y 6", "Z 7"},
       {},
       {"A 1", "A 2", "*A 3", "A 4", "X 5", "Y 6", "Z 7"}},
      {"Gruppe endet vor Kommentar",
       {"A 1", "A 2", "A 3", "*A 4", "X 5"},
       std::string::npos,
       {"A 1", "*A ", "X 5"},
       {3},
       {"M", "*A 1", "*A 2", "*A 3", "*A 4", "X 5"}},
      {"Sterne ohne Blank",
       {"*", "*", "*", "*", "X 5"},
       std::string::npos,
       {"*", "*", "*", "*", "X 5"},
       {},
       {"*", "*", "*", "*", "X 5"}},
      {"weiter hinter einer gescheiterten",
       {"F 1", "F 2", "F 3", "X 4", "Y 5", "Z 6", "W 7"},
       std::string::npos,
       {"F 1", "X 4", "Y 5", "Z 6", "W 7"},
       {3},
       {"F 1", "F 2", "F 3", "X 4", "Y 5", "Z 6", "W 7"}},
      // Keys are compared on their first characters only, counted in code
      // points.
      {"Schlüssel gekappt",
       {"Kü1 1", "Kü2 2", "Kü3 3", "X 4"},
       2,
       {"Kü", "X 4"},
       {3},
       {"M", "*Kü1 1", "*Kü2 2", "*Kü3 3", "X 4"}},
      {"Schlüssel ganz",
       {"Kü1 1", "Kü2 2", "Kü3 3", "X 4"},
       std::string::npos,
       {"Kü", "Kü", "Kü", "X 4"},
       {},
       {"Kü1 1", "Kü2 2", "Kü3 3", "X 4"}},
  };
  for (const auto& f : faelle) {
    SCOPED_TRACE(f.name);
    const Ergebnis e = Scanne(f.zeilen, f.schluesselzeichen);
    EXPECT_EQ(e.geprueft, f.geprueft);
    EXPECT_EQ(e.gruppen, f.gruppen);
    EXPECT_EQ(e.zeilen, f.danach);
  }
}

// The groups computed ahead of the scan are the scan's: comment lines are
// in none of them.
TEST(NaechsteGruppe, KommentareGehoerenZuKeinerGruppe) {
  const dateien::Textpuffer eingabe =
      Puffer({"*K 1", "*K 2", "*K 3", "A 1", "A 2", " *A 3", "A 4", "B 1", "B 2", "B 3", "X"});
  const observations::Gruppenort erste = observations::NaechsteGruppe(eingabe, true, 0);
  EXPECT_EQ(erste.anfang, 7u);
  EXPECT_EQ(erste.n, 3u);
  EXPECT_EQ(observations::NaechsteGruppe(eingabe, true, 8).n, 0u);
}

// Orbalin's list is trimmed: the key and the lines written are the trimmed
// ones, a replaced line is kept as given.
TEST(ScanneGruppen, GetrimmteListe) {
  const Ergebnis e =
      Scanne({"  A 1 ", "A 2\t", "A 3", " X 4", "Y 5", "Z 6"}, std::string::npos, true);
  EXPECT_EQ(e.gruppen, std::vector<std::size_t>{3});
  EXPECT_EQ(e.zeilen, (std::vector<std::string>{"M", "*A 1", "*A 2", "*A 3", "X 4", "Y 5", "Z 6"}));
}

}  // namespace

namespace {

// Tessavo's list keeps its lines as read; an indented line still belongs to
// its group, by the key after its leading blanks and tabs.
TEST(ScanneGruppen, EingerueckteZeileImUngetrimmtenListe) {
  const Ergebnis e = Scanne({"K105 1", "K105 2", " K105 3", "\tK105 4", "X 5"}, std::string::npos);
  EXPECT_EQ(e.gruppen, std::vector<std::size_t>{4});
  EXPECT_EQ(e.zeilen,
            (std::vector<std::string>{"M", "*K105 1", "*K105 2", "* K105 3", "*\tK105 4", "X 5"}));
  // Indented comments stay comments.
  EXPECT_EQ(Scanne({"  *K 1", "*K 2", " *K 3"}, std::string::npos).gruppen.size(), 0u);
}

}  // namespace
