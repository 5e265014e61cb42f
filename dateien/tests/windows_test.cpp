// What the file layer promises where Windows differs: names, long paths,
// files other programs hold open, read-only files, device names, the lock.

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "dateien/dateischutz.h"
#include "dateien/ersetzen.h"
#include "dateien/lesen.h"
#include "dateien/pfad.h"
#include "dateien/win32.h"
#include "tests/support/dateien.h"

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using dateien::Pfad;
using dateien::Utf8;
using dateien::intern::Griff;

namespace {

// A handle held by "another program": Windows sharing applies between the
// handles of one process too.
Griff HalteOffen(const std::string& pfad, DWORD teilen) {
  // OPEN_EXISTING creates nothing, so the file must be there already, otherwise the Griff comes
  // back invalid. With teilen 0 no other open for reading or writing succeeds until the returned
  // Griff is destroyed.
  return Griff(::CreateFileW(dateien::intern::LangerPfad(pfad).c_str(), GENERIC_READ, teilen,
                             nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
}

std::wstring Arbeitsverzeichnis() {
  // The first call, given no buffer, returns the size with the closing null, the second the length
  // without it. For "C:\w" that is 5 and then 4, so the resize cuts the null off again.
  std::wstring w(::GetCurrentDirectoryW(0, nullptr), L'\0');
  w.resize(::GetCurrentDirectoryW(static_cast<DWORD>(w.size()), w.data()));
  return w;
}

// Slashes are turned round and "." and ".." resolved before the prefix goes on, and a share gets
// "UNC" in place of its two leading backslashes. The name that already has the prefix keeps even
// its forward slash. The relative case depends on where the test is started, so its expected value
// is built at run time.
TEST(LangerPfad, WirdAbsolutUndNormal) {
  const struct {
    std::string pfad;
    std::wstring lang;
  } faelle[] = {
      {"C:\\a\\b", L"\\\\?\\C:\\a\\b"},
      {"C:/a/b", L"\\\\?\\C:\\a\\b"},
      {"C:\\a\\.\\x\\..\\b", L"\\\\?\\C:\\a\\b"},
      {"\\\\server\\share\\Job\\A.KOR", L"\\\\?\\UNC\\server\\share\\Job\\A.KOR"},
      {"//server/share/Job/A.KOR", L"\\\\?\\UNC\\server\\share\\Job\\A.KOR"},
      {"\\\\?\\C:\\schon/lang", L"\\\\?\\C:\\schon/lang"},
      {"C:\\M\xC3\xBCller Stra\xC3\x9F"
       "e.DAT",
       L"\\\\?\\C:\\M\u00FCller Stra\u00DFe.DAT"},
      {"rel\\x.DAT", L"\\\\?\\" + Arbeitsverzeichnis() + L"\\rel\\x.DAT"},
  };
  for (const auto& f : faelle) EXPECT_EQ(dateien::intern::LangerPfad(f.pfad), f.lang) << f.pfad;
}

// Folders count as well as the last component: "C:\con\A.KOR" fails because of "con". Case,
// extension and a blank before the extension do not rescue a device name. The names with an empty
// reason mark the limits: LPT0, COM10 and CONSOLE are ordinary names, and the components "." and
// ".." do not count as ending in a dot.
TEST(Namensfehler, GeraetenamenUndPunktAmEnde) {
  const struct {
    std::string pfad;
    std::string grund;  // "" when the name is fine
  } faelle[] = {
      {"CON", "„CON“ ist ein Gerätename unter Windows"},
      {"C:\\Job\\NUL.DAT", "„NUL.DAT“ ist ein Gerätename unter Windows"},
      {"aux.kor", "„aux.kor“ ist ein Gerätename unter Windows"},
      {"C:/Job/com1.txt", "„com1.txt“ ist ein Gerätename unter Windows"},
      {"LPT9", "„LPT9“ ist ein Gerätename unter Windows"},
      {"prn .txt", "„prn .txt“ ist ein Gerätename unter Windows"},
      {"C:\\con\\A.KOR", "„con“ ist ein Gerätename unter Windows"},
      {"Name.", "„Name.“ endet auf einen Punkt oder ein Leerzeichen"},
      {"Name ", "„Name “ endet auf einen Punkt oder ein Leerzeichen"},
      {"C:\\Ordner.\\A.KOR", "„Ordner.“ endet auf einen Punkt oder ein Leerzeichen"},
      {"LPT0", ""},
      {"CONSOLE.DAT", ""},
      {"COM10", ""},
      {"..\\.\\A.KOR", ""},
      {"\\\\?\\C:\\A.KOR", ""},
      {"Job Ordner mit Leerzeichen\\M\xC3\xBCller Stra\xC3\x9F"
       "e.DAT",
       ""},
  };
  for (const auto& f : faelle) {
    const std::string grund = dateien::intern::Namensfehler(f.pfad);
    // An empty reason needs the exact comparison, because starts_with("") is true for any text and
    // would let a wrongly refused name pass.
    if (f.grund.empty())
      EXPECT_EQ(grund, "") << f.pfad;
    else
      EXPECT_TRUE(grund.starts_with(f.grund)) << f.pfad << ": " << grund;
  }
}

// A full disk cannot be made under Wine: the codes it gives are mapped.
TEST(Win32Grund, DeutscheGruende) {
  const struct {
    DWORD code;
    std::string grund;
  } faelle[] = {
      {ERROR_DISK_FULL, "Auf dem Gerät ist kein Speicherplatz mehr verfügbar"},
      {ERROR_HANDLE_DISK_FULL, "Auf dem Gerät ist kein Speicherplatz mehr verfügbar"},
      {ERROR_FILE_NOT_FOUND, "Datei oder Verzeichnis nicht gefunden"},
      {ERROR_PATH_NOT_FOUND, "Datei oder Verzeichnis nicht gefunden"},
      {ERROR_ACCESS_DENIED, "Keine Berechtigung"},
      {ERROR_SHARING_VIOLATION,
       "Sie ist von einem anderen Programm geöffnet (z. B. in einer Tabellenkalkulation); bitte "
       "dort schließen"},
      {ERROR_LOCK_VIOLATION,
       "Sie ist von einem anderen Programm geöffnet (z. B. in einer Tabellenkalkulation); bitte "
       "dort schließen"},
      {ERROR_FILENAME_EXCED_RANGE, "Der Dateiname ist zu lang"},
      {ERROR_INVALID_NAME, "Der Name ist unter Windows kein gültiger Datei- oder Ordnername"},
      {ERROR_WRITE_PROTECT, "Das Laufwerk ist schreibgeschützt"},
      {ERROR_BAD_NETPATH, "Die Netzwerkfreigabe ist nicht erreichbar"},
      {ERROR_BAD_NET_NAME, "Die Netzwerkfreigabe ist nicht erreichbar"},
  };
  for (const auto& f : faelle) EXPECT_EQ(dateien::intern::Win32Grund(f.code), f.grund) << f.code;
  // A code without a German text of its own falls back to its number, here 15, with more text in
  // brackets. What follows the bracket is not compared.
  EXPECT_TRUE(dateien::intern::Win32Grund(ERROR_INVALID_DRIVE).starts_with("Systemfehler 15 ("));
}

// GoogleTest builds a new fixture object for each test, so the working folder is set up anew and
// files of one test are not seen by the next.
class WindowsTest : public ::testing::Test {
 protected:
  const tests::support::Arbeitsordner arbeit_{"windows_test"};
  // Initialised from arbeit_, so it has to stay declared after it.
  const std::string ordner_ = Utf8(arbeit_.pfad());

  std::string Name(const std::string& name) const { return Utf8(Pfad(ordner_) / Pfad(name)); }
  // Goes through the reader of the test support and not through LiesDateibytes, so that checks on
  // written files do not lean on the layer under test.
  static std::string Bytes(const std::string& pfad) {
    return tests::support::LiesBytes(Pfad(pfad));
  }
  static void Lege(const std::string& pfad, const std::string& bytes) {
    // A failed ASSERT leaves this helper only. The calling test is marked as failed but runs on.
    ASSERT_TRUE(tests::support::SchreibeBytes(Pfad(pfad), bytes)) << pfad;
  }
  // Temporary files left in a folder.
  static std::vector<std::string> Reste(const std::string& ordner) {
    std::vector<std::string> reste;
    // Looks at the folder itself, not at its subfolders, so a test that writes into a subfolder
    // must pass that one.
    for (const auto& e : fs::directory_iterator(Pfad(ordner))) {
      const std::string n = Utf8(e.path().filename());
      if (n.ends_with(".tmp")) reste.push_back(n);
    }
    return reste;
  }
};

TEST_F(WindowsTest, UmlauteUndLeerzeichenMitSicherung) {
  const std::string ordner = Name("Job Ordner mit Leerzeichen");
  fs::create_directory(Pfad(ordner));
  // The literal stops after \x9F because a hex escape takes in all hex digits that follow, and the
  // "e" of "e.DAT" would be one of them.
  const std::string datei = ordner + "\\M\xC3\xBCller Stra\xC3\x9F" + "e.DAT";
  Lege(datei, "alt\r\n");
  std::string sicherung;
  // The lines are handed over in UTF-8 and converted on writing: the two bytes C3 9F become the
  // single byte DF, and the line gets its "\r\n". The non-null last argument asks for the backup
  // and receives its path.
  dateien::SchreibeTextdatei(datei,
                             {"Gr\xC3\xBC\xC3\x9F"
                              "e"},
                             dateien::Kodierung::Windows1252, &sicherung);
  EXPECT_EQ(Bytes(datei),
            "Gr\xFC\xDF"
            "e\r\n");
  EXPECT_EQ(sicherung, datei + ".bak");
  EXPECT_EQ(Bytes(datei + ".bak"), "alt\r\n");
  // Reading turns the Windows-1252 bytes back into UTF-8 and drops the line end, so the caller
  // gets the text it wrote.
  EXPECT_EQ(dateien::LiesTextdatei(datei).zeilen, std::vector<std::string>{"Gr\xC3\xBC\xC3\x9F"
                                                                           "e"});
  EXPECT_TRUE(Reste(ordner).empty());
}

TEST_F(WindowsTest, PfadUeber260Zeichen) {
  std::string ordner = ordner_;
  while (ordner.size() < 300) ordner += "\\Ordner mit einem langen Namen f\xC3\xBCr Messungen";
  // The filesystem library gets the prefix by hand here. The dateien functions below are given the
  // plain path and have to build the long form themselves.
  ASSERT_TRUE(fs::create_directories(Pfad("\\\\?\\" + ordner)));
  const std::string datei = ordner + "\\Koordinaten.KOR";
  ASSERT_GT(datei.size(), 300u);
  // This first write finds no old file. The second one replaces "1 alt", which must then turn up
  // in the backup, so creating, backing up and replacing are all tried on a long path.
  dateien::SchreibeTextdatei(datei, {"1 alt"});
  std::string sicherung;
  dateien::SchreibeTextdatei(datei, {"1 neu"}, dateien::Kodierung::Windows1252, &sicherung);
  EXPECT_EQ(dateien::LiesDateibytes(datei), "1 neu\r\n");
  EXPECT_EQ(dateien::LiesDateibytes(sicherung), "1 alt\r\n");
  EXPECT_TRUE(dateien::DateiExistiert(datei));
  EXPECT_NE(dateien::Dateikennung(datei), 0u);
  // The same file spelled with a "." component and in lower case, still beyond 260 characters.
  EXPECT_TRUE(dateien::GleicheDatei(datei, ordner + "\\.\\koordinaten.kor"));
  EXPECT_TRUE(Reste("\\\\?\\" + ordner).empty());
}

// Each case makes one obstacle, tries to replace the file "A.KOR" (which
// holds "alt"), and expects a German message; the old file must be whole
// and no temporary file left.
struct Fehlerfall {
  // Becomes the last part of the test's name, so it must be unique and made of letters, digits and
  // underscores.
  const char* name;
  // Sets the obstacle up; what it returns is held while the write runs.
  std::function<std::vector<Griff>(const std::string& datei)> hindernis;
  std::function<void(const std::string& datei)> schreibe;
  // A part of the expected message, looked up with find. It must not be empty, or the check would
  // hold even when nothing was thrown.
  std::string meldung;
};

// GoogleTest finds this by argument lookup, so it has to stay in the namespace of Fehlerfall.
// Without it a failing case would be printed as raw bytes.
void PrintTo(const Fehlerfall& f, std::ostream* os) { *os << f.name; }

void Ersetze(const std::string& datei) { dateien::SchreibeTextdatei(datei, {"neu"}); }

// The non-null pointer is what requests the backup. The path it receives is of no interest here.
void ErsetzeMitSicherung(const std::string& datei) {
  std::string sicherung;
  dateien::SchreibeTextdatei(datei, {"neu"}, dateien::Kodierung::Windows1252, &sicherung);
}

class Fehlerfaelle : public WindowsTest, public ::testing::WithParamInterface<Fehlerfall> {};

TEST_P(Fehlerfaelle, MeldungUndNichtsVerloren) {
  const Fehlerfall& f = GetParam();
  const std::string datei = Name("A.KOR");
  Lege(datei, "alt\r\n");
  std::string meldung;
  {
    // The handles live in this inner block so that they are closed before the file is read below.
    // A handle held without sharing would make that read fail too.
    const std::vector<Griff> gehalten = f.hindernis(datei);
    try {
      f.schreibe(datei);
    } catch (const dateien::Dateifehler& e) {
      meldung = e.what();
    }
  }
  // When nothing was thrown, meldung is still empty and the search fails, so a write that succeeds
  // despite the obstacle is reported here.
  EXPECT_NE(meldung.find(f.meldung), std::string::npos) << meldung;
  ::SetFileAttributesW(dateien::intern::LangerPfad(datei).c_str(), FILE_ATTRIBUTE_NORMAL);
  EXPECT_EQ(Bytes(datei), "alt\r\n");
  EXPECT_TRUE(Reste(ordner_).empty());
}

// Starts just behind the quoted file name. A case that must know which file was blamed puts the
// end of the name in front, as with "A.KOR.bak“ ".
const std::string kOffen =
    "kann nicht geschrieben werden: Sie ist von einem anderen Programm geöffnet (z. B. in einer "
    "Tabellenkalkulation); bitte dort schließen. Es wurde nichts geschrieben.";

// For the case in which the writing step sets up the obstacle itself.
std::vector<Griff> Nichts(const std::string&) { return {}; }

std::vector<Griff> OhneTeilen(const std::string& datei) {
  // Filled with push_back because a Griff can only be moved, and a braced list would have to copy
  // it.
  std::vector<Griff> g;
  g.push_back(HalteOffen(datei, 0));
  // EXPECT and not ASSERT, since ASSERT cannot be used in a function that returns a value.
  EXPECT_TRUE(g.back().Gueltig());
  return g;
}

INSTANTIATE_TEST_SUITE_P(
    Faelle, Fehlerfaelle,
    ::testing::Values(
        Fehlerfall{"offen_ohne_teilen", OhneTeilen, Ersetze, kOffen},
        Fehlerfall{"offen_nur_lesen_geteilt",
                   [](const std::string& datei) {
                     std::vector<Griff> g;
                     // Other readers are let in, but not writing or deleting, and that is enough
                     // to stop the replacement.
                     g.push_back(HalteOffen(datei, FILE_SHARE_READ));
                     return g;
                   },
                   Ersetze, kOffen},
        Fehlerfall{"offen_pruefe_ausgabe", OhneTeilen,
                   [](const std::string& datei) { dateien::PruefeAusgabe(datei); }, kOffen},
        // Opened by the other program while the run computes.
        Fehlerfall{"offen_erst_beim_ersetzen", Nichts,
                   [](const std::string& datei) {
                     // The writer is created and filled while the file is still free, so the
                     // obstacle is first met in Uebernehmen. When that throws, g is destroyed
                     // before s, and the file is free again by the time the writer's destructor
                     // runs.
                     dateien::Textschreiber s(datei);
                     s.Zeile("neu");
                     const Griff g = HalteOffen(datei, 0);
                     s.Uebernehmen();
                   },
                   kOffen},
        Fehlerfall{"sicherung_offen",
                   [](const std::string& datei) {
                     // HalteOffen opens existing files only, so an old backup has to be laid down
                     // before it can be held.
                     EXPECT_TRUE(tests::support::SchreibeBytes(Pfad(datei + ".bak"), "b"));
                     return OhneTeilen(datei + ".bak");
                   },
                   ErsetzeMitSicherung, "A.KOR.bak“ " + kOffen},
        Fehlerfall{"schreibgeschuetzt",
                   [](const std::string& datei) {
                     ::SetFileAttributesW(dateien::intern::LangerPfad(datei).c_str(),
                                          FILE_ATTRIBUTE_READONLY);
                     // The attribute stays on the file after this function returns, so there is no
                     // handle to hold.
                     return std::vector<Griff>{};
                   },
                   Ersetze,
                   "kann nicht geschrieben werden: Keine Berechtigung (die Datei ist "
                   "schreibgeschützt)"},
        Fehlerfall{"sicherung_schreibgeschuetzt",
                   [](const std::string& datei) {
                     // A.KOR itself could be replaced here. It is the old backup that cannot be
                     // overwritten, and the message must name that file.
                     EXPECT_TRUE(tests::support::SchreibeBytes(Pfad(datei + ".bak"), "b"));
                     ::SetFileAttributesW(dateien::intern::LangerPfad(datei + ".bak").c_str(),
                                          FILE_ATTRIBUTE_READONLY);
                     return std::vector<Griff>{};
                   },
                   ErsetzeMitSicherung,
                   "A.KOR.bak“ kann nicht geschrieben werden: Keine Berechtigung (die Datei ist "
                   "schreibgeschützt)"}),
    [](const auto& fall) { return std::string(fall.param.name); });

TEST_F(WindowsTest, GeraetenamenUndPunktAmEndeWerdenNieGeschrieben) {
  const struct {
    std::string name;
    std::string grund;
  } faelle[] = {
      {"CON", "„CON“ ist ein Gerätename unter Windows und kann nicht als Dateiname dienen"},
      {"NUL.DAT", "„NUL.DAT“ ist ein Gerätename unter Windows und kann nicht als Dateiname dienen"},
      {"aux.kor", "„aux.kor“ ist ein Gerätename unter Windows und kann nicht als Dateiname dienen"},
      {"Name.",
       "„Name.“ endet auf einen Punkt oder ein Leerzeichen und kann unter Windows nicht als "
       "Dateiname dienen"},
      {"Name ",
       "„Name “ endet auf einen Punkt oder ein Leerzeichen und kann unter Windows nicht als "
       "Dateiname dienen"},
  };
  for (const auto& f : faelle) {
    const std::string datei = Name(f.name);
    const std::string erwartet =
        "Die Datei „" + datei + "“ kann nicht geschrieben werden: " + f.grund;
    try {
      dateien::SchreibeTextdatei(datei, {"x"});
      // Reached only if the write did not throw.
      ADD_FAILURE() << f.name;
    } catch (const dateien::Dateifehler& e) {
      EXPECT_EQ(std::string(e.what()), erwartet);
    }
    try {
      // The check made ahead of a run must refuse the name with the same words as the write
      // itself.
      dateien::PruefeAusgabe(datei);
      ADD_FAILURE() << f.name;
    } catch (const dateien::Dateifehler& e) {
      EXPECT_EQ(std::string(e.what()), erwartet);
    }
    EXPECT_THROW(dateien::LiesDateibytes(datei), dateien::Dateifehler);
    EXPECT_EQ(dateien::ErsetzteDatei(datei), "");
  }
  // Even a short-lived success would show here, because under the long form a file called "Name."
  // can really come into being.
  EXPECT_TRUE(fs::is_empty(arbeit_.pfad()));
}

TEST_F(WindowsTest, LesenNebenEinerTabellenkalkulation) {
  const std::string datei = Name("Offen.KOR");
  Lege(datei, "1 2 3\r\n");
  {
    // A spreadsheet that shares reading leaves the file readable.
    const Griff g = HalteOffen(datei, FILE_SHARE_READ);
    // Without a valid handle the read below would succeed for the wrong reason and prove nothing.
    ASSERT_TRUE(g.Gueltig());
    EXPECT_EQ(dateien::LiesDateibytes(datei), "1 2 3\r\n");
  }
  // The block above has closed its handle by now. Had it still been open for reading, this
  // exclusive open would fail.
  const Griff g = HalteOffen(datei, 0);
  ASSERT_TRUE(g.Gueltig());
  try {
    dateien::LiesDateibytes(datei);
    ADD_FAILURE();
  } catch (const dateien::Dateifehler& e) {
    EXPECT_EQ(std::string(e.what()),
              "Die Datei „" + datei +
                  "“ kann nicht geöffnet werden: Sie ist von einem anderen Programm geöffnet (z. "
                  "B. in einer Tabellenkalkulation); bitte dort schließen");
  }
}

TEST_F(WindowsTest, SperreZwischenZweiLaeufen) {
  const std::string datei = Name("Netz.KOR");
  // Held in an optional so that the lock can be released in the middle of the test.
  std::optional<dateien::Dateisperre> erste;
  erste.emplace(datei, 1s, nullptr);
  const std::string sperrdatei = dateien::Dateisperre::Sperrdatei(datei);
  EXPECT_NE(
      ::GetFileAttributesW(dateien::intern::LangerPfad(sperrdatei).c_str()) & FILE_ATTRIBUTE_HIDDEN,
      0u);
  int gewartet = 0;
  try {
    // Waits at most 300 ms and calls the function while it waits. The message is expected to give
    // this short wait as 1 s, not 0 s.
    dateien::Dateisperre zweite(datei, 300ms, [&] { ++gewartet; });
    ADD_FAILURE();
  } catch (const dateien::Dateifehler& e) {
    EXPECT_EQ(std::string(e.what()),
              "Die Koordinatendatei „" + datei +
                  "“ wird seit 1 s von einem anderen Lauf geschrieben. Der Lauf wurde beendet, es "
                  "wurde keine Datei geschrieben.");
  }
  EXPECT_GT(gewartet, 0);
  erste.reset();
  // The temporary takes the lock and releases it at the end of the statement, so the lock file
  // must be gone on the next line.
  EXPECT_NO_THROW(dateien::Dateisperre(datei, 300ms, nullptr));
  EXPECT_FALSE(fs::exists(Pfad(sperrdatei)));
}

TEST_F(WindowsTest, DreiDateienAlsSatzDieDritteOffen) {
  const std::string namen[] = {Name("Erg.DAT"), Name("Erg.LST"), Name("Erg.KOR")};
  for (const auto& n : namen) Lege(n, "alt\r\n");
  dateien::Textschreiber a(namen[0]), b(namen[1]), c(namen[2]);
  // Asks for a backup of the first file only, so that the test can also tell whether a backup
  // outlives a failed set.
  a.SichereAlteDatei(true);
  for (auto* s : {&a, &b, &c}) s->Zeile("neu");
  {
    const Griff g = HalteOffen(namen[2], 0);
    ASSERT_TRUE(g.Gueltig());
    try {
      dateien::UebernehmeAlle({&a, &b, &c});
      ADD_FAILURE();
    } catch (const dateien::Dateifehler& e) {
      EXPECT_NE(std::string(e.what()).find("Erg.KOR“ " + kOffen), std::string::npos) << e.what();
    }
  }
  // The first two files could have been replaced, yet they must hold the old bytes as well: the
  // set is taken over whole or not at all.
  for (const auto& n : namen) EXPECT_EQ(Bytes(n), "alt\r\n") << n;
  EXPECT_FALSE(fs::exists(Pfad(namen[0] + ".bak")));
  // The three writers still exist at this point, so the failed takeover itself must have removed
  // their temporary files.
  EXPECT_TRUE(Reste(ordner_).empty());
}

// ReplaceFileW: the new file keeps what the user set on the old one.
TEST_F(WindowsTest, ErsetzteDateiBehaeltIhreAttribute) {
  const std::string datei = Name("Versteckt.KOR");
  Lege(datei, "alt\r\n");
  const std::wstring lang = dateien::intern::LangerPfad(datei);
  ASSERT_TRUE(::SetFileAttributesW(lang.c_str(), FILE_ATTRIBUTE_HIDDEN));
  dateien::SchreibeTextdatei(datei, {"neu"});
  EXPECT_EQ(Bytes(datei), "neu\r\n");
  EXPECT_NE(::GetFileAttributesW(lang.c_str()) & FILE_ATTRIBUTE_HIDDEN, 0u);
}

// The temporary file is read back while it is still open for writing.
TEST_F(WindowsTest, GleichWieAlteDateiVergleichtDieBytes) {
  const std::string datei = Name("K.KOR");
  Lege(datei, "1 2\r\n");
  const struct {
    std::string zeile;
    bool gleich;
  } faelle[] = {{"1 2", true}, {"1 3", false}, {"1 2 ", false}};
  for (const auto& f : faelle) {
    dateien::Textschreiber s(datei);
    s.Zeile(f.zeile);
    // Written out, "1 2" gives the same five bytes as the old file, "1 3" differs in one byte at
    // equal length, and "1 2 " is one byte longer. Uebernehmen is not called, so K.KOR stays the
    // same for the next round and the writer's destructor has to clear its temporary file.
    EXPECT_EQ(s.GleichWieAlteDatei(), f.gleich) << f.zeile;
  }
  EXPECT_TRUE(Reste(ordner_).empty());
}

TEST_F(WindowsTest, GleicheDateiOhneRuecksichtAufGrossschreibung) {
  Lege(Name("a.dat"), "x");
  EXPECT_TRUE(dateien::GleicheDatei(Name("a.dat"), Name("A.DAT")));
  // Neither of these files exists, so there is no file identity to compare and the names must
  // decide, again without regard to case.
  EXPECT_TRUE(dateien::GleicheDatei(Name("neu.lst"), Name("NEU.LST")));
  EXPECT_TRUE(dateien::GleicheDatei(Name("a.dat"), ordner_ + "/./a.dat"));
  EXPECT_FALSE(dateien::GleicheDatei(Name("a.dat"), Name("b.dat")));
}

}  // namespace
