#pragma once
// The command line of the console programs, read one way for all of them.
//
// An argument that begins with "-" (and is more than "-") is an option;
// "--" ends the options, everything after it is a name even when it begins
// with "-". "--version" anywhere before "--" prints the version and wins
// over everything else; "--help" and "-h" ask for the help unless a wrong
// argument comes first. An option with a value takes the next argument as
// it is, whatever it begins with. An option the program does not know is
// named in the message, cut to a quote's length.

#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace konsole {

struct Option {
  std::string_view name;  // "--sigma"
  // For an option with a value: why the command line is wrong without it
  // ("--sigma verlangt einen Wert in mm"); empty for an option without one.
  std::string_view wertFehlt{};
  // An empty value counts as missing (a file name).
  bool leerFehlt = false;
};

// One argument as read: an option with its value, or a name.
struct Angabe {
  std::string_view option;  // as declared; empty for a name
  std::string wert;         // the option's value, or the name
};

struct Befehlszeile {
  enum class Wunsch { kLauf, kHilfe, kVersion, kFehler };
  Wunsch wunsch = Wunsch::kLauf;
  std::vector<Angabe> angaben;  // in the order given
  std::string fehler;           // with kFehler: the reason, without the program's name

  // The names among the arguments, in order.
  std::vector<std::string> Namen() const;
};

// With kVersion the version line ("Orbalin 3.1.0") is printed already;
// `produkt` names the program family in it.
Befehlszeile LiesBefehlszeile(const char* produkt, int argc, char** argv,
                              std::span<const Option> optionen);

// What a command line asks for before any work, as every program answers
// it: the help (`hilfe` on stdout, status 0), the version (printed already,
// status 0) or a wrong call (the status `falsch` returns for the reason).
// Nothing when the program is to run.
std::optional<int> Vorab(const Befehlszeile& befehlszeile, std::string_view hilfe,
                         const std::function<int(const std::string&)>& falsch);

}  // namespace konsole
