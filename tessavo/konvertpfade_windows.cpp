#define WIN32_LEAN_AND_MEAN
#define NOMINMAX
#include <windows.h>
// after windows.h
#include <knownfolders.h>
#include <shlobj.h>

#include <cstdlib>
#include <string>

#include "dateien/pfad.h"
#include "tessavo/programm.h"

namespace tessavo {

namespace {

bool Trenner(wchar_t c) { return c == L'\\' || c == L'/'; }

// "C:\…" or "\\server\share\…"; a folder relative to a drive's current one
// ("C:Benutzer") or to the current drive ("\Benutzer") is none.
bool Absolut(const std::wstring& p) {
  const bool laufwerk = p.size() >= 3 &&
                        ((p[0] >= L'A' && p[0] <= L'Z') || (p[0] >= L'a' && p[0] <= L'z')) &&
                        p[1] == L':' && Trenner(p[2]);
  const bool unc = p.size() >= 3 && Trenner(p[0]) && Trenner(p[1]) && !Trenner(p[2]);
  return laufwerk || unc;
}

std::wstring Benutzerordner() {
  PWSTR ordner = nullptr;
  std::wstring heim;
  if (SUCCEEDED(SHGetKnownFolderPath(FOLDERID_Profile, 0, nullptr, &ordner)) && ordner != nullptr)
    heim = ordner;
  CoTaskMemFree(ordner);
  return heim;
}

}  // namespace

Konvertpfade StandardKonvertpfade() {
  // USERPROFILE first, as HOME on Linux: a user may point it elsewhere.
  const wchar_t* profil = _wgetenv(L"USERPROFILE");
  std::wstring heim = profil != nullptr ? profil : L"";
  if (heim.empty()) heim = Benutzerordner();
  // A relative folder would depend on where the program was started.
  if (!Absolut(heim)) return {};
  while (heim.size() > 3 && Trenner(heim.back())) heim.pop_back();
  std::string ordner = dateien::Schmal(heim);
  if (!Trenner(heim.back())) ordner += '\\';
  ordner += "Tessavo";
  return {ordner + "\\Konvert.beb", ordner + "\\Konvert.Kor"};
}

}  // namespace tessavo
