// orbalin-import as a user calls it, and a raw input to orbalin-batch:
// exit status, stdout, stderr and the files left behind.

#include <gtest/gtest.h>
#ifndef _WIN32
#include <sys/stat.h>
#include <unistd.h>
#endif

#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "tests/support/dateien.h"
#include "tests/support/programm.h"

namespace fs = std::filesystem;
using tests::support::LiesBytes;
using tests::support::SchreibeBytes;

namespace {

const fs::path kRohdaten = fs::path(ORBALIN_TESTDATEN) / "rohdaten";

using Ergebnis = tests::support::Programmlauf;

class OrbalinImport : public ::testing::Test {
 protected:
  void SetUp() override { fs::copy_file(kRohdaten / "kugel.gsi", ordner / "kugel.gsi"); }

  // In the scratch folder, so that names in the output are as given.
  Ergebnis Starte(const std::string& programm, const std::vector<std::string>& argumente) {
    return tests::support::StarteProgrammIm(programm, argumente, ordner);
  }
  Ergebnis Import(const std::vector<std::string>& argumente) {
    return Starte(ORBALIN_IMPORT, argumente);
  }
  std::string Datei(const std::string& name) const { return LiesBytes(ordner / name); }

  const tests::support::Arbeitsordner arbeit_{
      "orbalin_import_" +
      std::string(::testing::UnitTest::GetInstance()->current_test_info()->name())};
  const fs::path& ordner = arbeit_.pfad();
};

// The summary and the observation file, checked by hand once: the station,
// the four sphere observations with radius and code, the target without a
// distance and the broken record as comments, the message with the line.
TEST_F(OrbalinImport, GuteDateiGibtZusammenfassungUndBeobachtungsdatei) {
  const Ergebnis e = Import({"kugel.gsi"});
  EXPECT_EQ(e.status, 0) << e.err;
  EXPECT_EQ(e.err, "");
  EXPECT_EQ(e.out, LiesBytes(kRohdaten / "erwartet" / "kugel_import.txt"));
  EXPECT_EQ(Datei("kugel.DAT"), LiesBytes(kRohdaten / "erwartet" / "kugel.DAT"));
  EXPECT_FALSE(fs::exists(ordner / "kugel.DAT.bak"));

  // The same again: the file already holds these lines and stays.
  const auto zeit = fs::last_write_time(ordner / "kugel.DAT");
  const Ergebnis nochmal = Import({"kugel.gsi"});
  EXPECT_EQ(nochmal.status, 0) << nochmal.err;
  EXPECT_NE(nochmal.out.find("enthält diese Zeilen schon"), std::string::npos) << nochmal.out;
  EXPECT_EQ(fs::last_write_time(ordner / "kugel.DAT"), zeit);
}

// A raw file's 8-bit text is Windows-1252 and stays so in the observation
// file: an umlaut in a code is kept, not lost.
TEST_F(OrbalinImport, UmlauteBleiben) {
  ASSERT_TRUE(SchreibeBytes(
      ordner / "u.gsi",
      "*110001+00000000000000S1 88..16+0000000000015000 \r\n"
      "*110002+00000000000000K1 21.322+0000000004986229 22.322+0000000009784109 "
      "31..06+0000000000200450 87..16+0000000000000800 71....+00000000Schacht\xFC \r\n"));
  const Ergebnis e = Import({"u.gsi"});
  EXPECT_EQ(e.status, 0) << e.err;
  EXPECT_NE(Datei("u.DAT").find(" Schacht\xFC\r\n"), std::string::npos) << Datei("u.DAT");
}

// Field data of real instruments (see rohdaten/README.md) is recognised,
// converted and run to its end. One line of each, checked by hand against
// the raw record, holds each file's units: gon and mm, DMS in M5, decimal
// degrees in SDR33, DMS and 1/10 mm in GSI-16 with a station line. The
// records: network.GSI line 2; 180416-1.m5 line 9 (340°01'05" = 377.7978
// gon, 91°16'19" = 101.4133 gon) with th 1.534 from line 7; 20151125.sdr
// line 24 (212.36416667° = 235.96018519 gon, 122.85694444° = 136.50771604
// gon); gsisample.gsi lines 1 and 2 (359°59'56.1" = 399.99880 gon,
// 93°25'00.6" = 103.79648 gon, 578473 tenths of a mm = 57.8473 m).
TEST_F(OrbalinImport, EchteRohdatenLaufenDurch) {
  struct Fall {
    std::string datei, format, dat, zeile;
  };
  const Fall faelle[] = {{"network.GSI", "Format: Leica GSI", "network.DAT",
                          "\r\nBP03 169.01313 29.4620 99.55914 1.5650 -----\r\n"},
                         {"180416-1.m5", "Format: Zeiss M5", "180416-1.DAT",
                          "\r\n2 377.7978 6.5520 101.4133 1.5340\r\n"},
                         {"20151125.sdr", "Format: Sokkia SDR33", "20151125.DAT",
                          "\r\n0004 235.96018519 79.32300000 136.50771604 0.00000000\r\n"},
                         {"gsisample.gsi", "Format: Leica GSI", "gsisample.DAT",
                          "-8 1.6450\r\n9 399.99880 57.8473 103.79648 1.4210\r\n"}};
  for (const Fall& fall : faelle) {
    SCOPED_TRACE(fall.datei);
    fs::copy_file(kRohdaten / fall.datei, ordner / fall.datei);
    const Ergebnis e = Import({fall.datei});
    EXPECT_EQ(e.status, 0) << e.err;
    EXPECT_NE(e.out.find(fall.format), std::string::npos) << e.out;
    EXPECT_NE(e.out.find("Meldungen: 0\n"), std::string::npos) << e.out;
    EXPECT_NE(Datei(fall.dat).find(fall.zeile), std::string::npos) << Datei(fall.dat);
    const Ergebnis lauf = Starte(ORBALIN_BATCH, {fall.dat, "AUS_" + fall.dat});
    EXPECT_EQ(lauf.status, 0) << lauf.err;
    EXPECT_TRUE(fs::exists(ordner / ("AUS_" + fall.dat)));
  }
}

TEST_F(OrbalinImport, UnbekannteDateiSchreibtNichts) {
  ASSERT_TRUE(SchreibeBytes(ordner / "Messung.DAT", "-ST1 1.5\r\nK1 1 2 3 0.08\r\n"));
  ASSERT_TRUE(SchreibeBytes(ordner / "leer.gsi", ""));
  struct Fall {
    std::vector<std::string> argumente;
    std::string meldung;
  };
  const Fall faelle[] = {
      {{"Messung.DAT", "A.DAT"}, "Messung.DAT"},
      {{"leer.gsi"}, "leer.gsi"},
      {{"fehlt.gsi"}, "fehlt.gsi"},
      {{"--format", "m5", "kugel.gsi", "A.DAT"}, "kugel.gsi"},
  };
  for (const Fall& fall : faelle) {
    SCOPED_TRACE(::testing::PrintToString(fall.argumente));
    const Ergebnis e = Import(fall.argumente);
    EXPECT_EQ(e.status, 1);
    EXPECT_EQ(e.out, "");
    EXPECT_NE(e.err.find(fall.meldung), std::string::npos) << e.err;
    EXPECT_EQ(e.err.find("Aufruf:"), std::string::npos) << e.err;
  }
  EXPECT_FALSE(fs::exists(ordner / "A.DAT"));
  EXPECT_FALSE(fs::exists(ordner / "leer.DAT"));
}

TEST_F(OrbalinImport, FalscherAufrufGibtStatus2) {
  const std::vector<std::vector<std::string>> faelle = {
      {},
      {"kugel.gsi", "A.DAT", "B.DAT"},
      {"--kor"},
      {"kugel.gsi", "--kor"},
      {"kugel.gsi", "--kor", ""},
      {"--format", "leica", "kugel.gsi"},
      {"--format", "r4", "kugel.gsi"},  // no reader, so not offered
      {"--format", "rec500", "kugel.gsi"},
      {"kugel.gsi", "--format"},
      {"--schnell", "kugel.gsi"},
      {""},
  };
  for (const auto& argumente : faelle) {
    SCOPED_TRACE(::testing::PrintToString(argumente));
    const Ergebnis e = Import(argumente);
    EXPECT_EQ(e.status, 2);
    EXPECT_EQ(e.out, "");
    EXPECT_NE(e.err.find("Aufruf: orbalin-import ROHDATEI"), std::string::npos) << e.err;
  }
  EXPECT_FALSE(fs::exists(ordner / "kugel.DAT"));
}

TEST_F(OrbalinImport, HilfeUndVersion) {
  const Ergebnis hilfe = Import({"--help"});
  EXPECT_EQ(hilfe.status, 0);
  EXPECT_TRUE(hilfe.out.starts_with("Aufruf: orbalin-import ROHDATEI [AUSGABE.DAT]")) << hilfe.out;
  EXPECT_NE(hilfe.out.find("Rückgabewert"), std::string::npos);
  EXPECT_EQ(hilfe.err, "");
  const Ergebnis version = Import({"--version"});
  EXPECT_EQ(version.status, 0);
  EXPECT_TRUE(version.out.starts_with("Orbalin ")) << version.out;
}

// "-h" is the help as "--help" is, unless a wrong argument comes first; an
// option the program does not know is named, cut to a quote's length.
TEST_F(OrbalinImport, KurzeHilfeUndUnbekannteOption) {
  struct Fall {
    std::vector<std::string> argumente;
    int status;
    std::string out;  // its start
    std::string err;  // its first line
  };
  const std::string lang(200, 'x');
  const Fall faelle[] = {
      {{"-h"}, 0, "Aufruf: orbalin-import ROHDATEI [AUSGABE.DAT]", ""},
      {{"kugel.gsi", "-h", "--schnell"}, 0, "Aufruf: orbalin-import ROHDATEI [AUSGABE.DAT]", ""},
      {{"--schnell", "kugel.gsi"}, 2, "", "orbalin-import: unbekannte Option --schnell\n"},
      {{"kugel.gsi", "--" + lang},
       2,
       "",
       "orbalin-import: unbekannte Option --" + lang.substr(0, 78) + "…\n"},
  };
  for (const Fall& f : faelle) {
    SCOPED_TRACE(::testing::PrintToString(f.argumente));
    const Ergebnis e = Import(f.argumente);
    EXPECT_EQ(e.status, f.status);
    EXPECT_TRUE(e.out.starts_with(f.out)) << e.out;
    EXPECT_EQ(e.err.substr(0, e.err.find('\n') + 1), f.err);
    if (f.status == 0) {
      EXPECT_EQ(e.out, Import({"--help"}).out);
    }
  }
  EXPECT_FALSE(fs::exists(ordner / "kugel.DAT"));
}

// Without --overwrite an existing file is not replaced (stdin is no
// terminal: the answer is No), and the call fails; with it the old file is
// kept as NAME.bak.
TEST_F(OrbalinImport, VorhandeneAusgabeNurMitOverwrite) {
  ASSERT_TRUE(SchreibeBytes(ordner / "kugel.DAT", "alt\r\n"));
  const Ergebnis nein = Import({"kugel.gsi"});
  EXPECT_EQ(nein.status, 1);
  EXPECT_NE(nein.err.find("Beobachtungsdatei überschreiben (Datei „kugel.DAT“ im Ordner"),
            std::string::npos)
      << nein.err;
  EXPECT_NE(nein.out.find("Beobachtungsdatei nicht geschrieben: kugel.DAT bleibt unverändert"),
            std::string::npos)
      << nein.out;
  EXPECT_EQ(Datei("kugel.DAT"), "alt\r\n");
  EXPECT_FALSE(fs::exists(ordner / "kugel.DAT.bak"));

  const Ergebnis ja = Import({"--overwrite", "kugel.gsi"});
  EXPECT_EQ(ja.status, 0) << ja.err;
  EXPECT_NE(ja.out.find("Sicherung der alten Datei: kugel.DAT.bak"), std::string::npos) << ja.out;
  EXPECT_EQ(Datei("kugel.DAT.bak"), "alt\r\n");
  EXPECT_EQ(Datei("kugel.DAT"), LiesBytes(kRohdaten / "erwartet" / "kugel.DAT"));
}

// No output may take the raw file's place, nor the coordinate file the
// observation file's.
TEST_F(OrbalinImport, KeineAusgabeAnStelleDerRohdatei) {
  const std::string roh = Datei("kugel.gsi");
  const std::vector<std::vector<std::string>> faelle = {
      {"--overwrite", "kugel.gsi", "kugel.gsi"},
      {"--overwrite", "kugel.gsi", "./kugel.gsi"},
      {"--overwrite", "--kor", "kugel.gsi", "kugel.gsi", "A.DAT"},
      {"--overwrite", "--kor", "A.DAT", "kugel.gsi", "A.DAT"},
  };
  for (const auto& argumente : faelle) {
    SCOPED_TRACE(::testing::PrintToString(argumente));
    const Ergebnis e = Import(argumente);
    EXPECT_EQ(e.status, 1);
    EXPECT_NE(e.err.find("überschreiben"), std::string::npos) << e.err;
    EXPECT_EQ(Datei("kugel.gsi"), roh);
    EXPECT_FALSE(fs::exists(ordner / "A.DAT"));
  }
}

// The raw file's coordinates join an existing coordinate file the way a
// run's centres do: a known point gets the new coordinates and keeps its
// code and remark, the others stay, new ones are appended. An existing file
// is replaced only on Yes.
TEST_F(OrbalinImport, KoordinatenInVorhandeneKor) {
  const std::string alt =
      "*Punktnummer         Rechts         Hoch          Höhe   Code Bemerkung\r\n"
      "             ST9   4500000.000   5600000.000    300.000 SP Bolzen\r\n"
      "             FP2         1.000         2.000      3.000 FP Pfeiler\r\n";
  ASSERT_TRUE(SchreibeBytes(ordner / "P.KOR", alt));
  const Ergebnis nein = Import({"--kor", "P.KOR", "kugel.gsi"});
  EXPECT_EQ(nein.status, 1);
  EXPECT_NE(nein.err.find("Koordinatendatei überschreiben (Datei „P.KOR“ im Ordner"),
            std::string::npos)
      << nein.err;
  EXPECT_EQ(Datei("P.KOR"), alt);
  EXPECT_TRUE(fs::exists(ordner / "kugel.DAT"));

  const Ergebnis ja = Import({"--overwrite", "--kor", "P.KOR", "kugel.gsi"});
  EXPECT_EQ(ja.status, 0) << ja.err;
  EXPECT_EQ(Datei("P.KOR.bak"), alt);
  EXPECT_EQ(Datei("P.KOR"), LiesBytes(kRohdaten / "erwartet" / "P.KOR"));
  EXPECT_NE(ja.out.find("Koordinatendatei geschrieben: P.KOR"), std::string::npos) << ja.out;

  // A new coordinate file needs no question.
  const Ergebnis neu = Import({"--kor", "N.KOR", "kugel.gsi", "B.DAT"});
  EXPECT_EQ(neu.status, 0) << neu.err;
  EXPECT_TRUE(fs::exists(ordner / "N.KOR"));
}

// orbalin-batch takes the raw file as its input: converted beside it first,
// the summary opens the protocol, and the run gives the centre the
// observation file would give.
TEST_F(OrbalinImport, BatchRechnetRohdaten) {
  const Ergebnis roh = Starte(ORBALIN_BATCH, {"kugel.gsi", "AUS.DAT"});
  EXPECT_EQ(roh.status, 0) << roh.err;
  EXPECT_EQ(roh.out, "1 Punkte zenrtiert\n");
  EXPECT_EQ(Datei("kugel.DAT"), LiesBytes(kRohdaten / "erwartet" / "kugel.DAT"));
  const std::string protokoll = Datei("AUS.LST");
  EXPECT_TRUE(protokoll.starts_with("Rohdaten: kugel.gsi\r\nFormat: Leica GSI")) << protokoll;

  fs::copy_file(ordner / "kugel.DAT", ordner / "DIREKT.DAT");
  const Ergebnis direkt = Starte(ORBALIN_BATCH, {"DIREKT.DAT", "AUS2.DAT"});
  EXPECT_EQ(direkt.status, 0) << direkt.err;
  EXPECT_EQ(Datei("AUS.DAT"), Datei("AUS2.DAT"));
  const std::string ohneVorspann = Datei("AUS2.LST");
  ASSERT_GT(protokoll.size(), ohneVorspann.size());
  EXPECT_TRUE(protokoll.ends_with(ohneVorspann));

  // Once more: the converted file is the same and stays; a different one
  // is replaced only on Yes, and No computes nothing.
  EXPECT_EQ(Starte(ORBALIN_BATCH, {"--overwrite", "kugel.gsi", "AUS.DAT"}).status, 0);
  ASSERT_TRUE(SchreibeBytes(ordner / "kugel.DAT", "anders\r\n"));
  fs::remove(ordner / "AUS3.DAT");
  const Ergebnis nein = Starte(ORBALIN_BATCH, {"kugel.gsi", "AUS3.DAT"});
  EXPECT_EQ(nein.status, 1);
  EXPECT_NE(nein.err.find("Beobachtungsdatei aus Rohdaten überschreiben (Datei „kugel.DAT“"),
            std::string::npos)
      << nein.err;
  EXPECT_EQ(Datei("kugel.DAT"), "anders\r\n");
  EXPECT_FALSE(fs::exists(ordner / "AUS3.DAT"));

  // The output must not replace the raw file.
  const Ergebnis ueber = Starte(ORBALIN_BATCH, {"--overwrite", "kugel.gsi", "kugel.gsi"});
  EXPECT_EQ(ueber.status, 1);
  EXPECT_NE(ueber.err.find("würde die Rohdatei"), std::string::npos) << ueber.err;
  EXPECT_EQ(Datei("kugel.gsi"), LiesBytes(kRohdaten / "kugel.gsi"));
}

#ifndef _WIN32
std::set<std::string> Namen(const fs::path& ordner) {
  std::set<std::string> namen;
  for (const auto& e : fs::directory_iterator(ordner)) namen.insert(e.path().filename().string());
  return namen;
}

// The raw file, the observation file made from it and that file's backup
// take part in the one check of all the run's files: no output, no link to
// one and no other backup may replace them, and a run refused for any of
// its files writes nothing at all, the converted file included, and prints
// no count on stdout.
TEST_F(OrbalinImport, RohdatenlaufPrueftAlleDateienVorDemSchreiben) {
  ASSERT_TRUE(SchreibeBytes(ordner / "kugel.DAT", "alt\r\n"));
  ASSERT_TRUE(SchreibeBytes(ordner / "Messung.KOR", "   P1   1.000   2.000   3.000\r\n"));
  fs::create_symlink("kugel.gsi", ordner / "S.csv");
  fs::create_symlink("kugel.DAT", ordner / "D.csv");
  struct Fall {
    std::vector<std::string> argumente;
    const char* meldung;
  };
  const Fall faelle[] = {
      {{"--overwrite", "--summary", "kugel.gsi", "kugel.gsi", "E.DAT"}, "würde die Rohdatei"},
      {{"--overwrite", "--summary", "S.csv", "kugel.gsi", "E.DAT"}, "würde die Rohdatei"},
#ifdef ORBALIN_PDF
      {{"--overwrite", "--pdf", "kugel.gsi", "kugel.gsi", "E.DAT"}, "würde die Rohdatei"},
#endif
      {{"--overwrite", "--summary", "kugel.DAT.bak", "kugel.gsi", "E.DAT"},
       "würde die Sicherungskopie"},
      {{"--overwrite", "--summary", "kugel.DAT", "kugel.gsi", "E.DAT"},
       "würde die Beobachtungsdatei aus den Rohdaten"},
      {{"--overwrite", "--summary", "D.csv", "kugel.gsi", "E.DAT"},
       "würde die Beobachtungsdatei aus den Rohdaten"},
      {{"--overwrite", "--no-backup", "kugel.gsi", "E.DAT", "kugel.DAT"},
       "würde die Koordinatendatei"},
      {{"--overwrite", "kugel.gsi", "fehlt/E.DAT"}, "Der Ordner existiert nicht"},
  };
  const std::set<std::string> vorher = Namen(ordner);
  for (const Fall& f : faelle) {
    SCOPED_TRACE(::testing::PrintToString(f.argumente));
    const Ergebnis e = Starte(ORBALIN_BATCH, f.argumente);
    EXPECT_EQ(e.status, 1);
    EXPECT_NE(e.err.find(f.meldung), std::string::npos) << e.err;
    EXPECT_EQ(e.out, "");
    EXPECT_EQ(Datei("kugel.gsi"), LiesBytes(kRohdaten / "kugel.gsi"));
    EXPECT_EQ(Datei("kugel.DAT"), "alt\r\n");
    EXPECT_EQ(Namen(ordner), vorher);
  }
}

// Another user's pipe in a shared sticky folder, at the name of the
// converted file, the protocol, the summary or the PDF, would receive the
// protocol and the field data: refused like another user's link, before
// anything is converted into it or computed.
TEST_F(OrbalinImport, FremdePipeImGeteiltenOrdner) {
  if (::geteuid() != 0) GTEST_SKIP() << "only root can give a pipe to another user";
  const fs::path geteilt = ordner / "geteilt";
  fs::create_directory(geteilt);
  ASSERT_EQ(::chmod(geteilt.c_str(), 01777), 0);
  fs::copy_file(ordner / "kugel.gsi", geteilt / "M.gsi");
  std::vector<const char*> namen = {"M.DAT", "E.LST", "U.csv"};
#ifdef ORBALIN_PDF
  namen.push_back("P.pdf");
#endif
  for (const char* name : namen) {
    SCOPED_TRACE(name);
    const fs::path pipe = geteilt / name;
    ASSERT_EQ(::mkfifo(pipe.c_str(), 0666), 0);
    ASSERT_EQ(
        ::chown(pipe.c_str(), tests::support::kAndererBenutzer, tests::support::kAndererBenutzer),
        0);
    const std::set<std::string> vorher = Namen(geteilt);
    std::vector<std::string> argumente = {"--overwrite", "--summary", (geteilt / "U.csv").string()};
#ifdef ORBALIN_PDF
    argumente.insert(argumente.end(), {"--pdf", (geteilt / "P.pdf").string()});
#endif
    argumente.insert(argumente.end(), {(geteilt / "M.gsi").string(), (geteilt / "E.DAT").string()});
    const Ergebnis e = Starte(ORBALIN_BATCH, argumente);
    EXPECT_EQ(e.status, 1);
    EXPECT_NE(
        e.err.find("„" + pipe.string() + "“ ist eine Pipe oder ein Gerät des Benutzers „nobody“"),
        std::string::npos)
        << e.err;
    EXPECT_EQ(e.out, "");
    EXPECT_EQ(Namen(geteilt), vorher);
    fs::remove(pipe);
  }
}
#endif

// A raw file without a single observation says so; it is still converted.
TEST_F(OrbalinImport, RohdateiOhneBeobachtungenSagtEs) {
  ASSERT_TRUE(
      SchreibeBytes(ordner / "fest.gsi",
                    "*110008+0000000000000FP2 81..16+0000045001234567 82..16+0000056001234567 "
                    "83..16+0000000003001234 \r\n"));
  const Ergebnis e = Starte(ORBALIN_BATCH, {"fest.gsi", "AUS.DAT"});
  EXPECT_EQ(e.status, 0) << e.err;
  EXPECT_NE(e.err.find("Die Rohdatei „fest.gsi“ enthält keine Beobachtungen"), std::string::npos)
      << e.err;
  EXPECT_TRUE(fs::exists(ordner / "fest.DAT"));
}

}  // namespace
