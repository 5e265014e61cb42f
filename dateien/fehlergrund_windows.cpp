// Paths, names and error reasons on Windows.

#include <algorithm>
#include <array>
#include <cctype>
#include <cerrno>
#include <string>
#include <string_view>
#include <vector>

#include "dateien/dateifehler.h"
#include "dateien/pfad.h"
#include "dateien/win32.h"
#include "text/format.h"

namespace dateien::intern {

namespace {

bool IstTrenner(wchar_t c) { return c == L'\\' || c == L'/'; }

// Takes a single path component, not a whole path. The stem ends at the first dot, so "nul.tar.gz"
// is tested as "nul".
bool IstGeraetename(std::string_view teil) {
  // Windows ignores an extension and blanks before it: "nul .txt" is NUL.
  std::string_view stamm = teil.substr(0, teil.find('.'));
  while (!stamm.empty() && stamm.back() == ' ') stamm.remove_suffix(1);
  // Device names ignore case. The cast to unsigned char matters because toupper is undefined for
  // negative values, which bytes of UTF-8 text can be.
  std::string gross;
  for (const char c : stamm)
    gross.push_back(static_cast<char>(std::toupper(static_cast<unsigned char>(c))));
  static constexpr std::array<std::string_view, 4> kFest = {"CON", "PRN", "AUX", "NUL"};
  if (std::find(kFest.begin(), kFest.end(), gross) != kFest.end()) return true;
  // The length test comes first so that gross[3] exists; it also lets "COM10" through as an
  // ordinary name.
  return gross.size() == 4 && (gross.starts_with("COM") || gross.starts_with("LPT")) &&
         gross[3] >= '1' && gross[3] <= '9';
}

}  // namespace

std::wstring LangerPfad(const std::string& utf8) {
  std::wstring w = Breit(utf8);
  if (w.empty() || w.starts_with(L"\\\\?\\")) return w;
  std::replace(w.begin(), w.end(), L'/', L'\\');
  // With no buffer the call returns the size needed including the terminating null; the second
  // call returns the length without it. A second result that does not fit means the path grew in
  // between, for example through a changed current directory.
  DWORD n = ::GetFullPathNameW(w.c_str(), 0, nullptr, nullptr);
  if (n == 0) return w;
  std::wstring voll(n, L'\0');
  n = ::GetFullPathNameW(w.c_str(), n, voll.data(), nullptr);
  if (n == 0 || n >= voll.size()) return w;
  voll.resize(n);
  // A name like "NUL" may resolve to the device path \\.\NUL, which must not get another prefix.
  if (voll.starts_with(L"\\\\.\\") || voll.starts_with(L"\\\\?\\")) return voll;
  // A share needs the UNC form: \\server\share\a becomes \\?\UNC\server\share\a, its two leading
  // backslashes dropped.
  if (voll.size() >= 2 && IstTrenner(voll[0]) && IstTrenner(voll[1]))
    return L"\\\\?\\UNC\\" + voll.substr(2);
  return L"\\\\?\\" + voll;
}

// Checks each component, folders included, and reports the first bad one; an empty result means
// none was found.
std::string Namensfehler(const std::string& pfad) {
  std::size_t anfang = 0;
  while (anfang <= pfad.size()) {
    std::size_t ende = pfad.find_first_of("\\/", anfang);
    if (ende == std::string::npos) ende = pfad.size();
    const std::string teil = pfad.substr(anfang, ende - anfang);
    anfang = ende + 1;
    // The drive, ".", ".." and the "?" of the long form are no names.
    if (teil.empty() || teil == "." || teil == ".." || teil == "?" || teil.back() == ':') continue;
    if (teil.back() == '.' || teil.back() == ' ')
      return text::Fmt(
          "„%s“ endet auf einen Punkt oder ein Leerzeichen und kann unter Windows nicht als "
          "Dateiname dienen",
          teil);
    if (IstGeraetename(teil))
      return text::Fmt("„%s“ ist ein Gerätename unter Windows und kann nicht als Dateiname dienen",
                       teil);
  }
  return {};
}

std::string Win32Grund(DWORD fehler) {
  switch (fehler) {
    case ERROR_FILE_NOT_FOUND:
    case ERROR_PATH_NOT_FOUND:
      return Fehlergrund(ENOENT);
    case ERROR_ACCESS_DENIED:
      return Fehlergrund(EACCES);
    case ERROR_SHARING_VIOLATION:
    case ERROR_LOCK_VIOLATION:
    // ReplaceFile reports this when it cannot remove the file to be replaced, so it counts as held
    // open.
    case ERROR_UNABLE_TO_REMOVE_REPLACED:
      return "Sie ist von einem anderen Programm geöffnet (z. B. in einer "
             "Tabellenkalkulation); bitte dort schließen";
    case ERROR_DISK_FULL:
    case ERROR_HANDLE_DISK_FULL:
      return Fehlergrund(ENOSPC);
    case ERROR_FILENAME_EXCED_RANGE:
      return Fehlergrund(ENAMETOOLONG);
    case ERROR_INVALID_NAME:
    case ERROR_BAD_PATHNAME:
    case ERROR_DIRECTORY:
      return "Der Name ist unter Windows kein gültiger Datei- oder Ordnername";
    case ERROR_WRITE_PROTECT:
      return "Das Laufwerk ist schreibgeschützt";
    case ERROR_NOT_READY:
      return "Das Laufwerk ist nicht bereit";
    case ERROR_BAD_NETPATH:
    case ERROR_BAD_NET_NAME:
    case ERROR_NETNAME_DELETED:
    case ERROR_NETWORK_UNREACHABLE:
    case ERROR_UNEXP_NET_ERR:
      return "Die Netzwerkfreigabe ist nicht erreichbar";
    case ERROR_TOO_MANY_OPEN_FILES:
      return Fehlergrund(EMFILE);
    case ERROR_CRC:
    case ERROR_READ_FAULT:
    case ERROR_WRITE_FAULT:
    case ERROR_IO_DEVICE:
      return Fehlergrund(EIO);
    case ERROR_FILE_EXISTS:
    case ERROR_ALREADY_EXISTS:
      return "Die Datei existiert bereits";
    case ERROR_NOT_SAME_DEVICE:
      return "Die Datei liegt auf einem anderen Laufwerk";
    default:
      break;
  }
  // With ALLOCATE_BUFFER the system allocates the text and stores its address through this
  // pointer, hence the cast below and the LocalFree. IGNORE_INSERTS is needed because no arguments
  // are supplied for placeholders such as %1.
  wchar_t* text = nullptr;
  const DWORD n = ::FormatMessageW(
      FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
      nullptr, fehler, 0, reinterpret_cast<wchar_t*>(&text), 0, nullptr);
  std::string beschreibung = n > 0 && text != nullptr ? Schmal(std::wstring_view(text, n)) : "";
  if (text != nullptr) ::LocalFree(text);
  // System messages usually end in a full stop and a line break, which would sit badly before the
  // closing bracket.
  while (!beschreibung.empty() && (beschreibung.back() == '\n' || beschreibung.back() == '\r' ||
                                   beschreibung.back() == ' ' || beschreibung.back() == '.'))
    beschreibung.pop_back();
  return text::Fmt("Systemfehler %d (%s)", static_cast<long long>(fehler), beschreibung);
}

// File indexes are unique only within a volume, so the serial number is mixed in. The
// multiplication spreads its 32 bits over all 64, wrapping on overflow. High 1 and low 2 give the
// index 0x100000002.
std::uint64_t Kennung(const BY_HANDLE_FILE_INFORMATION& info) {
  const std::uint64_t index =
      (static_cast<std::uint64_t>(info.nFileIndexHigh) << 32) | info.nFileIndexLow;
  return index ^ (static_cast<std::uint64_t>(info.dwVolumeSerialNumber) * 0x9E3779B97F4A7C15ULL);
}

// Asking only for attributes and sharing everything allows a look at a file others have open.
// BACKUP_SEMANTICS is required to open a folder; OPEN_EXISTING never creates anything.
Griff OeffneZumAnsehen(const std::wstring& lang) {
  return Griff(::CreateFileW(lang.c_str(), FILE_READ_ATTRIBUTES,
                             FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                             OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr));
}

}  // namespace dateien::intern
