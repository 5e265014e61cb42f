// The overview's rows from a real run, their states and where they point,
// and the bytes of the CSV file.

#include "orbalin/uebersicht.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "dateien/ersetzen.h"
#include "orbalin/lauf.h"
#include "orbalin/tests/testhost.h"
#include "tests/support/dateien.h"

namespace fs = std::filesystem;
using tests::support::LiesBytes;

namespace orbalin::test {
namespace {

const fs::path kFall = fs::path(ORBALIN_TESTDATEN) / "uebersicht";

class Sammler : public Testhost {
 public:
  Sammler() : Testhost({true}) {}
  void KugelErfasst(const Kugelzeile& zeile) override { kugeln.push_back(zeile); }
  std::vector<Kugelzeile> kugeln;
};

// The fixture: K1 with one position 3 cm off, K2 clean, both from a station
// with coordinates; K3 with a reflector height too small for its points and
// K4 of three positions, from a station not in the list.
TEST(Uebersicht, ZeilenEinesLaufs) {
  tests::support::Arbeitsordner ordner("orbalin_uebersicht_lauf");
  fs::copy_file(kFall / "EIN.DAT", ordner.pfad() / "EIN.DAT");
  fs::copy_file(kFall / "KOORD.KOR", ordner.pfad() / "KOORD.KOR");
  Sammler host;
  ASSERT_EQ(Laufende::kFertig,
            ScanneUndRechne(ordner / "EIN.DAT", ordner / "AUS.DAT", ordner / "KOORD.KOR", host));

  struct Erwartet {
    const char* punkt;
    const char* station;
    int n;
    Kugelzustand zustand;
    const char* zustandstext;
    bool koordiniert;
    int vMaxPosition;  // 0: no residuals
  };
  const Erwartet erwartet[] = {
      {"K1", "ST1", 6, Kugelzustand::kVerdacht, "Verdacht auf groben Fehler", true, 4},
      {"K2", "ST1", 6, Kugelzustand::kOk, "ok", true, -1},
      {"K3", "ST2", 4, Kugelzustand::kFehler,
       "Fehler: Reflektorhöhe 0.010 zu klein für die beobachteten Punkte (Kreisradius 0.", false,
       0},
      {"K4", "ST2", 3, Kugelzustand::kOhneKontrolle, "ohne Kontrolle", false, -1},
  };
  ASSERT_EQ(host.kugeln.size(), std::size(erwartet));
  for (std::size_t i = 0; i < host.kugeln.size(); ++i) {
    const Kugelzeile& k = host.kugeln[i];
    const Erwartet& e = erwartet[i];
    SCOPED_TRACE(e.punkt);
    EXPECT_EQ(k.punkt, e.punkt);
    EXPECT_EQ(k.station, e.station);
    EXPECT_EQ(k.n, e.n);
    EXPECT_EQ(k.zustand, e.zustand);
    EXPECT_TRUE(Zustandstext(k).starts_with(e.zustandstext)) << Zustandstext(k);
    EXPECT_EQ(k.koordiniert, e.koordiniert);
    if (e.vMaxPosition >= 0) {
      EXPECT_EQ(k.vMaxPosition, e.vMaxPosition);
    }
    EXPECT_EQ(k.hatZahlen, e.zustand != Kugelzustand::kFehler);
    EXPECT_EQ(k.hatM0, k.hatZahlen && e.n > 3);

    // Navigation: the section's opening line and the sphere's line in the
    // observation view (its centre line, or its first position if it failed).
    ASSERT_LT(k.protokollzeile, host.protokoll.size());
    EXPECT_EQ(host.protokoll[k.protokollzeile], std::string("Orbalin Punkt ") + e.punkt);
    ASSERT_LT(k.messdatenzeile, host.messdaten.size());
    const std::string& zeile = host.messdaten[k.messdatenzeile];
    EXPECT_TRUE(zeile.starts_with(e.punkt)) << zeile;
    const bool mittelpunkt = zeile.find(" RI ") != std::string::npos;
    EXPECT_EQ(mittelpunkt, e.zustand != Kugelzustand::kFehler) << zeile;
  }
  // The blunder is 30 mm; the clean sphere's residuals are rounding only.
  EXPECT_GT(host.kugeln[0].vMax, 15.0);
  EXPECT_GT(host.kugeln[0].m0, 5.0);
  EXPECT_LT(host.kugeln[1].vMax, 0.1);
  EXPECT_EQ(Zaehlungstext(Zaehle(host.kugeln)),
            "4 Kugeln, 1 ok, 1 Verdacht, 1 Fehler, 1 ohne Kontrolle");
}

// Centres placed from a station that no target oriented keep their
// coordinates but are flagged: their state, the counts, the status text and
// an orange row in the coordinate view. The example survey: K1, K2 and K3
// from ST1 (oriented on P100), K4, K1 and K5 from ST2 (oriented on ST1);
// K2 and the second K1 come from three points, which nothing checks.
TEST(Uebersicht, OhneOrientierungGekennzeichnet) {
  struct Fall {
    const char* name;
    bool ohneP100;               // P100 taken out of the coordinate file
    const char* nachStandpunkt;  // a line put right behind "-ST1 1.563"
    const char* status;
    const char* zaehlung;
    std::size_t ohneOrientierung;  // the first this many spheres
  };
  const Fall faelle[] = {
      {"orientiert", false, nullptr, "6 Punkte zenrtiert, 2 ohne Kontrolle",
       "6 Kugeln, 4 ok, 0 Verdacht, 0 Fehler, 2 ohne Kontrolle", 0},
      {"Orientierungspunkt fehlt", true, nullptr,
       "6 Punkte zenrtiert, 2 ohne Kontrolle, 3 ohne Orientierung",
       "6 Kugeln, 2 ok, 0 Verdacht, 0 Fehler, 2 ohne Kontrolle, 3 ohne Orientierung", 3},
      {"unlesbare Zeile nach dem Standpunkt", false, "Messung unterbrochen 10:40",
       "6 Punkte zenrtiert, 2 ohne Kontrolle, 3 ohne Orientierung",
       "6 Kugeln, 2 ok, 0 Verdacht, 0 Fehler, 2 ohne Kontrolle, 3 ohne Orientierung", 3},
      // A known target whose direction cannot be read would orient on 0.
      {"Orientierungspunkt unlesbar", false, "P100 340.98x 94.340 99.8738 0.000 FP",
       "6 Punkte zenrtiert, 2 ohne Kontrolle, 3 ohne Orientierung",
       "6 Kugeln, 2 ok, 0 Verdacht, 0 Fehler, 2 ohne Kontrolle, 3 ohne Orientierung", 3},
  };
  for (const Fall& f : faelle) {
    SCOPED_TRACE(f.name);
    tests::support::Arbeitsordner ordner("orbalin_uebersicht_orientierung");
    const fs::path beispiele(ORBALIN_BEISPIELE);
    std::string dat = LiesBytes(beispiele / "Messung.DAT");
    std::string kor = LiesBytes(beispiele / "Messung.KOR");
    if (f.ohneP100) {
      const std::size_t a = kor.find("            P100");
      ASSERT_NE(a, std::string::npos);
      kor.erase(a, kor.find('\n', a) + 1 - a);
    }
    if (f.nachStandpunkt) {
      const std::size_t a = dat.find("-ST1 1.563");
      ASSERT_NE(a, std::string::npos);
      const std::size_t e = dat.find('\n', a) + 1;
      // It, not the P100 line behind it, is the station's target.
      dat.insert(e, std::string(f.nachStandpunkt) + "\r\n");
    }
    tests::support::SchreibeBytes(ordner.pfad() / "EIN.DAT", dat);
    tests::support::SchreibeBytes(ordner.pfad() / "KOORD.KOR", kor);
    Sammler host;
    ASSERT_EQ(Laufende::kFertig,
              ScanneUndRechne(ordner / "EIN.DAT", ordner / "AUS.DAT", ordner / "KOORD.KOR", host));
    ASSERT_EQ(host.kugeln.size(), 6u);
    for (std::size_t i = 0; i < host.kugeln.size(); ++i) {
      const Kugelzeile& k = host.kugeln[i];
      SCOPED_TRACE(i);
      const bool ohne = i < f.ohneOrientierung;
      const bool drei = i == 1 || i == 4;
      EXPECT_TRUE(k.koordiniert);
      EXPECT_EQ(k.ohneOrientierung, ohne);
      EXPECT_EQ(Zustandstext(k),
                drei ? (ohne ? "ohne Kontrolle, nicht orientiert" : "ohne Kontrolle")
                     : (ohne ? "nicht orientiert" : "ok"));
      EXPECT_EQ(HatProblem(k), ohne || drei);
    }
    EXPECT_EQ(Zaehlungstext(Zaehle(host.kugeln)), f.zaehlung);
    std::string status, markiert;
    for (const std::string& z : host.log) {
      if (z.starts_with("Status: ")) status = z.substr(8);
      if (z.starts_with("Koordinaten markieren ")) markiert += z.substr(22, z.find(':') - 22) + " ";
    }
    EXPECT_EQ(status, f.status);
    // Placing order: K1, K2, K3, K4, K1 again, K5; the orange ones first.
    std::string erwartet;
    for (std::size_t i = 0; i < 6; ++i) erwartet += i < f.ohneOrientierung ? "42495/1 " : "255/1 ";
    EXPECT_EQ(markiert, erwartet);
  }
}

// A sphere both suspect and placed unoriented says both; the states sort
// from good to bad.
TEST(Uebersicht, ZustandOhneOrientierung) {
  Kugelzeile ok, verdacht, fehler;
  verdacht.zustand = Kugelzustand::kVerdacht;
  fehler.zustand = Kugelzustand::kFehler;
  MarkiereOhneOrientierung(ok);
  MarkiereOhneOrientierung(verdacht);
  EXPECT_EQ(Zustandstext(ok), "nicht orientiert");
  EXPECT_EQ(Zustandstext(verdacht), "Verdacht auf groben Fehler, nicht orientiert");
  EXPECT_LT(Vergleiche(Kugelzeile{}, ok, Spalte::kZustand), 0);
  EXPECT_LT(Vergleiche(ok, verdacht, Spalte::kZustand), 0);
  EXPECT_LT(Vergleiche(verdacht, fehler, Spalte::kZustand), 0);
  EXPECT_EQ(Zaehlungstext(Zaehle({ok, verdacht, fehler})),
            "3 Kugeln, 0 ok, 1 Verdacht, 1 Fehler, 2 ohne Orientierung");
}

// The state, the figures in mm and the counts from a computation's result.
TEST(Uebersicht, ZustandAusErgebnis) {
  core::Kugelloesung befund;
  befund.R = 0.08;
  befund.v = {0.001, -0.004, 0.002, 0.0005};
  befund.m0 = 0.003;
  befund.mittel = {0.001, 0.002, 0.0015};
  befund.grund = "Ausgleichung nach 10 Durchgängen nicht konvergiert";

  struct Fall {
    core::Kugelergebnis ergebnis;
    bool verdacht;
    const char* text;
    std::size_t fehler;
  };
  const Fall faelle[] = {
      {core::kErfolg, false, "ok", 0},
      {core::kErfolg, true, "Verdacht auf groben Fehler", 0},
      {core::kNichtKonvergiert, false, "nicht konvergiert", 1},
      {core::kNormalmatrixSingulaer, false,
       "Fehler: Ausgleichung nach 10 Durchgängen nicht konvergiert", 1},
  };
  for (const Fall& f : faelle) {
    SCOPED_TRACE(f.text);
    befund.code = f.ergebnis;
    befund.verdaechtig = f.verdacht ? 3 : 0;
    const Kugelzeile k = ErfasseKugel("K9", 4, befund);
    EXPECT_EQ(Zustandstext(k), f.text);
    EXPECT_EQ(Zaehle({k}).fehler, f.fehler);
    if (f.ergebnis == core::kErfolg) {
      EXPECT_EQ(k.vMaxPosition, 2);
      EXPECT_DOUBLE_EQ(k.vMax, 4.0);
      EXPECT_DOUBLE_EQ(k.m0, 3.0);
      EXPECT_DOUBLE_EQ(k.mYM, 2.0);
    } else {
      EXPECT_FALSE(k.hatZahlen);
      EXPECT_EQ(Zelltext(k, Spalte::kM0), "");
      EXPECT_EQ(Zelltext(k, Spalte::kVMaxPosition), "");
    }
  }
  // Three points: a centre, but nothing checks it.
  befund.v.resize(3);
  befund.code = core::kErfolg;
  befund.verdaechtig = 0;
  const Kugelzeile k3 = ErfasseKugel("K9", 3, befund);
  EXPECT_EQ(Zustandstext(k3), "ohne Kontrolle");
  EXPECT_TRUE(HatProblem(k3));
  Kugelzeile keine;
  keine.zustand = Kugelzustand::kKeineKugel;
  EXPECT_EQ(Zaehlungstext(Zaehle({k3, keine, Kugelzeile{}})),
            "3 Kugeln, 1 ok, 0 Verdacht, 0 Fehler, 1 ohne Kontrolle, 1 keine Kugel");
  EXPECT_EQ(Zaehlungstext(Zaehle({})), "0 Kugeln, 0 ok, 0 Verdacht, 0 Fehler");
  EXPECT_EQ(Zaehlungstext(Zaehle({Kugelzeile{}})), "1 Kugel, 1 ok, 0 Verdacht, 0 Fehler");
}

// Byte-order mark, semicolons, decimal points, CR LF; a field holding the
// separator or a quote is quoted.
TEST(Uebersicht, CsvBytes) {
  Kugelzeile ok;
  ok.punkt = "K1";
  ok.station = "ST1";
  ok.n = 5;
  ok.R = 0.08;
  ok.hatZahlen = ok.hatM0 = true;
  ok.m0 = 1.234;
  ok.vMax = 2.06;
  ok.vMaxPosition = 3;
  ok.mXM = 0.51;
  ok.mYM = 0.449;
  ok.mZM = 1.25;
  ok.koordiniert = true;
  ok.abweichung = 12.34;
  ok.ausgelassen = "Zeile 7";
  Kugelzeile keine;
  keine.punkt = "1001";
  keine.n = 3;
  keine.R = 1.3;
  keine.zustand = Kugelzustand::kKeineKugel;
  Kugelzeile fehler;
  fehler.punkt = "K;\"2\"";
  fehler.n = 3;
  fehler.R = 0.01;
  fehler.zustand = Kugelzustand::kFehler;
  fehler.grund = "Reflektorhöhe 0.010 zu klein";

  tests::support::Arbeitsordner ordner("orbalin_uebersicht_csv");
  SchreibeUebersicht(ordner / "U.csv", {ok, keine, fehler});
  EXPECT_EQ(LiesBytes(ordner.pfad() / "U.csv"),
            "\xEF\xBB\xBF"
            "Punkt;Standpunkt;n;R [m];m0 [mm];max |v| [mm];bei Beobachtung;mXM [mm];mYM [mm];"
            "mZM [mm];Koordinaten;Abweichung [mm];Zustand\r\n"
            "K1;ST1;5;0.080;1.2;2.1;3;0.5;0.4;1.2;ja;12.3;ok, ohne Zeile 7 (nicht lesbar)\r\n"
            "1001;;3;1.300;;;;;;;nein;;keine Kugel\r\n"
            "\"K;\"\"2\"\"\";;3;0.010;;;;;;;nein;;Fehler: Reflektorhöhe 0.010 zu klein\r\n");
}

TEST(Uebersicht, NatuerlicheReihenfolge) {
  struct Fall {
    const char* a;
    const char* b;
    int vorzeichen;
  };
  const Fall faelle[] = {
      {"K2", "K10", -1},
      {"K007", "K10", -1},
      {"k11", "K10", 1},
      {"K", "K1", -1},
      {"100", "A", -1},
      {"ST1.K9", "ST1.K10", -1},
      {"K99999999999999999999", "K100000000000000000000", -1},
      {"K5", "K5", 0},
      {"K05", "K5", -1},
  };
  for (const Fall& f : faelle) {
    SCOPED_TRACE(std::string(f.a) + " " + f.b);
    const auto vorzeichen = [](int c) { return (c > 0) - (c < 0); };
    EXPECT_EQ(vorzeichen(VergleicheNatuerlich(f.a, f.b)), f.vorzeichen);
    EXPECT_EQ(vorzeichen(VergleicheNatuerlich(f.b, f.a)), -f.vorzeichen);
  }
}

TEST(Uebersicht, CsvOhneOrdnerIstDateifehler) {
  tests::support::Arbeitsordner ordner("orbalin_uebersicht_csv_fehlt");
  EXPECT_THROW(SchreibeUebersicht((ordner.pfad() / "fehlt" / "U.csv").string(), {}),
               dateien::Dateifehler);
}

}  // namespace
}  // namespace orbalin::test
