/*
 * Sorts argv into options and names, and ends early with a wish for help, the version or an error.
 * Vorab then turns that wish into an exit status, or into nothing when the program is to run. The
 * option names in the result are views of the texts in `optionen`, which must outlive it.
 */
#include "konsole/befehlszeile.h"

#include "konsole/terminal.h"
#include "projekt_version.h"
#include "text/format.h"

namespace konsole {

std::vector<std::string> Befehlszeile::Namen() const {
  std::vector<std::string> namen;
  for (const Angabe& a : angaben)
    if (a.option.empty()) namen.push_back(a.wert);
  return namen;
}

Befehlszeile LiesBefehlszeile(const char* produkt, int argc, char** argv,
                              std::span<const Option> optionen) {
  Befehlszeile b;
  if (ProjektVersionGefragt(produkt, argc, argv)) {
    b.wunsch = Befehlszeile::Wunsch::kVersion;
    return b;
  }
  // Arguments read before the error stay in `angaben`, as they do for help, so the list is
  // complete only with kLauf.
  auto falsch = [&b](std::string grund) {
    b.wunsch = Befehlszeile::Wunsch::kFehler;
    b.fehler = std::move(grund);
    return b;
  };
  bool optionenEnde = false;
  for (int i = 1; i < argc; ++i) {
    const std::string_view arg = argv[i];
    if (optionenEnde || arg.size() < 2 || arg[0] != '-') {
      b.angaben.push_back({{}, std::string(arg)});
      continue;
    }
    if (arg == "--") {
      optionenEnde = true;
      continue;
    }
    if (arg == "--help" || arg == "-h") {
      b.wunsch = Befehlszeile::Wunsch::kHilfe;
      return b;
    }
    const Option* option = nullptr;
    for (const Option& o : optionen)
      if (o.name == arg) option = &o;
    if (option == nullptr) return falsch(text::Fmt("unbekannte Option %s", text::Zitat(arg)));
    if (option->wertFehlt.empty()) {
      b.angaben.push_back({option->name, {}});
      continue;
    }
    // The bound is tested first, so argv[i + 1] is a real argument. With "a" and "--sigma", argc
    // is 3 and i is 2: the value is missing.
    if (i + 1 >= argc || (option->leerFehlt && argv[i + 1][0] == '\0'))
      return falsch(std::string(option->wertFehlt));
    // Stepping i here keeps the value from being read again as an option or name.
    b.angaben.push_back({option->name, argv[++i]});
  }
  return b;
}

std::optional<int> Vorab(const Befehlszeile& befehlszeile, std::string_view hilfe,
                         const std::function<int(const std::string&)>& falsch) {
  switch (befehlszeile.wunsch) {
    case Befehlszeile::Wunsch::kVersion:
      return 0;
    case Befehlszeile::Wunsch::kHilfe:
      Schreibe(stdout, hilfe);
      return 0;
    case Befehlszeile::Wunsch::kFehler:
      return falsch(befehlszeile.fehler);
    case Befehlszeile::Wunsch::kLauf:
      break;
  }
  return std::nullopt;
}

}  // namespace konsole
