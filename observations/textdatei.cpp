#include "observations/textdatei.h"

#include <fcntl.h>
#include <poll.h>
#include <pwd.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <cctype>
#include <cerrno>
#include <chrono>
#include <climits>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <random>
#include <thread>
#include <utility>

#include "text/format.h"

namespace observations {

namespace {

constexpr char32_t kErsatz = 0xFFFD;

// Windows-1252 0x80..0x9F. The five bytes the code page leaves undefined
// map to the C1 control of the same value so that they survive a round trip.
constexpr std::array<char16_t, 32> kCp1252Hoch = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};

void HaengeUtf8An(std::string& ziel, char32_t cp) {
  if (cp < 0x80) {
    ziel.push_back(static_cast<char>(cp));
  } else if (cp < 0x800) {
    ziel.push_back(static_cast<char>(0xC0 | (cp >> 6)));
    ziel.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
  } else if (cp < 0x10000) {
    ziel.push_back(static_cast<char>(0xE0 | (cp >> 12)));
    ziel.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
    ziel.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
  } else {
    ziel.push_back(static_cast<char>(0xF0 | (cp >> 18)));
    ziel.push_back(static_cast<char>(0x80 | ((cp >> 12) & 0x3F)));
    ziel.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
    ziel.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
  }
}

// Next code point of UTF-8 text at i, moving i past it. A broken sequence
// gives U+FFFD and is skipped as far as it was well formed, so one bad byte
// never swallows the good characters after it.
char32_t NaechstesZeichen(std::string_view s, std::size_t& i) {
  const auto b0 = static_cast<unsigned char>(s[i]);
  if (b0 < 0x80) {
    ++i;
    return b0;
  }
  int laenge = 0;
  char32_t cp = 0;
  if (b0 >= 0xC2 && b0 <= 0xDF) {
    laenge = 2;
    cp = b0 & 0x1Fu;
  } else if (b0 >= 0xE0 && b0 <= 0xEF) {
    laenge = 3;
    cp = b0 & 0x0Fu;
  } else if (b0 >= 0xF0 && b0 <= 0xF4) {
    laenge = 4;
    cp = b0 & 0x07u;
  } else {
    ++i;
    return kErsatz;
  }
  std::size_t j = i + 1;
  for (int k = 1; k < laenge; ++k, ++j) {
    if (j >= s.size()) {
      i = j;
      return kErsatz;
    }
    const auto b = static_cast<unsigned char>(s[j]);
    // The second byte also rules out overlong forms, surrogates and code
    // points above U+10FFFF.
    unsigned unten = 0x80, oben = 0xBF;
    if (k == 1) {
      if (b0 == 0xE0) unten = 0xA0;
      if (b0 == 0xED) oben = 0x9F;
      if (b0 == 0xF0) unten = 0x90;
      if (b0 == 0xF4) oben = 0x8F;
    }
    if (b < unten || b > oben) {
      i = j;
      return kErsatz;
    }
    cp = (cp << 6) | (b & 0x3Fu);
  }
  i = j;
  return cp;
}

void HaengeWindows1252An(std::string& ziel, std::string_view utf8) {
  std::size_t i = 0;
  while (i < utf8.size()) {
    std::size_t j = i;
    // Eight bytes at a time through the ASCII runs that make up most text.
    while (j + 8 <= utf8.size()) {
      std::uint64_t acht;
      std::memcpy(&acht, utf8.data() + j, 8);
      if ((acht & 0x8080808080808080ULL) != 0) break;
      j += 8;
    }
    while (j < utf8.size() && static_cast<unsigned char>(utf8[j]) < 0x80) ++j;
    ziel.append(utf8.substr(i, j - i));
    if (j == utf8.size()) break;
    i = j;
    const char32_t cp = NaechstesZeichen(utf8, i);
    if ((cp >= 0xA0 && cp <= 0xFF) || cp == 0x81 || cp == 0x8D || cp == 0x8F || cp == 0x90 ||
        cp == 0x9D) {
      ziel.push_back(static_cast<char>(static_cast<unsigned char>(cp)));
      continue;
    }
    char byte = '?';
    for (std::size_t k = 0; k < kCp1252Hoch.size(); ++k) {
      if (cp > 0xFF && kCp1252Hoch[k] == cp) {
        byte = static_cast<char>(0x80 + k);
        break;
      }
    }
    ziel.push_back(byte);
  }
}

// Copies UTF-8 text, replacing broken sequences by U+FFFD.
void HaengeGueltigesUtf8An(std::string& ziel, std::string_view utf8) {
  std::size_t lauf = 0;  // start of the well-formed run not yet copied
  std::size_t i = 0;
  while (i < utf8.size()) {
    if (static_cast<unsigned char>(utf8[i]) < 0x80) {
      ++i;
      continue;
    }
    const std::size_t anfang = i;
    if (NaechstesZeichen(utf8, i) == kErsatz) {
      ziel.append(utf8.substr(lauf, anfang - lauf));
      HaengeUtf8An(ziel, kErsatz);
      lauf = i;
    }
  }
  ziel.append(utf8.substr(lauf));
}

void HaengeUtf16An(std::string& ziel, std::string_view utf8, bool hohesZuerst) {
  auto einheit = [&](char32_t e) {
    const char hoch = static_cast<char>((e >> 8) & 0xFF);
    const char tief = static_cast<char>(e & 0xFF);
    if (hohesZuerst) {
      ziel.push_back(hoch);
      ziel.push_back(tief);
    } else {
      ziel.push_back(tief);
      ziel.push_back(hoch);
    }
  };
  std::size_t i = 0;
  while (i < utf8.size()) {
    const char32_t cp = NaechstesZeichen(utf8, i);
    if (cp >= 0x10000) {
      const char32_t v = cp - 0x10000;
      einheit(0xD800 + (v >> 10));
      einheit(0xDC00 + (v & 0x3FF));
    } else {
      einheit(cp);
    }
  }
}

std::string Utf16NachUtf8(std::string_view bytes, bool hohesZuerst) {
  std::string ergebnis;
  ergebnis.reserve(bytes.size());
  auto einheit = [&](std::size_t k) -> char32_t {
    const auto a = static_cast<unsigned char>(bytes[k]);
    const auto b = static_cast<unsigned char>(bytes[k + 1]);
    return hohesZuerst ? static_cast<char32_t>((a << 8) | b) : static_cast<char32_t>((b << 8) | a);
  };
  std::size_t k = 0;
  while (k + 1 < bytes.size()) {
    const char32_t e = einheit(k);
    k += 2;
    if (e >= 0xD800 && e <= 0xDBFF) {
      if (k + 1 < bytes.size()) {
        const char32_t f = einheit(k);
        if (f >= 0xDC00 && f <= 0xDFFF) {
          k += 2;
          HaengeUtf8An(ergebnis, 0x10000 + ((e - 0xD800) << 10) + (f - 0xDC00));
          continue;
        }
      }
      HaengeUtf8An(ergebnis, kErsatz);
    } else if (e >= 0xDC00 && e <= 0xDFFF) {
      HaengeUtf8An(ergebnis, kErsatz);
    } else {
      HaengeUtf8An(ergebnis, e);
    }
  }
  if (k < bytes.size()) HaengeUtf8An(ergebnis, kErsatz);  // odd last byte
  return ergebnis;
}

bool NurAscii(std::string_view s) {
  std::uint64_t oder = 0;
  std::size_t i = 0;
  for (; i + 8 <= s.size(); i += 8) {
    std::uint64_t acht;
    std::memcpy(&acht, s.data() + i, 8);
    oder |= acht;
  }
  for (; i < s.size(); ++i) oder |= static_cast<unsigned char>(s[i]);
  return (oder & 0x8080808080808080ULL) == 0;
}

// Position of the next `c` at or after `ab`, or the size.
std::size_t Suche(std::string_view text, std::size_t ab, char c) {
  if (ab >= text.size()) return text.size();
  const void* p = std::memchr(text.data() + ab, c, text.size() - ab);
  return p == nullptr ? text.size()
                      : static_cast<std::size_t>(static_cast<const char*>(p) - text.data());
}

std::string Grund(int fehler) {
  switch (fehler) {
    case ENOENT:
      return "Datei oder Verzeichnis nicht gefunden";
    case EACCES:
    case EPERM:
      return "Keine Berechtigung";
    case EISDIR:
      return "Ist ein Verzeichnis";
    case ENOTDIR:
      return "Ein Teil des Pfades ist kein Verzeichnis";
    case ENOSPC:
      return "Auf dem Gerät ist kein Speicherplatz mehr verfügbar";
    case EDQUOT:
      return "Der zugeteilte Plattenplatz ist erschöpft";
    case EFBIG:
      return "Die Datei ist zu groß";
    case EROFS:
      return "Das Dateisystem ist nur lesbar";
    case ENAMETOOLONG:
      return "Der Dateiname ist zu lang";
    case ELOOP:
      return "Zu viele Ebenen symbolischer Verknüpfungen";
    case EIO:
      return "Ein- oder Ausgabefehler";
    case EMFILE:
    case ENFILE:
      return "Zu viele offene Dateien";
    case EBUSY:
    case ETXTBSY:
      return "Die Datei ist belegt";
    case ETIMEDOUT:
      return "Seit einer Minute nimmt niemand die Daten ab";
    case EPIPE:
      return "Niemand liest mehr aus der Pipe";
    default:
      return text::Fmt("Systemfehler %d (%s)", fehler, std::strerror(fehler));
  }
}

[[noreturn]] void WirfLesefehler(const std::string& pfad, const std::string& grund) {
  throw Dateifehler("Die Datei „" + pfad + "“ kann nicht geöffnet werden: " + grund);
}

[[noreturn]] void WirfSchreibfehler(const std::string& pfad, const std::string& grund) {
  throw Dateifehler("Die Datei „" + pfad + "“ kann nicht geschrieben werden: " + grund);
}

// A descriptor that is closed on every way out.
class Deskriptor {
 public:
  explicit Deskriptor(int fd) : fd_(fd) {}
  Deskriptor(Deskriptor&& anderer) noexcept : fd_(anderer.fd_) { anderer.fd_ = -1; }
  Deskriptor(const Deskriptor&) = delete;
  Deskriptor& operator=(const Deskriptor&) = delete;
  ~Deskriptor() {
    if (fd_ >= 0) ::close(fd_);
  }
  int Nummer() const { return fd_; }
  // Closes now and reports the error close() gives (0 when none).
  int Schliesse() {
    const int fd = fd_;
    fd_ = -1;
    return ::close(fd) == 0 ? 0 : errno;
  }

 private:
  int fd_;
};

std::atomic<std::uint64_t> eingabegrenze{kStandardEingabegrenze};

std::string Groesse(std::uint64_t bytes) {
  if (bytes >= 1000000000ULL) return text::Fmt("%.1f GB", static_cast<double>(bytes) / 1e9);
  if (bytes >= 1000000ULL) return text::Fmt("%.1f MB", static_cast<double>(bytes) / 1e6);
  return text::Fmt("%d Bytes", static_cast<long long>(bytes));
}

[[noreturn]] void WirfZuGross(const std::string& pfad, std::uint64_t groesse) {
  WirfLesefehler(pfad, text::Fmt("Die Datei ist zu groß (%s, erlaubt sind höchstens %s)",
                                 Groesse(groesse), Groesse(eingabegrenze.load())));
}

// Opens an input without ever blocking (a FIFO with no writer would hang in
// open()) and accepts regular files only: a pipe, a device or /dev/zero
// would be read without end.
Deskriptor OeffneEingabe(const std::string& pfad, struct stat& st) {
  if (pfad.empty()) WirfLesefehler(pfad, "Kein Dateiname angegeben");
  Deskriptor fd(::open(pfad.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC));
  if (fd.Nummer() < 0) WirfLesefehler(pfad, Grund(errno));
  if (::fstat(fd.Nummer(), &st) != 0) WirfLesefehler(pfad, Grund(errno));
  if (S_ISDIR(st.st_mode)) WirfLesefehler(pfad, Grund(EISDIR));
  if (!S_ISREG(st.st_mode))
    WirfLesefehler(pfad, "Keine gewöhnliche Datei (Gerät, Pipe oder Socket)");
  if (static_cast<std::uint64_t>(st.st_size) > eingabegrenze.load())
    WirfZuGross(pfad, static_cast<std::uint64_t>(st.st_size));
  const int flags = ::fcntl(fd.Nummer(), F_GETFL);
  if (flags >= 0) ::fcntl(fd.Nummer(), F_SETFL, flags & ~O_NONBLOCK);
  return fd;
}

std::string LiesAlleBytes(const std::string& pfad,
                          std::size_t hoechstens = static_cast<std::size_t>(-1)) {
  struct stat st {};
  Deskriptor fd = OeffneEingabe(pfad, st);
  std::string bytes;
  if (st.st_size > 0) bytes.reserve(std::min(static_cast<std::size_t>(st.st_size), hoechstens));
  std::array<char, 1 << 16> puffer{};
  while (bytes.size() < hoechstens) {
    const ssize_t n =
        ::read(fd.Nummer(), puffer.data(), std::min(puffer.size(), hoechstens - bytes.size()));
    if (n < 0) {
      if (errno == EINTR) continue;
      WirfLesefehler(pfad, Grund(errno));
    }
    if (n == 0) break;
    bytes.append(puffer.data(), static_cast<std::size_t>(n));
    // A file that grows while it is read is held to the limit too.
    if (bytes.size() > eingabegrenze.load()) WirfZuGross(pfad, bytes.size());
  }
  return bytes;
}

// Byte-order mark of an encoding (none for Windows-1252).
void HaengeKopfAn(std::string& bytes, Kodierung kodierung) {
  switch (kodierung) {
    case Kodierung::Windows1252:
      break;
    case Kodierung::Utf8:
      bytes.append("\xEF\xBB\xBF");
      break;
    case Kodierung::Utf16LE:
    case Kodierung::Utf16BE:
      HaengeUtf16An(bytes, "\xEF\xBB\xBF", kodierung == Kodierung::Utf16BE);  // U+FEFF
      break;
  }
}

// One line in the file's encoding, ended by CR LF.
void HaengeZeileAn(std::string& bytes, std::string_view z, Kodierung kodierung) {
  switch (kodierung) {
    case Kodierung::Windows1252:
      if (NurAscii(z))
        bytes.append(z);
      else
        HaengeWindows1252An(bytes, z);
      bytes.append("\r\n");
      break;
    case Kodierung::Utf8:
      HaengeGueltigesUtf8An(bytes, z);
      bytes.append("\r\n");
      break;
    case Kodierung::Utf16LE:
    case Kodierung::Utf16BE: {
      const bool be = kodierung == Kodierung::Utf16BE;
      HaengeUtf16An(bytes, z, be);
      HaengeUtf16An(bytes, "\r\n", be);
      break;
    }
  }
}

std::string Benutzername(uid_t uid) {
  std::array<char, 4096> puffer{};
  struct passwd eintrag {};
  struct passwd* gefunden = nullptr;
  if (::getpwuid_r(uid, &eintrag, puffer.data(), puffer.size(), &gefunden) == 0 &&
      gefunden != nullptr && gefunden->pw_name != nullptr)
    return text::Fmt("„%s“", gefunden->pw_name);
  return text::Fmt("Nr. %d", static_cast<long long>(uid));
}

bool JederDarfSchreibenKlebrig(const struct stat& ordner) {
  return (ordner.st_mode & (S_ISVTX | S_IWOTH)) == (S_ISVTX | S_IWOTH);
}

std::filesystem::path OrdnerVon(const std::filesystem::path& p) {
  std::filesystem::path ordner = p.parent_path();
  return ordner.empty() ? std::filesystem::path(".") : ordner;
}

// In a folder everyone may write in and that is sticky, a link is followed
// only when it belongs to this user or to the folder's owner, as the
// kernel's protected_symlinks rule does for open(): any other user could
// point it at one of our files, or at a place where we would create one.
bool FremdImOffenenOrdner(const std::filesystem::path& eintrag, const struct stat& st) {
  if (st.st_uid == ::geteuid()) return false;
  struct stat ordner {};
  if (::stat(OrdnerVon(eintrag).c_str(), &ordner) != 0 || !JederDarfSchreibenKlebrig(ordner))
    return false;
  return st.st_uid != ordner.st_uid;
}

void PruefeVerknuepfung(const std::string& pfad, const std::filesystem::path& verknuepfung,
                        const struct stat& st) {
  if (!FremdImOffenenOrdner(verknuepfung, st)) return;
  throw Dateifehler(text::Fmt(
      "Die Datei „%s“ wird nicht geschrieben: „%s“ ist eine Verknüpfung des Benutzers %s in "
      "einem Ordner, in dem alle schreiben dürfen; ihr wird nicht gefolgt. Es wurde nichts "
      "geschrieben.",
      pfad, verknuepfung.string(), Benutzername(st.st_uid)));
}

// A path under /proc leads through the kernel's own links (/dev/stdout,
// /dev/fd/N): what they name is already open, and is written where it is.
bool ImProzessdateisystem(const std::filesystem::path& p) {
  const std::string s = p.string();
  return s == "/proc" || s.starts_with("/proc/");
}

struct Ziel {
  std::string pfad;    // the file really replaced
  bool anOrt = false;  // written into, never replaced
};

// The file that is really replaced: a symbolic link stays a link and its
// target gets the new content. A dangling link leads to the file it names,
// which is then created (in its folder, which must exist). Every link met
// on the way, in a folder of the path too, is held to PruefeVerknuepfung.
// A path without links is returned as it was given.
Ziel Schreibziel(const std::string& pfad) {
  std::filesystem::path fertig;   // resolved so far, free of links
  std::vector<std::string> rest;  // components still to go, last first
  auto zerlege = [&rest](const std::filesystem::path& p) {
    std::vector<std::string> teile;
    for (const auto& t : p.relative_path()) teile.push_back(t.string());
    rest.insert(rest.end(), teile.rbegin(), teile.rend());
  };
  const std::filesystem::path gegeben(pfad);
  if (gegeben.is_absolute()) fertig = "/";
  zerlege(gegeben);
  bool verknuepft = false;
  int verknuepfungen = 0;
  while (!rest.empty()) {
    const std::string teil = rest.back();
    rest.pop_back();
    if (teil.empty() || teil == ".") continue;
    if (teil == "..") {
      if (fertig.empty() || fertig == "." || fertig.filename() == "..") {
        fertig = fertig.empty() || fertig == "." ? std::filesystem::path("..") : fertig / "..";
      } else if (fertig != "/") {
        fertig = fertig.parent_path();
        if (fertig.empty()) fertig = ".";
      }
      continue;
    }
    const std::filesystem::path naechstes =
        fertig.empty() ? std::filesystem::path(teil) : fertig / teil;
    struct stat st {};
    if (::lstat(naechstes.c_str(), &st) != 0 || !S_ISLNK(st.st_mode)) {
      fertig = naechstes;
      continue;
    }
    if (ImProzessdateisystem(naechstes)) {
      Ziel ziel;
      ziel.pfad = pfad;
      ziel.anOrt = true;
      return ziel;
    }
    PruefeVerknuepfung(pfad, naechstes, st);
    if (++verknuepfungen > 40) WirfSchreibfehler(pfad, Grund(ELOOP));
    std::string verweis(static_cast<std::size_t>(st.st_size > 0 ? st.st_size : 0) + 256, '\0');
    const ssize_t n = ::readlink(naechstes.c_str(), verweis.data(), verweis.size());
    if (n < 0) WirfSchreibfehler(pfad, Grund(errno));
    verweis.resize(static_cast<std::size_t>(n));
    verknuepft = true;
    const std::filesystem::path v(verweis);
    if (v.is_absolute()) {
      if (ImProzessdateisystem(v)) {
        Ziel ziel;
        ziel.pfad = pfad;
        ziel.anOrt = true;
        return ziel;
      }
      fertig = "/";
    }
    zerlege(v);
  }
  Ziel ziel;
  ziel.pfad = verknuepft ? (fertig.empty() ? std::string(".") : fertig.string()) : pfad;
  return ziel;
}

// In a sticky folder only the file's owner, the folder's owner or root may
// rename over a file or remove it; the rename at the very end would fail.
int DarfErsetzen(const std::string& datei, const struct stat& st) {
  const uid_t ich = ::geteuid();
  if (ich == 0 || st.st_uid == ich) return 0;
  struct stat ordner {};
  if (::stat(OrdnerVon(datei).c_str(), &ordner) != 0) return 0;
  if ((ordner.st_mode & S_ISVTX) != 0 && ordner.st_uid != ich) return EPERM;
  return 0;
}

// What keeps a file from being replaced later, as an errno (0 when none):
// a folder, a write-protected file, another user's file in a sticky folder.
int ErsetzenVerhindert(const std::string& datei) {
  struct stat st {};
  if (::stat(datei.c_str(), &st) != 0) return 0;
  if (S_ISDIR(st.st_mode)) return EISDIR;
  if (::faccessat(AT_FDCWD, datei.c_str(), W_OK, AT_EACCESS) != 0) return errno;
  struct stat eigen {};
  if (::lstat(datei.c_str(), &eigen) != 0) return 0;
  return DarfErsetzen(datei, eigen);
}

// This machine's name as a temporary name carries it: letters, digits and
// '-' only, so that the name splits at its dots.
std::string Rechnername() {
  std::array<char, 256> puffer{};
  std::string name;
  if (::gethostname(puffer.data(), puffer.size() - 1) == 0) name = puffer.data();
  std::string sauber;
  for (const char c : name.substr(0, 32))
    sauber.push_back(std::isalnum(static_cast<unsigned char>(c)) || c == '-' ? c : '-');
  return sauber.empty() ? std::string("-") : sauber;
}

std::string Kurzname(const std::string& basis) { return basis.substr(0, 100); }

// ".NAME.<machine>.<pid>.<n>.tmp": the writer's process id lets a later
// writer tell a leftover of a crashed run from a file still being written.
std::string TemporaererName(const std::filesystem::path& ordner, const std::string& basis) {
  static std::mt19937_64 zufall{std::random_device{}() ^
                                (static_cast<std::uint64_t>(::getpid()) << 32)};
  std::string name =
      text::Fmt(".%s.%s.%d.%d.tmp", Kurzname(basis), Rechnername(),
                static_cast<long long>(::getpid()), static_cast<long long>(zufall() % 1000000000));
  return (ordner / name).string();
}

// Removes the temporary files of `basis` that processes of this machine left
// when they were killed; those of running processes and of other machines
// (a shared drive) stay.
void RaeumeVerwaisteAuf(const std::filesystem::path& ordner, const std::string& basis) {
  const std::string anfang = "." + Kurzname(basis) + "." + Rechnername() + ".";
  std::error_code fehler;
  std::filesystem::directory_iterator it(ordner, fehler);
  if (fehler) return;
  for (const auto& eintrag : it) {
    const std::string name = eintrag.path().filename().string();
    if (!name.starts_with(anfang) || !name.ends_with(".tmp")) continue;
    const std::string mitte = name.substr(anfang.size(), name.size() - anfang.size() - 4);
    const std::size_t punkt = mitte.find('.');
    if (punkt == std::string::npos || punkt == 0 || mitte.find('.', punkt + 1) != std::string::npos)
      continue;
    const std::string pidtext = mitte.substr(0, punkt);
    if (pidtext.find_first_not_of("0123456789") != std::string::npos || pidtext.size() > 9)
      continue;
    const auto pid = static_cast<pid_t>(std::stol(pidtext));
    if (pid <= 0 || pid == ::getpid()) continue;
    if (::kill(pid, 0) != 0 && errno == ESRCH) ::unlink(eintrag.path().c_str());
  }
}

// A Windows-1252 file must not begin with bytes that read back as a
// byte-order mark (a first line "ÿþ…" or "ï»¿…"); such a file is written as
// UTF-8 with its mark, which reads back as the same lines.
Kodierung SichereKodierung(std::string_view ersteZeile, Kodierung kodierung) {
  if (kodierung != Kodierung::Windows1252) return kodierung;
  std::string anfang = Utf8NachWindows1252(text::SchneideZeichen(ersteZeile, 3));
  anfang += "\r\n";
  const std::string_view b(anfang);
  if (b.starts_with("\xEF\xBB\xBF") || b.starts_with("\xFF\xFE") || b.starts_with("\xFE\xFF"))
    return Kodierung::Utf8;
  return kodierung;
}

// Bytes gathered before they go to the file.
constexpr std::size_t kStueck = 1 << 20;

// 0, or the errno of the first failing call. A pipe whose reader has
// stopped reading for a whole minute ends the write (ETIMEDOUT).
int SchreibeAlles(int fd, std::string_view bytes) {
  while (!bytes.empty()) {
    const ssize_t n = ::write(fd, bytes.data(), bytes.size());
    if (n < 0) {
      if (errno == EINTR) continue;
      if (errno == EAGAIN) {
        struct pollfd p {
          fd, POLLOUT, 0
        };
        const int bereit = ::poll(&p, 1, 60000);
        if (bereit == 0) return ETIMEDOUT;
        if (bereit < 0 && errno != EINTR) return errno;
        continue;
      }
      return errno;
    }
    bytes.remove_prefix(static_cast<std::size_t>(n));
  }
  return 0;
}

std::atomic<long long> pipefristMs{kStandardPipefrist.count()};

// Opens a pipe or device that the user named as output. A FIFO without a
// reader would block open() for ever; it is given a while to get one.
int OeffneGeraet(const std::string& ziel) {
  const auto ende =
      std::chrono::steady_clock::now() + std::chrono::milliseconds(pipefristMs.load());
  for (;;) {
    // Appending: a shell's ">> log" stays a log when named as /dev/stdout.
    const int fd = ::open(ziel.c_str(), O_WRONLY | O_APPEND | O_NONBLOCK | O_CLOEXEC);
    if (fd >= 0 || errno != ENXIO || std::chrono::steady_clock::now() >= ende) return fd;
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
}

// Copies the old file to `temp` (created anew), synced, with its mode bits
// and, where allowed, its owner. 0 or the errno of the failing call.
int KopiereAlteDatei(const std::string& ziel, const std::string& temp, const struct stat& alt) {
  Deskriptor ein(::open(ziel.c_str(), O_RDONLY | O_CLOEXEC));
  if (ein.Nummer() < 0) return errno;
  Deskriptor aus(::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600));
  if (aus.Nummer() < 0) return errno;
  std::array<char, 1 << 16> puffer{};
  for (;;) {
    const ssize_t n = ::read(ein.Nummer(), puffer.data(), puffer.size());
    if (n < 0) {
      if (errno == EINTR) continue;
      return errno;
    }
    if (n == 0) break;
    if (const int fehler = SchreibeAlles(
            aus.Nummer(), std::string_view(puffer.data(), static_cast<std::size_t>(n))))
      return fehler;
  }
  if (alt.st_uid != ::geteuid() || alt.st_gid != ::getegid())
    static_cast<void>(::fchown(aus.Nummer(), alt.st_uid, alt.st_gid));
  if (::fchmod(aus.Nummer(), alt.st_mode & 07777) != 0) return errno;
  if (::fsync(aus.Nummer()) != 0) return errno;
  return aus.Schliesse();
}

// The old file has gone meanwhile: there is nothing to keep.
constexpr int kNichtsZuSichern = -1;

// Makes `temp` a second name of the old file `ziel`, to be renamed to its
// backup's name once everything else is ready: a hard link, or a synced
// copy where links do not work. The old file keeps its own name meanwhile.
// 0 or an errno; nothing is left behind on failure.
int LegeSicherungAn(const std::string& ziel, const std::string& sicherung, std::string& temp) {
  const std::filesystem::path pfad(sicherung);
  const std::filesystem::path ordner = OrdnerVon(pfad);
  const std::string basis = pfad.filename().string();

  // A folder in the backup's place, a backup the user write-protected, or
  // another user's in a sticky folder stays as it is; the file is then not
  // replaced either.
  if (const int fehler = ErsetzenVerhindert(sicherung)) return fehler;
  struct stat alt {};
  if (::stat(ziel.c_str(), &alt) != 0) return errno == ENOENT ? kNichtsZuSichern : errno;

  RaeumeVerwaisteAuf(ordner, basis);
  auto lege = [&](auto&& anlegen) {
    int fehler = EEXIST;
    for (int versuch = 0; versuch < 100 && fehler == EEXIST; ++versuch) {
      temp = TemporaererName(ordner, basis);
      fehler = anlegen();
    }
    // A copy that failed half way is not left behind.
    if (fehler != 0 && fehler != EEXIST) ::unlink(temp.c_str());
    return fehler;
  };
  int fehler = -1;
  // A file with further names gets a copy: a change made through one of
  // them must not reach the backup. So does another user's file in a
  // sticky folder: a second name of it could not be removed again.
  if (alt.st_nlink == 1 && DarfErsetzen(ziel, alt) == 0)
    fehler = lege([&] { return ::link(ziel.c_str(), temp.c_str()) == 0 ? 0 : errno; });
  // Drives without hard links (FAT, some network shares) get a copy too.
  if (fehler != 0) fehler = lege([&] { return KopiereAlteDatei(ziel, temp, alt); });
  if (fehler != 0) temp.clear();
  return fehler;
}

}  // namespace

void SetzePipefrist(std::chrono::milliseconds frist) {
  pipefristMs.store(frist.count() < 0 ? kStandardPipefrist.count() : frist.count());
}

void SetzeEingabegrenze(std::uint64_t bytes) {
  eingabegrenze.store(bytes == 0 ? kStandardEingabegrenze : bytes);
}

char16_t Windows1252Zeichen(unsigned char byte) {
  return (byte >= 0x80 && byte < 0xA0) ? kCp1252Hoch[byte - 0x80u] : static_cast<char16_t>(byte);
}

std::string Windows1252NachUtf8(std::string_view bytes) {
  std::string ergebnis;
  ergebnis.reserve(bytes.size() + bytes.size() / 8);
  std::size_t i = 0;
  while (i < bytes.size()) {
    std::size_t j = i;
    while (j < bytes.size() && static_cast<unsigned char>(bytes[j]) < 0x80) ++j;
    ergebnis.append(bytes.substr(i, j - i));
    if (j == bytes.size()) break;
    const auto b = static_cast<unsigned char>(bytes[j]);
    i = j + 1;
    HaengeUtf8An(ergebnis, Windows1252Zeichen(b));
  }
  return ergebnis;
}

std::string Utf8NachWindows1252(std::string_view utf8) {
  std::string ergebnis;
  ergebnis.reserve(utf8.size());
  HaengeWindows1252An(ergebnis, utf8);
  return ergebnis;
}

// Each kind of line end is searched for once over the whole text, so a
// file with only CR ends stays linear.
Textpuffer::Textpuffer(std::string utf8, Kodierung kodierung)
    : text_(std::move(utf8)), kodierung_(kodierung) {
  const std::string_view text(text_);
  const std::size_t n = text.size();
  anfaenge_.reserve(static_cast<std::size_t>(std::count(text.begin(), text.end(), '\n')) + 2);
  std::size_t lf = Suche(text, 0, '\n');
  std::size_t cr = Suche(text, 0, '\r');
  std::size_t anfang = 0;
  while (anfang < n) {
    if (lf < anfang) lf = Suche(text, anfang, '\n');
    if (cr < anfang) cr = Suche(text, anfang, '\r');
    const std::size_t ende = std::min(lf, cr);
    anfaenge_.push_back(anfang);
    if (ende == n) break;
    anfang = ende + 1;
    if (text[ende] == '\r' && anfang < n && text[anfang] == '\n') ++anfang;
  }
  anfaenge_.push_back(n);
}

std::vector<std::string> Textpuffer::Zeilen() const {
  std::vector<std::string> zeilen;
  zeilen.reserve(size());
  for (std::size_t i = 0; i < size(); ++i) zeilen.emplace_back(Zeile(i));
  return zeilen;
}

Textpuffer LiesTextpuffer(const std::string& pfad) {
  std::string bytes = LiesAlleBytes(pfad);
  const std::string_view b(bytes);
  if (!b.starts_with("\xEF\xBB\xBF") && !b.starts_with("\xFF\xFE") && !b.starts_with("\xFE\xFF")) {
    // Most files are plain ASCII and are used as read.
    if (!NurAscii(b)) bytes = Windows1252NachUtf8(b);
    return Textpuffer(std::move(bytes), Kodierung::Windows1252);
  }
  if (b.starts_with("\xEF\xBB\xBF")) {
    std::string text;
    text.reserve(b.size());
    HaengeGueltigesUtf8An(text, b.substr(3));
    return Textpuffer(std::move(text), Kodierung::Utf8);
  }
  if (b.starts_with("\xFF\xFE"))
    return Textpuffer(Utf16NachUtf8(b.substr(2), false), Kodierung::Utf16LE);
  return Textpuffer(Utf16NachUtf8(b.substr(2), true), Kodierung::Utf16BE);
}

std::string LiesDateibytes(const std::string& pfad, std::size_t hoechstens) {
  return LiesAlleBytes(pfad, hoechstens);
}

Textinhalt LiesTextdatei(const std::string& pfad) {
  const Textpuffer puffer = LiesTextpuffer(pfad);
  return Textinhalt{puffer.Zeilen(), puffer.kodierung()};
}

Textschreiber::Textschreiber(std::string pfad, Kodierung kodierung)
    : pfad_(std::move(pfad)), kodierung_(kodierung) {
  Oeffne();
  // No room made ahead: the buffer grows to its chunk with a big file only,
  // and a run with small files (the fuzz targets: thousands a second, each
  // megabyte poisoned and quarantined by the sanitizers) allocates little.
  HaengeKopfAn(puffer_, kodierung_);
}

Textschreiber::~Textschreiber() { Verwerfen(); }

void Textschreiber::Oeffne() {
  if (pfad_.empty()) {
    fehler_ = "Kein Dateiname angegeben";
    return;
  }
  const Ziel ziel = Schreibziel(pfad_);
  ziel_ = ziel.pfad;
  const std::filesystem::path zielpfad(ziel_);
  if (!zielpfad.has_filename()) {
    fehler_ = Grund(EISDIR);
    return;
  }
  const std::filesystem::path ordner = OrdnerVon(zielpfad);

  struct stat alt {};
  hatteDatei_ = ::stat(ziel_.c_str(), &alt) == 0;
  if (hatteDatei_) {
    if (S_ISDIR(alt.st_mode)) {
      fehler_ = Grund(EISDIR);
      return;
    }
    // A write-protected file stays protected, although the folder would
    // let a rename replace it.
    if (::faccessat(AT_FDCWD, ziel_.c_str(), W_OK, AT_EACCESS) != 0) {
      fehler_ = Grund(errno);
      return;
    }
    // A device or pipe is written into at the end; renaming over it would
    // destroy it, and writing early would pass on a run that fails.
    if (ziel.anOrt || !S_ISREG(alt.st_mode)) {
      // Another user's pipe where this user's file would go reads what is
      // written into it: the same rule as for a planted link.
      if (!ziel.anOrt && FremdImOffenenOrdner(zielpfad, alt)) {
        throw Dateifehler(text::Fmt(
            "Die Datei „%s“ wird nicht geschrieben: „%s“ ist eine Pipe oder ein Gerät des "
            "Benutzers %s in einem Ordner, in dem alle schreiben dürfen; dorthin wird nichts "
            "geschrieben. Es wurde nichts geschrieben.",
            pfad_, ziel_, Benutzername(alt.st_uid)));
      }
      inGeraet_ = true;
      return;
    }
    if (const int fehler = DarfErsetzen(ziel_, alt)) {
      fehler_ = Grund(fehler);
      return;
    }
    altModus_ = alt.st_mode & 07777;
    altBesitzer_ = alt.st_uid;
    altGruppe_ = alt.st_gid;
  } else if (ziel.anOrt) {
    fehler_ = Grund(errno);
    return;
  }
  if (zielpfad.filename().string().size() > NAME_MAX) {
    fehler_ = Grund(ENAMETOOLONG);
    return;
  }

  struct stat ordnerStat {};
  if (::stat(ordner.c_str(), &ordnerStat) != 0) {
    const int fehler = errno;
    fehler_ = fehler == ENOENT ? "Der Ordner existiert nicht" : Grund(fehler);
    return;
  }
  if (!S_ISDIR(ordnerStat.st_mode)) {
    fehler_ = Grund(ENOTDIR);
    return;
  }

  RaeumeVerwaisteAuf(ordner, zielpfad.filename().string());
  for (int versuch = 0; versuch < 100 && fd_ < 0; ++versuch) {
    temp_ = TemporaererName(ordner, zielpfad.filename().string());
    // 0666 lets the umask decide, as for any newly created file.
    fd_ = ::open(temp_.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd_ < 0 && errno != EEXIST) break;
  }
  if (fd_ < 0) {
    fehler_ = Grund(errno);
    temp_.clear();
  }
}

void Textschreiber::SichereAlteDatei(bool an) {
  sichern_ = an;
  // Checked now, so that a run learns before it computes anything that the
  // backup could not take its place.
  if (an && hatteDatei_ && !inGeraet_ && fehler_.empty()) {
    const std::string sicherung = ziel_ + std::string(kSicherungsendung);
    if (const int fehler = ErsetzenVerhindert(sicherung)) {
      fehler_ = Grund(fehler);
      fehlerpfad_ = sicherung;
    }
  }
}

void Textschreiber::ErsteZeile(std::string_view utf8, std::size_t& anfang) {
  begonnen_ = true;
  if (SichereKodierung(utf8, kodierung_) == kodierung_) return;
  // Only the header stands before the first line: a 1252 file has none.
  kodierung_ = Kodierung::Utf8;
  std::string kopf;
  HaengeKopfAn(kopf, kodierung_);
  puffer_.insert(0, kopf);
  anfang += kopf.size();
}

void Textschreiber::Zeile(std::string_view utf8) {
  if (!begonnen_) {
    std::size_t anfang = puffer_.size();
    ErsteZeile(utf8, anfang);
  }
  HaengeZeileAn(puffer_, utf8, kodierung_);
  if (puffer_.size() >= kStueck) Leere();
}

void Textschreiber::Bytes(std::string_view bytes) {
  begonnen_ = true;
  puffer_.append(bytes);
  if (puffer_.size() >= kStueck) Leere();
}

void Textschreiber::ZeileBeenden(std::size_t anfang) {
  if (!begonnen_) {
    const std::string ersteZeile = puffer_.substr(anfang);
    ErsteZeile(ersteZeile, anfang);
  }
  if (kodierung_ != Kodierung::Windows1252 || !NurAscii(std::string_view(puffer_).substr(anfang))) {
    umwandlung_.assign(puffer_, anfang);
    puffer_.resize(anfang);
    HaengeZeileAn(puffer_, umwandlung_, kodierung_);
  } else {
    puffer_.append("\r\n");
  }
  if (puffer_.size() >= kStueck) Leere();
}

void Textschreiber::Leere() {
  if (inGeraet_) return;  // kept until the end
  if (fehler_.empty() && fd_ >= 0) {
    geschrieben_ += puffer_.size();
    // A file the programs could not read back is not written at all.
    if (geschrieben_ > eingabegrenze.load()) {
      fehler_ = text::Fmt("Die Datei würde größer als %s und könnte nicht wieder gelesen werden",
                          Groesse(eingabegrenze.load()));
    } else if (const int fehler = SchreibeAlles(fd_, puffer_)) {
      fehler_ = Grund(fehler);
    }
  }
  puffer_.clear();
}

void Textschreiber::Vorbereiten() {
  // A writer whose error was thrown before stays failed, also in a set.
  if (!fehler_.empty()) {
    Verwerfen();
    WirfSchreibfehler(Fehlerpfad(), fehler_);
  }
  if (fertig_ || bereit_) return;
  if (inGeraet_ && fehler_.empty()) {
    bereit_ = true;
    Deskriptor fd(OeffneGeraet(ziel_));
    if (fd.Nummer() < 0) {
      const int fehler = errno;
      Verwerfen();
      WirfSchreibfehler(pfad_, fehler == ENXIO ? "Niemand liest aus der Pipe" : Grund(fehler));
    }
    int fehler = SchreibeAlles(fd.Nummer(), puffer_);
    if (fehler == 0) fehler = fd.Schliesse();
    std::string().swap(puffer_);
    if (fehler != 0) {
      Verwerfen();
      WirfSchreibfehler(pfad_, Grund(fehler));
    }
    return;
  }
  inGeraet_ = false;
  Leere();
  int fehler = 0;
  if (fehler_.empty()) {
    if (hatteDatei_) {
      // Owner and group where allowed (root, or a group one belongs to); the
      // mode bits always, and after the owner, which would clear set-id bits.
      if (altBesitzer_ != ::geteuid() || altGruppe_ != ::getegid())
        static_cast<void>(::fchown(fd_, altBesitzer_, altGruppe_));
      if (::fchmod(fd_, altModus_) != 0) fehler = errno;
    }
    if (fehler == 0 && ::fsync(fd_) != 0) fehler = errno;
    if (fehler == 0) {
      const int fd = fd_;
      fd_ = -1;
      if (::close(fd) != 0) fehler = errno;
    }
    // The backup only once the new file is complete: a failed run leaves
    // the old one, and no backup.
    if (fehler == 0 && sichern_ && hatteDatei_) {
      const std::string sicherung = ziel_ + std::string(kSicherungsendung);
      const int f = LegeSicherungAn(ziel_, sicherung, sicherungTemp_);
      if (f == 0) {
        sicherung_ = sicherung;
      } else if (f != kNichtsZuSichern) {
        Verwerfen();
        WirfSchreibfehler(sicherung, Grund(f));
      }
    }
    if (fehler != 0) fehler_ = Grund(fehler);
  }
  if (!fehler_.empty()) {
    Verwerfen();
    WirfSchreibfehler(Fehlerpfad(), fehler_);
  }
  bereit_ = true;
  std::string().swap(puffer_);
}

void Textschreiber::Tauschen() {
  if (fertig_) return;
  if (!bereit_) Vorbereiten();
  fertig_ = true;
  if (temp_.empty()) return;  // a pipe or device, written already
  if (!sicherungTemp_.empty()) {
    if (::rename(sicherungTemp_.c_str(), sicherung_.c_str()) != 0) {
      const int fehler = errno;
      const std::string sicherung = sicherung_;
      sicherung_.clear();
      Verwerfen();
      WirfSchreibfehler(sicherung, Grund(fehler));
    }
    sicherungTemp_.clear();
  }
  if (::rename(temp_.c_str(), ziel_.c_str()) != 0) {
    const int fehler = errno;
    Verwerfen();
    WirfSchreibfehler(pfad_, Grund(fehler));
  }
  temp_.clear();

  // Make the rename itself durable; the data is already safe either way.
  Deskriptor ordnerFd(::open(OrdnerVon(ziel_).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  if (ordnerFd.Nummer() >= 0) ::fsync(ordnerFd.Nummer());
}

void Textschreiber::Uebernehmen() {
  Vorbereiten();
  Tauschen();
}

void UebernehmeAlle(std::initializer_list<Textschreiber*> schreiber) {
  UebernehmeAlle(std::vector<Textschreiber*>(schreiber));
}

void UebernehmeAlle(const std::vector<Textschreiber*>& schreiber) {
  try {
    for (Textschreiber* s : schreiber)
      if (s != nullptr) s->Vorbereiten();
  } catch (const Dateifehler&) {
    for (Textschreiber* s : schreiber)
      if (s != nullptr) s->Verwerfen();
    throw;
  }
  for (Textschreiber* s : schreiber)
    if (s != nullptr) s->Tauschen();
}

void Textschreiber::Pruefe() {
  if (fertig_ || bereit_) return;
  Leere();
  if (fehler_.empty()) return;
  Verwerfen();
  WirfSchreibfehler(Fehlerpfad(), fehler_);
}

bool Textschreiber::GleichWieAlteDatei() {
  if (fertig_ || bereit_ || inGeraet_ || !hatteDatei_ || ziel_.empty()) return false;
  Leere();
  if (!fehler_.empty() || fd_ < 0) return false;
  Deskriptor alt(::open(ziel_.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC));
  Deskriptor neu(::open(temp_.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC));
  struct stat a {};
  struct stat b {};
  if (alt.Nummer() < 0 || neu.Nummer() < 0 || ::fstat(alt.Nummer(), &a) != 0 ||
      ::fstat(neu.Nummer(), &b) != 0 || !S_ISREG(a.st_mode) || !S_ISREG(b.st_mode) ||
      a.st_size != b.st_size || static_cast<std::uint64_t>(b.st_size) != geschrieben_)
    return false;
  std::array<char, 1 << 16> x{};
  std::array<char, 1 << 16> y{};
  for (;;) {
    const ssize_t n = ::read(alt.Nummer(), x.data(), x.size());
    if (n < 0) return false;
    if (n == 0) return true;
    ssize_t m = 0;
    while (m < n) {
      const ssize_t k = ::read(neu.Nummer(), y.data() + m, static_cast<std::size_t>(n - m));
      if (k <= 0) return false;
      m += k;
    }
    if (std::memcmp(x.data(), y.data(), static_cast<std::size_t>(n)) != 0) return false;
  }
}

void Textschreiber::Verwerfen() {
  if (fd_ >= 0) ::close(fd_);
  fd_ = -1;
  if (!temp_.empty()) ::unlink(temp_.c_str());
  temp_.clear();
  if (!sicherungTemp_.empty()) ::unlink(sicherungTemp_.c_str());
  sicherungTemp_.clear();
  if (!fertig_) sicherung_.clear();
  fertig_ = true;
  std::string().swap(puffer_);
}

void PruefeAusgabe(const std::string& pfad) {
  Textschreiber probe(pfad);
  probe.Pruefe();
}

std::string ErsetzteDatei(const std::string& pfad) {
  if (pfad.empty()) return {};
  const Ziel ziel = Schreibziel(pfad);
  struct stat st {};
  if (ziel.anOrt || (::stat(ziel.pfad.c_str(), &st) == 0 && !S_ISREG(st.st_mode))) return {};
  return ziel.pfad;
}

std::string Fehlergrund(int fehler) { return Grund(fehler); }

void SchreibeTextdatei(const std::string& pfad, const std::vector<std::string>& zeilen,
                       Kodierung kodierung, std::string* sicherung) {
  Textschreiber schreiber(pfad, kodierung);
  schreiber.SichereAlteDatei(sicherung != nullptr);
  for (const auto& z : zeilen) schreiber.Zeile(z);
  schreiber.Uebernehmen();
  if (sicherung != nullptr) *sicherung = schreiber.Sicherung();
}

std::string Sicherungsname(const std::string& pfad, const std::string& sicherung) {
  const std::filesystem::path p(pfad);
  const std::filesystem::path s(sicherung);
  if (s.parent_path() == p.parent_path() &&
      s.filename().string() == p.filename().string() + std::string(kSicherungsendung))
    return s.filename().string();
  return sicherung;
}

void SchreibeBytes(const std::string& pfad, std::string_view bytes) {
  Textschreiber schreiber(pfad);
  schreiber.Bytes(bytes);
  schreiber.Uebernehmen();
}

bool DateiExistiert(const std::string& pfad) {
  if (pfad.empty()) return false;
  struct stat st {};
  return ::stat(pfad.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

}  // namespace observations
