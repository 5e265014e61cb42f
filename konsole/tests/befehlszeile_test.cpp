/*
 * Checks how command lines are read, using a table of cases that all pass through Lies. Lies
 * builds an argv as main would get it, and Angaben flattens the result into strings that are easy
 * to compare.
 */
#include "konsole/befehlszeile.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using Wunsch = konsole::Befehlszeile::Wunsch;

// One option of each sort: no value, a value that may be empty, and a value that may not.
constexpr konsole::Option kOptionen[] = {
    {"--keep"},
    {"--sigma", "--sigma verlangt einen Wert in mm"},
    {"--pdf", "--pdf verlangt einen Dateinamen", true},
};

// The program name goes in before the pointers are taken, since inserting moves the strings. The
// closing nullptr is not counted in argc. The result may outlive `argumente`: values are copied,
// and option names point into kOptionen.
konsole::Befehlszeile Lies(std::vector<std::string> argumente) {
  argumente.insert(argumente.begin(), "programm");
  std::vector<char*> argv;
  for (std::string& a : argumente) argv.push_back(a.data());
  argv.push_back(nullptr);
  return konsole::LiesBefehlszeile("Test", static_cast<int>(argumente.size()), argv.data(),
                                   kOptionen);
}

// Options and names as read, one string each: "--sigma=2", "name".
std::vector<std::string> Angaben(const konsole::Befehlszeile& b) {
  std::vector<std::string> s;
  for (const konsole::Angabe& a : b.angaben)
    s.push_back(a.option.empty() ? a.wert : std::string(a.option) + "=" + a.wert);
  // An option without a value still gets its "=", so "--keep" shows as "--keep=" and differs from
  // a name "--keep" given after "--".
  return s;
}

TEST(Befehlszeile, Lesarten) {
  struct Fall {
    const char* name;
    std::vector<std::string> argumente;
    Wunsch wunsch;
    std::vector<std::string> angaben;
    std::string fehler;
  };
  // With "--" in front this makes 102 characters; the message keeps 80 of them, the dashes and 78
  // x, and then "…".
  const std::string lang(100, 'x');
  const Fall faelle[] = {
      {"Namen", {"a.DAT", "b.DAT"}, Wunsch::kLauf, {"a.DAT", "b.DAT"}, ""},
      {"Schalter und Wert",
       {"--keep", "a", "--sigma", "2"},
       Wunsch::kLauf,
       {"--keep=", "a", "--sigma=2"},
       ""},
      {"Wert mit Minus", {"--sigma", "-1"}, Wunsch::kLauf, {"--sigma=-1"}, ""},
      {"leerer Wert wo erlaubt", {"--sigma", ""}, Wunsch::kLauf, {"--sigma="}, ""},
      {"ein Minus ist ein Name", {"-"}, Wunsch::kLauf, {"-"}, ""},
      {"nach -- nur Namen",
       {"--", "--keep", "-h", "--"},
       Wunsch::kLauf,
       {"--keep", "-h", "--"},
       ""},
      {"Wert fehlt", {"a", "--sigma"}, Wunsch::kFehler, {}, "--sigma verlangt einen Wert in mm"},
      {"leerer Dateiname",
       {"--pdf", "", "a"},
       Wunsch::kFehler,
       {},
       "--pdf verlangt einen Dateinamen"},
      {"Hilfe lang", {"a", "--help"}, Wunsch::kHilfe, {}, ""},
      {"Hilfe kurz", {"-h", "--schnell"}, Wunsch::kHilfe, {}, ""},
      {"unbekannte Option vor der Hilfe",
       {"--schnell", "-h"},
       Wunsch::kFehler,
       {},
       "unbekannte Option --schnell"},
      {"kurze unbekannte Option", {"-k"}, Wunsch::kFehler, {}, "unbekannte Option -k"},
      {"lange Option gekürzt",
       {"--" + lang},
       Wunsch::kFehler,
       {},
       "unbekannte Option --" + lang.substr(0, 78) + "…"},
  };
  for (const Fall& f : faelle) {
    SCOPED_TRACE(f.name);
    const konsole::Befehlszeile b = Lies(f.argumente);
    EXPECT_EQ(b.wunsch, f.wunsch);
    EXPECT_EQ(b.fehler, f.fehler);
    // Other results may hold arguments read before the stop, such as "a" ahead of "--help", so
    // their list is not compared.
    if (f.wunsch == Wunsch::kLauf) {
      EXPECT_EQ(Angaben(b), f.angaben);
    }
  }
}

// "2" belongs to "--sigma" and must not turn up among the names.
TEST(Befehlszeile, NamenOhneOptionen) {
  EXPECT_EQ(Lies({"--keep", "a", "--sigma", "2", "b"}).Namen(),
            (std::vector<std::string>{"a", "b"}));
}

}  // namespace
