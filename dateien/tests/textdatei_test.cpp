#include "dateien/ersetzen.h"
#include "dateien/lesen.h"

#include <gtest/gtest.h>
#ifndef _WIN32
#include <fcntl.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#endif

#include <chrono>

#include <cctype>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <optional>
#include <set>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "tests/support/dateien.h"

namespace fs = std::filesystem;
using dateien::Kodierung;
using tests::support::LiesBytes;
using tests::support::SchreibeBytes;

namespace {

std::set<std::string> Inhalt(const fs::path& ordner) {
  std::set<std::string> namen;
  for (const auto& e : fs::directory_iterator(ordner)) namen.insert(e.path().filename().string());
  return namen;
}

#ifdef _WIN32
bool IstRoot() { return false; }
// A read-only file's reason names the attribute the user sees.
const std::string kSchreibschutz = "Keine Berechtigung (die Datei ist schreibgeschützt)";
#else
bool IstRoot() { return ::geteuid() == 0; }
const std::string kSchreibschutz = "Keine Berechtigung";

// A file size limit while it lives, its signal ignored: writes beyond it
// fail as on a full disk, for root too.
class Dateigrenze {
 public:
  explicit Dateigrenze(rlim_t bytes) : handler_(::signal(SIGXFSZ, SIG_IGN)) {
    EXPECT_EQ(::getrlimit(RLIMIT_FSIZE, &vorher_), 0);
    struct rlimit klein = vorher_;
    klein.rlim_cur = bytes;
    EXPECT_EQ(::setrlimit(RLIMIT_FSIZE, &klein), 0);
  }
  ~Dateigrenze() {
    ::setrlimit(RLIMIT_FSIZE, &vorher_);
    ::signal(SIGXFSZ, handler_);
  }
  Dateigrenze(const Dateigrenze&) = delete;
  Dateigrenze& operator=(const Dateigrenze&) = delete;

 private:
  struct rlimit vorher_ {};
  void (*handler_)(int);
};
#endif

class TextdateiTest : public ::testing::Test {
 protected:
  const tests::support::Arbeitsordner arbeit_{"textdatei_test"};
  const fs::path& ordner_ = arbeit_.pfad();
};

TEST(Windows1252, JedesByteUeberstehtDenHinUndRueckweg) {
  std::string alle;
  for (int b = 0; b < 256; ++b) alle.push_back(static_cast<char>(b));
  const std::string utf8 = dateien::Windows1252NachUtf8(alle);
  EXPECT_EQ(dateien::Utf8NachWindows1252(utf8), alle);
}

TEST(Windows1252, ZeichenEinesBytes) {
  const std::pair<unsigned char, char16_t> faelle[] = {
      {0x00, 0x0000}, {0x41, 0x0041}, {0x7F, 0x007F}, {0x80, 0x20AC},
      {0x81, 0x0081}, {0x8A, 0x0160}, {0x9D, 0x009D}, {0x9F, 0x0178},
      {0xA0, 0x00A0}, {0xE4, 0x00E4}, {0xFF, 0x00FF}};
  for (const auto& [byte, zeichen] : faelle)
    EXPECT_EQ(dateien::Windows1252Zeichen(byte), zeichen) << static_cast<int>(byte);
}

TEST(Windows1252, Zeichenzuordnung) {
  struct Fall {
    std::string byte;
    std::string utf8;
  };
  const Fall faelle[] = {
      {"\x80", "€"},      {"\xFC", "ü"},      {"\xF6", "ö"},      {"\xDF", "ß"},
      {"\x84", "„"},      {"\x93", "“"},      {"\x9F", "Ÿ"},      {"\xA0", "\u00A0"},
      {"\x81", "\u0081"}, {"\x8D", "\u008D"}, {"\x8F", "\u008F"}, {"\x90", "\u0090"},
      {"\x9D", "\u009D"},
  };
  for (const auto& f : faelle) {
    SCOPED_TRACE(f.utf8);
    EXPECT_EQ(dateien::Windows1252NachUtf8(f.byte), f.utf8);
    EXPECT_EQ(dateien::Utf8NachWindows1252(f.utf8), f.byte);
  }
}

TEST(Windows1252, NichtDarstellbaresWirdFragezeichen) {
  struct Fall {
    std::string utf8;
    std::string erwartet;
  };
  const Fall faelle[] = {
      {"a日b", "a?b"},
      {"\U0001F600", "?"},  // outside the BMP: one character, one '?'
      {"\u0080", "?"},      // a C1 control the code page does not hold
      {"\u0100", "?"},      // just past Latin-1
      {"a\xFF"
       "b",
       "a?b"},                  // broken UTF-8 inside the program
      {"\xE2\x82", "?"},        // cut-off sequence at the end
      {"\xED\xA0\x80", "???"},  // encoded surrogate
  };
  for (const auto& f : faelle) {
    SCOPED_TRACE(f.erwartet);
    EXPECT_EQ(dateien::Utf8NachWindows1252(f.utf8), f.erwartet);
  }
}

// Every encoding: the lines read, the encoding recognised, and the bytes
// written back from what was read.
TEST_F(TextdateiTest, HinUndRueckwegJederKodierung) {
  struct Fall {
    const char* name;
    std::string datei;
    std::vector<std::string> zeilen;
    Kodierung kodierung;
    std::string zurueck;
  };
  const std::string bom8 = "\xEF\xBB\xBF";
  const Fall faelle[] = {
      {"leer", "", {}, Kodierung::Windows1252, ""},
      {"eine Leerzeile", "\r\n", {""}, Kodierung::Windows1252, "\r\n"},
      {"Zeilenenden gemischt, letzte offen",
       "a\r\nb\nc\rd\r\re\n\nf",
       {"a", "b", "c", "d", "", "e", "", "f"},
       Kodierung::Windows1252,
       "a\r\nb\r\nc\r\nd\r\n\r\ne\r\n\r\nf\r\n"},
      {"CR vor CR LF", "a\r\r\nb\r\n", {"a", "", "b"}, Kodierung::Windows1252, "a\r\n\r\nb\r\n"},
      {"Umlaute und undefinierte Bytes",
       "H\xF6he \x80\r\n\x81\x8D\x8F\x90\x9D\r\n",
       {"Höhe €", "\u0081\u008D\u008F\u0090\u009D"},
       Kodierung::Windows1252,
       "H\xF6he \x80\r\n\x81\x8D\x8F\x90\x9D\r\n"},
      {"UTF-8 mit BOM",
       bom8 + "Höhe 日\nK1",
       {"Höhe 日", "K1"},
       Kodierung::Utf8,
       bom8 + "Höhe 日\r\nK1\r\n"},
      {"UTF-8 nur BOM", bom8, {}, Kodierung::Utf8, bom8},
      {"UTF-8 kaputt",
       bom8 + "a\xFF"
              "b\xC3\r\n\xE2\x82",
       {"a\uFFFDb\uFFFD", "\uFFFD"},
       Kodierung::Utf8,
       bom8 + "a\uFFFDb\uFFFD\r\n\uFFFD\r\n"},
      {"UTF-16 LE",
       std::string("\xFF\xFE"
                   "H\0\xF6\0\r\0\n\0=\xD8\0\xDE",
                   14),
       {"Hö", "\U0001F600"},
       Kodierung::Utf16LE,
       std::string("\xFF\xFE"
                   "H\0\xF6\0\r\0\n\0=\xD8\0\xDE\r\0\n\0",
                   18)},
      {"UTF-16 BE",
       std::string("\xFE\xFF\0H\0\xF6\0\r\0a", 10),
       {"Hö", "a"},
       Kodierung::Utf16BE,
       std::string("\xFE\xFF\0H\0\xF6\0\r\0\n\0a\0\r\0\n", 16)},
      {"UTF-16 einzelnes Surrogat, ungerade Laenge",
       std::string("\xFF\xFE\0\xD8"
                   "a\0b",
                   7),
       {"\uFFFDa\uFFFD"},
       Kodierung::Utf16LE,
       std::string("\xFF\xFE\xFD\xFF"
                   "a\0\xFD\xFF\r\0\n\0",
                   12)},
  };
  for (const auto& f : faelle) {
    SCOPED_TRACE(f.name);
    const fs::path p = ordner_ / "datei.txt";
    SchreibeBytes(p, f.datei);
    const dateien::Textinhalt inhalt = dateien::LiesTextdatei(p.string());
    EXPECT_EQ(inhalt.zeilen, f.zeilen);
    EXPECT_EQ(inhalt.kodierung, f.kodierung);
    dateien::SchreibeTextdatei(p.string(), inhalt.zeilen, inhalt.kodierung);
    EXPECT_EQ(LiesBytes(p), f.zurueck);
    EXPECT_EQ(dateien::LiesTextdatei(p.string()).zeilen, f.zeilen);
  }
  EXPECT_EQ(Inhalt(ordner_), std::set<std::string>{"datei.txt"});
}

TEST_F(TextdateiTest, SchreibtNichtDarstellbaresAlsFragezeichen) {
  const fs::path p = ordner_ / "k.kor";
  dateien::SchreibeTextdatei(p.string(), {"Höhe 日 €", "\U0001F600"});
  EXPECT_EQ(LiesBytes(p), "H\xF6he ? \x80\r\n?\r\n");
}

TEST_F(TextdateiTest, LesefehlerNennenDateiUndGrund) {
  fs::create_directory(ordner_ / "ordner");
  struct Fall {
    std::string pfad;
    std::string grund;
  };
  const Fall faelle[] = {
      {"", "Kein Dateiname angegeben"},
      {(ordner_ / "fehlt.dat").string(), "Datei oder Verzeichnis nicht gefunden"},
      {(ordner_ / "ordner").string(), "Ist ein Verzeichnis"},
  };
  for (const auto& f : faelle) {
    SCOPED_TRACE(f.pfad);
    try {
      dateien::LiesTextdatei(f.pfad);
      ADD_FAILURE() << "keine Ausnahme";
    } catch (const dateien::Dateifehler& e) {
      EXPECT_EQ(std::string(e.what()),
                "Die Datei „" + f.pfad + "“ kann nicht geöffnet werden: " + f.grund);
    }
  }
}

// A write that fails leaves the old file byte for byte and no temporary
// file behind.
TEST_F(TextdateiTest, FehlgeschlagenesSchreibenLaesstAlteDateiStehen) {
  const std::string alt = "alt\r\n\x81\xFC\r\n";
  fs::create_directory(ordner_ / "nurlesen");
  SchreibeBytes(ordner_ / "nurlesen" / "a.dat", alt);
  SchreibeBytes(ordner_ / "schreibgeschuetzt.dat", alt);
  fs::create_directory(ordner_ / "verzeichnis.dat");
  SchreibeBytes(ordner_ / "verzeichnis.dat" / "drin", alt);
  SchreibeBytes(ordner_ / "keinordner", alt);

  struct Fall {
    fs::path ziel;
    std::string grund;
    bool nur_ohne_root;
  };
  const Fall faelle[] = {
      {"", "Kein Dateiname angegeben", false},
      {ordner_ / "verzeichnis.dat", "Ist ein Verzeichnis", false},
      {ordner_ / "fehlt" / "a.dat", "Der Ordner existiert nicht", false},
      {ordner_ / "keinordner" / "a.dat", "Ein Teil des Pfades ist kein Verzeichnis", false},
#ifndef _WIN32
      // A read-only folder keeps nobody from writing in it on Windows.
      {ordner_ / "nurlesen" / "a.dat", "Keine Berechtigung", true},
#endif
      {ordner_ / "schreibgeschuetzt.dat", kSchreibschutz, true},
  };
  fs::permissions(ordner_ / "nurlesen", fs::perms::owner_read | fs::perms::owner_exec);
  fs::permissions(ordner_ / "schreibgeschuetzt.dat", fs::perms::owner_read);

  for (const auto& f : faelle) {
    SCOPED_TRACE(f.ziel.string());
    if (f.nur_ohne_root && IstRoot()) continue;  // root writes through permissions
    const auto vorher = Inhalt(ordner_);
    const auto vorher_ro = Inhalt(ordner_ / "nurlesen");
    try {
      dateien::SchreibeTextdatei(f.ziel.string(), {"neu"});
      ADD_FAILURE() << "keine Ausnahme";
    } catch (const dateien::Dateifehler& e) {
      EXPECT_EQ(std::string(e.what()),
                "Die Datei „" + f.ziel.string() + "“ kann nicht geschrieben werden: " + f.grund);
    }
    EXPECT_EQ(Inhalt(ordner_), vorher);
    EXPECT_EQ(Inhalt(ordner_ / "nurlesen"), vorher_ro);
  }
  EXPECT_EQ(LiesBytes(ordner_ / "nurlesen" / "a.dat"), alt);
  EXPECT_EQ(LiesBytes(ordner_ / "schreibgeschuetzt.dat"), alt);
  EXPECT_EQ(LiesBytes(ordner_ / "verzeichnis.dat" / "drin"), alt);
}

#ifndef _WIN32
// The write itself fails half-way (file size limit; it stops root too).
TEST_F(TextdateiTest, AbbruchMittenImSchreibenLaesstAlteDateiStehen) {
  const fs::path p = ordner_ / "gross.dat";
  const std::string alt = "K1 1.000 2.000 3.000\r\n";
  SchreibeBytes(p, alt);
  const std::vector<std::string> zeilen(10000, std::string(80, 'x'));

  {
    const Dateigrenze grenze(4096);
    EXPECT_THROW(dateien::SchreibeTextdatei(p.string(), zeilen), dateien::Dateifehler);
  }

  EXPECT_EQ(LiesBytes(p), alt);
  EXPECT_EQ(Inhalt(ordner_), std::set<std::string>{"gross.dat"});
}
#endif

#ifndef _WIN32
TEST_F(TextdateiTest, BehaeltDieRechteDerAltenDatei) {
  const fs::path alt = ordner_ / "alt.dat";
  SchreibeBytes(alt, "x\r\n");
  ::chmod(alt.c_str(), 0640);
  dateien::SchreibeTextdatei(alt.string(), {"y"});
  struct stat st {};
  ASSERT_EQ(::stat(alt.c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 07777, 0640u);
  EXPECT_EQ(LiesBytes(alt), "y\r\n");

  // A new file gets what the umask allows, not the temporary file's mode.
  const mode_t maske = ::umask(022);
  const fs::path neu = ordner_ / "neu.dat";
  dateien::SchreibeTextdatei(neu.string(), {"y"});
  ::umask(maske);
  ASSERT_EQ(::stat(neu.c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 07777, 0644u);
}
#endif

#ifndef _WIN32
TEST_F(TextdateiTest, BehaeltDenEigentuemerWennErDarf) {
  if (!IstRoot()) GTEST_SKIP() << "only root can give a file away";
  const fs::path p = ordner_ / "fremd.dat";
  SchreibeBytes(p, "x\r\n");
  ASSERT_EQ(::chown(p.c_str(), 65534, 65534), 0);
  dateien::SchreibeTextdatei(p.string(), {"y"});
  struct stat st {};
  ASSERT_EQ(::stat(p.c_str(), &st), 0);
  EXPECT_EQ(st.st_uid, 65534u);
  EXPECT_EQ(st.st_gid, 65534u);
}
#endif

#ifndef _WIN32
// A pipe or device at the name is written into, not replaced by a file.
TEST_F(TextdateiTest, GeraetWirdBeschriebenNichtErsetzt) {
  const fs::path fifo = ordner_ / "rohr";
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  std::string gelesen;
  std::thread leser([&] { gelesen = LiesBytes(fifo); });
  dateien::SchreibeTextdatei(fifo.string(), {"a", "b"});
  leser.join();
  EXPECT_EQ(gelesen, "a\r\nb\r\n");
  EXPECT_TRUE(fs::is_fifo(fifo));
  EXPECT_EQ(Inhalt(ordner_), std::set<std::string>{"rohr"});
}
#endif

#ifndef _WIN32
TEST_F(TextdateiTest, SymbolischeVerknuepfungBleibtErhalten) {
  fs::create_directory(ordner_ / "echt");
  const fs::path ziel = ordner_ / "echt" / "k.kor";
  SchreibeBytes(ziel, "alt\r\n");
  const fs::path link = ordner_ / "link.kor";
  fs::create_symlink(ziel, link);
  dateien::SchreibeTextdatei(link.string(), {"neu"});
  EXPECT_TRUE(fs::is_symlink(link));
  EXPECT_EQ(LiesBytes(ziel), "neu\r\n");
  EXPECT_EQ(Inhalt(ordner_ / "echt"), std::set<std::string>{"k.kor"});
}
#endif

// The old file is kept as NAME.bak with its bytes and mode bits, one
// generation; a file that did not exist leaves no backup.
TEST_F(TextdateiTest, SicherungskopieDerAltenDatei) {
  const fs::path p = ordner_ / "a.dat";
  SchreibeBytes(p, "eins\n\xFC");
#ifndef _WIN32
  ::chmod(p.c_str(), 0640);
#endif
  std::string sicherung = "vorher";
  dateien::SchreibeTextdatei(p.string(), {"zwei"}, Kodierung::Windows1252, &sicherung);
  EXPECT_EQ(sicherung, p.string() + ".bak");
  EXPECT_EQ(LiesBytes(p), "zwei\r\n");
  EXPECT_EQ(LiesBytes(ordner_ / "a.dat.bak"), "eins\n\xFC");
#ifndef _WIN32
  struct stat st {};
  ASSERT_EQ(::stat((ordner_ / "a.dat.bak").c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 07777, 0640u);
#endif

  dateien::SchreibeTextdatei(p.string(), {"drei"}, Kodierung::Windows1252, &sicherung);
  EXPECT_EQ(LiesBytes(ordner_ / "a.dat.bak"), "zwei\r\n");
  // Without the request the backup stays as it was.
  dateien::SchreibeTextdatei(p.string(), {"vier"});
  EXPECT_EQ(LiesBytes(ordner_ / "a.dat.bak"), "zwei\r\n");
  EXPECT_EQ(Inhalt(ordner_), (std::set<std::string>{"a.dat", "a.dat.bak"}));

  dateien::SchreibeTextdatei((ordner_ / "neu.dat").string(), {"x"}, Kodierung::Windows1252,
                             &sicherung);
  EXPECT_EQ(sicherung, "");
  EXPECT_EQ(Inhalt(ordner_), (std::set<std::string>{"a.dat", "a.dat.bak", "neu.dat"}));
}

#ifndef _WIN32
// A writer that is dropped (a cancelled run) or fails (the file size limit
// stops root too) leaves the old file and makes no backup.
TEST_F(TextdateiTest, OhneUebernahmeKeineSicherung) {
  const fs::path p = ordner_ / "a.dat";
  const std::string alt = "K1 1.000 2.000 3.000\r\n";
  for (const bool scheitert : {false, true}) {
    SCOPED_TRACE(scheitert ? "Schreibfehler" : "verworfen");
    SchreibeBytes(p, alt);
    dateien::Textschreiber w(p.string());
    w.SichereAlteDatei(true);
    {
      const std::optional<Dateigrenze> grenze =
          scheitert ? std::optional<Dateigrenze>(std::in_place, 4096) : std::nullopt;
      for (int i = 0; i < 20000; ++i) w.Zeile(std::string(80, 'x'));
      if (scheitert) {
        EXPECT_THROW(w.Uebernehmen(), dateien::Dateifehler);
      } else {
        w.Verwerfen();
      }
    }
    EXPECT_EQ(w.Sicherung(), "");
    EXPECT_EQ(LiesBytes(p), alt);
    EXPECT_EQ(Inhalt(ordner_), std::set<std::string>{"a.dat"});
  }
}
#endif

#ifndef _WIN32
// A file with a second name gets a copy as backup: a later change through
// that name must not reach it. The copy keeps the mode bits.
TEST_F(TextdateiTest, SicherungEinerMehrfachVerknuepftenDateiIstEineKopie) {
  const fs::path p = ordner_ / "a.dat";
  SchreibeBytes(p, "alt\r\n");
  ::chmod(p.c_str(), 0604);
  fs::create_hard_link(p, ordner_ / "zweitname.dat");
  std::string sicherung;
  dateien::SchreibeTextdatei(p.string(), {"neu"}, Kodierung::Windows1252, &sicherung);
  SchreibeBytes(ordner_ / "zweitname.dat", "geändert\r\n");
  EXPECT_EQ(LiesBytes(ordner_ / "a.dat.bak"), "alt\r\n");
  EXPECT_EQ(LiesBytes(p), "neu\r\n");
  struct stat st {};
  ASSERT_EQ(::stat((ordner_ / "a.dat.bak").c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 07777, 0604u);
  EXPECT_EQ(st.st_nlink, 1u);
  EXPECT_EQ(Inhalt(ordner_), (std::set<std::string>{"a.dat", "a.dat.bak", "zweitname.dat"}));
}
#endif

#ifndef _WIN32
// Through a link: the file it leads to is backed up beside itself.
TEST_F(TextdateiTest, SicherungBeimZielEinerVerknuepfung) {
  fs::create_directory(ordner_ / "echt");
  const fs::path ziel = ordner_ / "echt" / "k.kor";
  SchreibeBytes(ziel, "alt\r\n");
  const fs::path link = ordner_ / "link.kor";
  fs::create_symlink("echt/k.kor", link);
  std::string sicherung;
  dateien::SchreibeTextdatei(link.string(), {"neu"}, Kodierung::Windows1252, &sicherung);
  EXPECT_TRUE(fs::is_symlink(link));
  EXPECT_EQ(LiesBytes(ziel), "neu\r\n");
  EXPECT_EQ(LiesBytes(ordner_ / "echt" / "k.kor.bak"), "alt\r\n");
  EXPECT_EQ(fs::path(sicherung), fs::canonical(ordner_ / "echt" / "k.kor.bak"));
  EXPECT_EQ(Inhalt(ordner_), (std::set<std::string>{"echt", "link.kor"}));
}
#endif

// Where the backup cannot be made, the file is not replaced either.
TEST_F(TextdateiTest, SicherungUnmoeglichDateiBleibt) {
  const fs::path p = ordner_ / "a.dat";
  SchreibeBytes(p, "alt\r\n");
  SchreibeBytes(ordner_ / "b.dat", "alt\r\n");
  fs::create_directory(ordner_ / "a.dat.bak");
  SchreibeBytes(ordner_ / "b.dat.bak", "vorige\r\n");
  fs::permissions(ordner_ / "b.dat.bak", fs::perms::owner_read);
  struct Fall {
    std::string name;
    std::string grund;
    bool nur_ohne_root;
  };
  const Fall faelle[] = {
      {"a.dat", "Ist ein Verzeichnis", false},
      {"b.dat", kSchreibschutz, true},  // a backup the user write-protected
  };
  for (const Fall& f : faelle) {
    SCOPED_TRACE(f.name);
    if (f.nur_ohne_root && IstRoot()) continue;
    const auto vorher = Inhalt(ordner_);
    std::string sicherung;
    const std::string pfad = (ordner_ / f.name).string();
    try {
      dateien::SchreibeTextdatei(pfad, {"neu"}, Kodierung::Windows1252, &sicherung);
      ADD_FAILURE() << "keine Ausnahme";
    } catch (const dateien::Dateifehler& e) {
      EXPECT_EQ(std::string(e.what()),
                "Die Datei „" + pfad + ".bak“ kann nicht geschrieben werden: " + f.grund);
    }
    EXPECT_EQ(LiesBytes(pfad), "alt\r\n");
    EXPECT_EQ(Inhalt(ordner_), vorher);
  }
}

TEST(Sicherungsname, NurDerNameWennSieDanebenLiegt) {
  struct Fall {
    std::string pfad, sicherung, name;
  };
  const Fall faelle[] = {
      {"/m/MESSUNG.DAT", "/m/MESSUNG.DAT.bak", "MESSUNG.DAT.bak"},
      {"MESSUNG.DAT", "MESSUNG.DAT.bak", "MESSUNG.DAT.bak"},
      {"sub/K.KOR", "sub/K.KOR.bak", "K.KOR.bak"},
      // A link's target: elsewhere, or beside it under another name.
      {"/m/K.KOR", "/daten/echt.KOR.bak", "/daten/echt.KOR.bak"},
      {"/m/K.KOR", "/m/echt.KOR.bak", "/m/echt.KOR.bak"},
      {"/m/K.KOR", "/n/K.KOR.bak", "/n/K.KOR.bak"},
  };
  for (const Fall& f : faelle)
    EXPECT_EQ(dateien::Sicherungsname(f.pfad, f.sicherung), f.name) << f.pfad;
}

TEST_F(TextdateiTest, DateiExistiert) {
  SchreibeBytes(ordner_ / "da.dat", "");
  fs::create_directory(ordner_ / "ordner");
  EXPECT_TRUE(dateien::DateiExistiert((ordner_ / "da.dat").string()));
  EXPECT_FALSE(dateien::DateiExistiert((ordner_ / "fehlt.dat").string()));
  EXPECT_FALSE(dateien::DateiExistiert((ordner_ / "ordner").string()));
  EXPECT_FALSE(dateien::DateiExistiert(""));
}

TEST_F(TextdateiTest, DateikennungBleibtBisDieDateiErsetztWird) {
  const std::string name = (ordner_ / "K.KOR").string();
  const std::string andere = (ordner_ / "L.KOR").string();
  EXPECT_EQ(dateien::Dateikennung(name), 0u);
  EXPECT_EQ(dateien::Dateikennung(""), 0u);
  dateien::SchreibeTextdatei(name, {"1"});
  dateien::SchreibeTextdatei(andere, {"1"});
  const std::uint64_t vorher = dateien::Dateikennung(name);
  EXPECT_NE(vorher, 0u);
  EXPECT_EQ(dateien::Dateikennung(name), vorher);
  EXPECT_NE(dateien::Dateikennung(andere), vorher);
  // Kept alive so that the replaced file's number cannot be reused.
  const std::string alt = (ordner_ / "alt.KOR").string();
  fs::create_hard_link(name, alt);
  dateien::SchreibeTextdatei(name, {"2"});
  EXPECT_NE(dateien::Dateikennung(name), vorher);
  EXPECT_EQ(dateien::Dateikennung(alt), vorher);
}

TEST_F(TextdateiTest, RelativerNameSchreibtInsArbeitsverzeichnis) {
  const fs::path vorher = fs::current_path();
  fs::current_path(ordner_);
  dateien::SchreibeTextdatei("OUT.LST", {"a"});
  fs::current_path(vorher);
  EXPECT_EQ(LiesBytes(ordner_ / "OUT.LST"), "a\r\n");
  EXPECT_EQ(Inhalt(ordner_), std::set<std::string>{"OUT.LST"});
}

// The streaming writer: the old file stays as it was until Uebernehmen(),
// and a writer dropped (a cancelled run) or destroyed leaves nothing behind.
TEST_F(TextdateiTest, SchreiberErsetztErstBeimUebernehmen) {
  const fs::path p = ordner_ / "a.dat";
  SchreibeBytes(p, "alt\r\n");
  for (const bool uebernehmen : {false, true}) {
    SCOPED_TRACE(uebernehmen);
    {
      dateien::Textschreiber w(p.string(), Kodierung::Windows1252);
      // More than one buffer's worth, so part of it is already in the file.
      for (int i = 0; i < 30000; ++i) w.Zeile(std::string(60, 'x'));
      EXPECT_EQ(LiesBytes(p), "alt\r\n");
      EXPECT_EQ(Inhalt(ordner_).size(), 2u);  // the target and one temporary file
      if (uebernehmen) w.Uebernehmen();
    }
    EXPECT_EQ(Inhalt(ordner_), std::set<std::string>{"a.dat"});
    EXPECT_EQ(LiesBytes(p).size(), uebernehmen ? 30000u * 62 : 5u);
  }
}

// Formatted straight into the buffer: converted like any other line.
TEST_F(TextdateiTest, FormatierteZeileInJederKodierung) {
  const struct {
    Kodierung kodierung;
    std::string bytes;
  } faelle[] = {
      {Kodierung::Windows1252, "A1 \xFC\x80\r\nz\r\n"},
      {Kodierung::Utf8,
       "\xEF\xBB\xBF"
       "A1 \xC3\xBC\xE2\x82\xAC\r\nz\r\n"},
      {Kodierung::Utf16LE, std::string("\xFF\xFE"
                                       "A\0"
                                       "1\0 \0\xFC\0\xAC\x20\r\0\n\0z\0\r\0\n\0",
                                       22)},
  };
  for (const auto& f : faelle) {
    const fs::path p = ordner_ / "f.dat";
    dateien::Textschreiber w(p.string(), f.kodierung);
    w.FormatierteZeile([](std::string& ziel) { ziel += "A1 \xC3\xBC\xE2\x82\xAC"; });
    w.FormatierteZeile([](std::string& ziel) { ziel += "z"; });
    w.Uebernehmen();
    EXPECT_EQ(LiesBytes(p), f.bytes);
  }
}

// Views into one buffer, split as the line reader splits.
TEST(Textpuffer, ZeilenendenUndLetzteZeile) {
  const struct {
    std::string text;
    std::vector<std::string> zeilen;
  } faelle[] = {
      {"", {}},
      {"a", {"a"}},
      {"a\r\nb\nc\rd", {"a", "b", "c", "d"}},
      {"a\r\n", {"a"}},
      {"a\r\n\r\n", {"a", ""}},
      {"\r\r\n\n", {"", "", ""}},
      {"a \r", {"a "}},
  };
  for (const auto& f : faelle) {
    const dateien::Textpuffer puffer(f.text);
    EXPECT_EQ(puffer.Zeilen(), f.zeilen) << f.text;
  }
}

}  // namespace

namespace {

std::string Fehlertext(const std::function<void()>& f) {
  try {
    f();
  } catch (const dateien::Dateifehler& e) {
    return e.what();
  }
  return "keine Ausnahme";
}

#ifndef _WIN32
// A process id that no process holds: a child that has ended and been reaped.
pid_t ToterProzess() {
  const pid_t kind = ::fork();
  if (kind == 0) ::_exit(0);
  ::waitpid(kind, nullptr, 0);
  return kind;
}
#endif

#ifndef _WIN32
std::string Rechner() {
  char name[256] = {};
  ::gethostname(name, sizeof name - 1);
  std::string s;
  for (const char* c = name; *c != '\0' && s.size() < 32; ++c)
    s.push_back(std::isalnum(static_cast<unsigned char>(*c)) || *c == '-' ? *c : '-');
  return s.empty() ? "-" : s;
}
#endif

}  // namespace

// A Windows-1252 text whose first bytes look like a byte-order mark is
// written as UTF-8 with its mark and reads back as the same lines.
TEST_F(TextdateiTest, BomAehnlicherAnfangLiestSichGleichZurueck) {
  const std::vector<std::vector<std::string>> faelle = {
      {"ÿþK1 1 2 3 0.00 KUG"},
      {"þÿ"},
      {"ÿþ", "zweite"},
      {"ï»¿X"},
      {"ï»", "ï»¿"},  // a CR follows the two bytes: no mark
      {"ÿ", "þ"},
  };
  for (const auto& zeilen : faelle) {
    SCOPED_TRACE(zeilen.front());
    const fs::path p = ordner_ / "bom.dat";
    dateien::SchreibeTextdatei(p.string(), zeilen, Kodierung::Windows1252);
    EXPECT_EQ(dateien::LiesTextdatei(p.string()).zeilen, zeilen);
  }
  // Lines that cannot be mistaken stay in Windows-1252.
  const fs::path p = ordner_ / "normal.dat";
  dateien::SchreibeTextdatei(p.string(), {"ï»", "x"}, Kodierung::Windows1252);
  EXPECT_EQ(LiesBytes(p), "\xEF\xBB\r\nx\r\n");
}

#ifndef _WIN32
// Inputs must be regular files: a FIFO without a writer, a device that never
// ends or a socket gives one German message at once instead of a hang.
TEST_F(TextdateiTest, NurGewoehnlicheDateienAlsEingabe) {
  const fs::path fifo = ordner_ / "rohr.dat";
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  for (const std::string& pfad : {fifo.string(), std::string("/dev/zero")}) {
    SCOPED_TRACE(pfad);
    EXPECT_EQ(Fehlertext([&] { dateien::LiesTextdatei(pfad); }),
              "Die Datei „" + pfad +
                  "“ kann nicht geöffnet werden: Keine gewöhnliche Datei (Gerät, Pipe oder "
                  "Socket)");
  }
}
#endif

TEST_F(TextdateiTest, EingabegrenzeNenntGroesseUndGrenze) {
  const fs::path p = ordner_ / "gross.dat";
  SchreibeBytes(p, std::string(2500000, 'x'));
  dateien::SetzeEingabegrenze(2000000);
  const std::string text = Fehlertext([&] { dateien::LiesTextdatei(p.string()); });
  dateien::SetzeEingabegrenze(0);
  EXPECT_EQ(text, "Die Datei „" + p.string() +
                      "“ kann nicht geöffnet werden: Die Datei ist zu groß (2.5 MB, erlaubt sind "
                      "höchstens 2.0 MB)");
  EXPECT_EQ(dateien::LiesTextdatei(p.string()).zeilen.size(), 1u);
}

#ifndef _WIN32
// A named pipe as output that nobody reads ends with a message, not a hang.
TEST_F(TextdateiTest, PipeOhneLeserBlockiertNicht) {
  const fs::path fifo = ordner_ / "rohr.lst";
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  dateien::SetzePipefrist(std::chrono::milliseconds(200));
  const auto start = std::chrono::steady_clock::now();
  const std::string text = Fehlertext([&] { dateien::SchreibeTextdatei(fifo.string(), {"a"}); });
  dateien::SetzePipefrist(std::chrono::milliseconds(-1));
  EXPECT_EQ(text, "Die Datei „" + fifo.string() +
                      "“ kann nicht geschrieben werden: Niemand liest aus der Pipe");
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(5));
  EXPECT_TRUE(fs::is_fifo(fifo));
}
#endif

#ifndef _WIN32
// A dangling link is followed: its target is created and the link stays; a
// target in a folder that does not exist is a message.
TEST_F(TextdateiTest, VerwaisteVerknuepfungWirdVerfolgt) {
  fs::create_directory(ordner_ / "echt");
  fs::create_symlink("echt/neu.kor", ordner_ / "rel.kor");
  fs::create_symlink(ordner_ / "echt" / "abs.kor", ordner_ / "abs.kor");
  fs::create_symlink("rel.kor", ordner_ / "kette.kor");  // link to a dangling link
  fs::create_symlink(ordner_ / "fehlt" / "x.kor", ordner_ / "ins_leere.kor");

  dateien::SchreibeTextdatei((ordner_ / "abs.kor").string(), {"a"});
  dateien::SchreibeTextdatei((ordner_ / "kette.kor").string(), {"k"});
  EXPECT_TRUE(fs::is_symlink(ordner_ / "rel.kor"));
  EXPECT_TRUE(fs::is_symlink(ordner_ / "abs.kor"));
  EXPECT_TRUE(fs::is_symlink(ordner_ / "kette.kor"));
  EXPECT_EQ(LiesBytes(ordner_ / "echt" / "neu.kor"), "k\r\n");
  EXPECT_EQ(LiesBytes(ordner_ / "echt" / "abs.kor"), "a\r\n");

  const std::string link = (ordner_ / "ins_leere.kor").string();
  EXPECT_EQ(Fehlertext([&] { dateien::SchreibeTextdatei(link, {"x"}); }),
            "Die Datei „" + link + "“ kann nicht geschrieben werden: Der Ordner existiert nicht");
  EXPECT_TRUE(fs::is_symlink(link));
}
#endif

#ifndef _WIN32
// Temporary files carry the writer's process id; a leftover of a process
// that has ended is removed by the next write of that name, one of a running
// process, of another name or of another machine stays.
TEST_F(TextdateiTest, VerwaisteTemporaereDateienWerdenEntfernt) {
  const std::string tot = std::to_string(ToterProzess());
  const std::string lebt = std::to_string(::getppid());
  const std::string rechner = Rechner();
  const std::string verwaist = ".k.kor." + rechner + "." + tot + ".12345.tmp";
  const std::set<std::string> bleiben = {
      ".k.kor." + rechner + "." + lebt + ".1.tmp",
      ".k.kor.anderer-rechner." + tot + ".1.tmp",
      ".x.kor." + rechner + "." + tot + ".1.tmp",
  };
  SchreibeBytes(ordner_ / verwaist, std::string(1000, 'x'));
  for (const auto& n : bleiben) SchreibeBytes(ordner_ / n, "x");
  dateien::SchreibeTextdatei((ordner_ / "k.kor").string(), {"neu"});
  std::set<std::string> erwartet = bleiben;
  erwartet.insert("k.kor");
  EXPECT_EQ(Inhalt(ordner_), erwartet);
}
#endif

#ifndef _WIN32
// A writer killed half-way leaves the old file whole; its temporary file is
// gone after the next write. The kill comes at a chosen point: the file size
// limit's signal ends the child once the temporary file holds 64 KiB.
TEST_F(TextdateiTest, AbgeschossenerSchreiberHinterlaesstNichts) {
  const fs::path p = ordner_ / "k.kor";
  const std::string alt = "alt\r\n";
  SchreibeBytes(p, alt);
  const pid_t kind = ::fork();
  ASSERT_GE(kind, 0);
  if (kind == 0) {
    struct rlimit grenze {};
    ::getrlimit(RLIMIT_FSIZE, &grenze);
    grenze.rlim_cur = 65536;
    ::setrlimit(RLIMIT_FSIZE, &grenze);
    ::signal(SIGXFSZ, SIG_DFL);
    dateien::SchreibeTextdatei(p.string(), std::vector<std::string>(100000, std::string(60, 'x')));
    ::_exit(0);
  }
  int status = 0;
  ::waitpid(kind, &status, 0);
  ASSERT_TRUE(WIFSIGNALED(status));
  EXPECT_EQ(WTERMSIG(status), SIGXFSZ);
  EXPECT_EQ(LiesBytes(p), alt);
  const auto danach = Inhalt(ordner_);
  ASSERT_EQ(danach.size(), 2u);
  for (const auto& n : danach)
    if (n != "k.kor") {
      EXPECT_TRUE(n.starts_with(".k.kor.") && n.ends_with(".tmp")) << n;
    }

  dateien::SchreibeTextdatei(p.string(), {"neu"});
  EXPECT_EQ(LiesBytes(p), "neu\r\n");
  EXPECT_EQ(Inhalt(ordner_), std::set<std::string>{"k.kor"});
}
#endif

#ifndef _WIN32
// A PDF goes out byte for byte: no line ends added, no byte-order mark taken
// for one, bytes above 0x7F not converted; the old file is replaced whole.
TEST_F(TextdateiTest, BytesUnveraendertUndSicherErsetzt) {
  const fs::path p = ordner_ / "bericht.pdf";
  SchreibeBytes(p, "alt\r\n");
  ::chmod(p.c_str(), 0600);
  const std::string bytes =
      std::string("\xEF\xBB\xBF%PDF\n\x00\xE4\xFF\r", 13) + std::string(3 << 20, 'z');
  dateien::SchreibeBytes(p.string(), bytes);
  EXPECT_EQ(LiesBytes(p), bytes);
  struct stat st {};
  ASSERT_EQ(::stat(p.c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 07777, 0600u);
  EXPECT_EQ(Inhalt(ordner_), std::set<std::string>{"bericht.pdf"});

  EXPECT_THROW(dateien::SchreibeBytes((ordner_ / "fehlt" / "b.pdf").string(), "x"),
               dateien::Dateifehler);
}
#endif

#ifndef _WIN32
// A folder everyone may write in and that is sticky, as /tmp: a link there
// is followed only when it belongs to the writer or to the folder's owner.
// Another user's link is refused with its name and owner, and neither the
// file it points at nor a missing one is touched; so is a link among the
// folders of the path.
TEST_F(TextdateiTest, FremdeVerknuepfungImKlebrigenOrdner) {
  if (!IstRoot()) GTEST_SKIP() << "only root can give a link to another user";
  const uid_t anderer = tests::support::kAndererBenutzer;
  const fs::path geteilt = ordner_ / "geteilt";
  const fs::path geheim = ordner_ / "geheim.txt";
  const fs::path fehlt = ordner_ / "fehlt.txt";
  fs::create_directory(ordner_ / "innen");
  struct Fall {
    const char* name;
    fs::path ziel;  // what the link points at
    uid_t linkBesitzer;
    uid_t ordnerBesitzer;
    std::string unterpfad;  // written below the link
    bool gefolgt;
  };
  const Fall faelle[] = {
      {"fremde Verknüpfung auf eine Datei", geheim, anderer, 0, "", false},
      {"fremde Verknüpfung ins Leere", fehlt, anderer, 0, "", false},
      {"fremde Verknüpfung als Ordner des Pfades", ordner_ / "innen", anderer, 0, "x.txt", false},
      {"eigene Verknüpfung", geheim, 0, 0, "", true},
      {"Verknüpfung des Ordnerbesitzers", geheim, anderer, anderer, "", true},
  };
  for (const Fall& f : faelle) {
    SCOPED_TRACE(f.name);
    fs::remove_all(geteilt);
    fs::remove(fehlt);
    fs::remove(ordner_ / "innen" / "x.txt");
    SchreibeBytes(geheim, "geheim\r\n");
    fs::create_directory(geteilt);
    ASSERT_EQ(::chown(geteilt.c_str(), f.ordnerBesitzer, f.ordnerBesitzer), 0);
    ASSERT_EQ(::chmod(geteilt.c_str(), 01777), 0);
    const fs::path link = geteilt / "Erg.LST";
    fs::create_symlink(f.ziel, link);
    ASSERT_EQ(::lchown(link.c_str(), f.linkBesitzer, f.linkBesitzer), 0);
    const fs::path pfad = f.unterpfad.empty() ? link : link / f.unterpfad;
    if (f.gefolgt) {
      dateien::SchreibeTextdatei(pfad.string(), {"neu"});
      EXPECT_EQ(LiesBytes(f.ziel), "neu\r\n");
      EXPECT_TRUE(fs::is_symlink(link));
      continue;
    }
    try {
      dateien::SchreibeTextdatei(pfad.string(), {"neu"});
      ADD_FAILURE() << "written through another user's link";
    } catch (const dateien::Dateifehler& e) {
      const std::string meldung = e.what();
      EXPECT_NE(meldung.find(link.string()), std::string::npos) << meldung;
      EXPECT_NE(meldung.find("Verknüpfung des Benutzers"), std::string::npos) << meldung;
      EXPECT_NE(meldung.find("nobody"), std::string::npos) << meldung;
    }
    EXPECT_EQ(LiesBytes(geheim), "geheim\r\n");
    EXPECT_FALSE(fs::exists(fehlt));
    EXPECT_FALSE(fs::exists(ordner_ / "innen" / "x.txt"));
    EXPECT_EQ(Inhalt(geteilt), std::set<std::string>{"Erg.LST"});
  }
}
#endif

#ifndef _WIN32
// What /dev/stdout or /dev/fd/N names is already open: it is written where
// it is (appending, as a shell's ">>" asks), never replaced by a rename.
TEST_F(TextdateiTest, ProzessverknuepfungWirdBeschriebenNichtErsetzt) {
  const fs::path log = ordner_ / "log.txt";
  SchreibeBytes(log, "alt\n");
  const int fd = ::open(log.c_str(), O_WRONLY | O_APPEND | O_CLOEXEC);
  ASSERT_GE(fd, 0);
  struct stat vorher {};
  ASSERT_EQ(::stat(log.c_str(), &vorher), 0);
  for (const std::string& name :
       {"/proc/self/fd/" + std::to_string(fd), "/dev/fd/" + std::to_string(fd)}) {
    SCOPED_TRACE(name);
    EXPECT_EQ(dateien::ErsetzteDatei(name), "");
    std::string sicherung;
    dateien::SchreibeTextdatei(name, {"neu"}, Kodierung::Windows1252, &sicherung);
    EXPECT_EQ(sicherung, "");
  }
  ::close(fd);
  struct stat nachher {};
  ASSERT_EQ(::stat(log.c_str(), &nachher), 0);
  EXPECT_EQ(nachher.st_ino, vorher.st_ino);
  EXPECT_EQ(LiesBytes(log), "alt\nneu\r\nneu\r\n");
  EXPECT_EQ(Inhalt(ordner_), std::set<std::string>{"log.txt"});
  EXPECT_EQ(dateien::ErsetzteDatei("/dev/null"), "");
  EXPECT_EQ(dateien::ErsetzteDatei(log.string()), log.string());
}
#endif

// Files replaced as one set: when one of them cannot take its place (here
// its backup's name is a folder, found when the backup is asked for), none
// is replaced and no temporary file stays.
TEST_F(TextdateiTest, SatzWirdGanzOderGarNichtErsetzt) {
  const fs::path a = ordner_ / "a.dat";
  const fs::path b = ordner_ / "b.kor";
  SchreibeBytes(a, "alt a\r\n");
  SchreibeBytes(b, "alt b\r\n");
  fs::create_directory(ordner_ / "b.kor.bak");
  dateien::Textschreiber wa(a.string());
  dateien::Textschreiber wb(b.string());
  wa.SichereAlteDatei(true);
  wb.SichereAlteDatei(true);
  wa.Pruefe();
  EXPECT_THROW(wb.Pruefe(), dateien::Dateifehler);
  wa.Zeile("neu a");
  try {
    dateien::UebernehmeAlle({&wa, &wb});
    ADD_FAILURE() << "the set was replaced";
  } catch (const dateien::Dateifehler& e) {
    EXPECT_NE(std::string(e.what()).find("b.kor.bak"), std::string::npos) << e.what();
  }
  EXPECT_EQ(LiesBytes(a), "alt a\r\n");
  EXPECT_EQ(LiesBytes(b), "alt b\r\n");
  EXPECT_EQ(Inhalt(ordner_), (std::set<std::string>{"a.dat", "b.kor", "b.kor.bak"}));

  // Without the obstacle both are replaced, the backups with them.
  fs::remove(ordner_ / "b.kor.bak");
  dateien::Textschreiber xa(a.string());
  dateien::Textschreiber xb(b.string());
  xa.SichereAlteDatei(true);
  xb.SichereAlteDatei(true);
  xa.Zeile("neu a");
  xb.Zeile("neu b");
  xa.Vorbereiten();
  EXPECT_EQ(xa.Sicherung(), a.string() + ".bak");
  EXPECT_EQ(LiesBytes(a), "alt a\r\n");
  dateien::UebernehmeAlle({&xa, nullptr, &xb});
  EXPECT_EQ(LiesBytes(a), "neu a\r\n");
  EXPECT_EQ(LiesBytes(b), "neu b\r\n");
  EXPECT_EQ(LiesBytes(ordner_ / "a.dat.bak"), "alt a\r\n");
  EXPECT_EQ(LiesBytes(ordner_ / "b.kor.bak"), "alt b\r\n");
}

// A name longer than a folder entry may be is found before anything is
// written, not by the rename at the end.
TEST_F(TextdateiTest, ZuLangerNameVorDemSchreiben) {
  dateien::Textschreiber w((ordner_ / (std::string(252, 'x') + ".LST")).string());
  try {
    w.Pruefe();
    ADD_FAILURE() << "no error for a name of 256 characters";
  } catch (const dateien::Dateifehler& e) {
    EXPECT_NE(std::string(e.what()).find("Der Dateiname ist zu lang"), std::string::npos);
  }
  EXPECT_TRUE(Inhalt(ordner_).empty());
}

// What the programs write they must be able to read back: no file grows
// beyond the input limit.
TEST_F(TextdateiTest, NichtsGroesserAlsDieEingabegrenze) {
  const fs::path p = ordner_ / "k.dat";
  SchreibeBytes(p, "alt\r\n");
  dateien::SetzeEingabegrenze(1000);
  try {
    dateien::SchreibeTextdatei(p.string(), std::vector<std::string>(100, std::string(8, 'x')));
    dateien::SchreibeTextdatei(p.string(), std::vector<std::string>(101, std::string(8, 'x')));
    ADD_FAILURE() << "a file above the limit was written";
  } catch (const dateien::Dateifehler& e) {
    EXPECT_NE(std::string(e.what()).find("könnte nicht wieder gelesen werden"), std::string::npos)
        << e.what();
  }
  EXPECT_EQ(LiesBytes(p).size(), 1000u);
  EXPECT_EQ(dateien::LiesTextdatei(p.string()).zeilen.size(), 100u);
  dateien::SetzeEingabegrenze(0);
  EXPECT_EQ(Inhalt(ordner_), std::set<std::string>{"k.dat"});
}

#ifndef _WIN32
// Another user's pipe in a sticky folder everyone may write in would read
// what is written for this user: it is refused like a planted link, named
// with its owner, before anything is written; this user's own pipe and one
// of the folder's owner are written into as before.
TEST_F(TextdateiTest, FremdePipeImKlebrigenOrdner) {
  if (!IstRoot()) GTEST_SKIP() << "only root can give a pipe to another user";
  const uid_t anderer = tests::support::kAndererBenutzer;
  const fs::path geteilt = ordner_ / "geteilt";
  struct Fall {
    const char* name;
    uid_t pipeBesitzer;
    uid_t ordnerBesitzer;
    mode_t ordnerModus;
    bool abgelehnt;
  };
  const Fall faelle[] = {
      {"fremde Pipe", anderer, 0, 01777, true},
      {"eigene Pipe", 0, 0, 01777, false},
      {"Pipe des Ordnerbesitzers", anderer, anderer, 01777, false},
      {"fremde Pipe im nicht klebrigen Ordner", anderer, 0, 0777, false},
  };
  for (const Fall& f : faelle) {
    SCOPED_TRACE(f.name);
    fs::remove_all(geteilt);
    fs::create_directory(geteilt);
    ASSERT_EQ(::chown(geteilt.c_str(), f.ordnerBesitzer, f.ordnerBesitzer), 0);
    ASSERT_EQ(::chmod(geteilt.c_str(), f.ordnerModus), 0);
    const fs::path pipe = geteilt / "E.LST";
    ASSERT_EQ(::mkfifo(pipe.c_str(), 0666), 0);
    ASSERT_EQ(::chown(pipe.c_str(), f.pipeBesitzer, f.pipeBesitzer), 0);
    try {
      dateien::PruefeAusgabe(pipe.string());
      EXPECT_FALSE(f.abgelehnt) << "another user's pipe taken as output";
    } catch (const dateien::Dateifehler& e) {
      const std::string meldung = e.what();
      EXPECT_TRUE(f.abgelehnt) << meldung;
      EXPECT_NE(meldung.find("ist eine Pipe oder ein Gerät des Benutzers „nobody“"),
                std::string::npos)
          << meldung;
    }
    EXPECT_TRUE(fs::is_fifo(pipe));
    EXPECT_EQ(Inhalt(geteilt), std::set<std::string>{"E.LST"});
  }
}
#endif

#ifndef _WIN32
// Another user's backup in a sticky folder cannot be replaced by this user:
// that is known before anything is renamed, the file stays as it was and no
// temporary name of it is left behind.
TEST_F(TextdateiTest, FremdeSicherungImKlebrigenOrdner) {
  if (const std::string warum = tests::support::OhneAnderenBenutzer(); !warum.empty())
    GTEST_SKIP() << warum;
  const fs::path geteilt = ordner_ / "geteilt";
  fs::create_directory(geteilt);
  ASSERT_EQ(::chmod(ordner_.c_str(), 0755), 0);
  ASSERT_EQ(::chmod(geteilt.c_str(), 01777), 0);
  const fs::path k = geteilt / "k.kor";
  SchreibeBytes(k, "alt\r\n");
  SchreibeBytes(geteilt / "k.kor.bak", "fremd\r\n");
  const auto anderer = static_cast<uid_t>(tests::support::kAndererBenutzer);
  ASSERT_EQ(::chown(k.c_str(), anderer, anderer), 0);
  ASSERT_EQ(::chmod((geteilt / "k.kor.bak").c_str(), 0666), 0);
  const int ergebnis = tests::support::AlsAndererBenutzer([&] {
    dateien::Textschreiber w(k.string());
    w.SichereAlteDatei(true);
    try {
      w.Pruefe();
    } catch (const dateien::Dateifehler& e) {
      return std::string(e.what()).find("k.kor.bak") != std::string::npos ? 0 : 2;
    }
    return 1;
  });
  EXPECT_EQ(ergebnis, 0);
  EXPECT_EQ(LiesBytes(k), "alt\r\n");
  EXPECT_EQ(LiesBytes(geteilt / "k.kor.bak"), "fremd\r\n");
  EXPECT_EQ(Inhalt(geteilt), (std::set<std::string>{"k.kor", "k.kor.bak"}));
}
#endif
