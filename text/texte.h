#pragma once
// User texts that more than one place shows.
//
// Some of them carry misspellings. They are kept as they are on purpose:
// users, their scripts and their help pages know the programs by these
// exact texts.

namespace text {

// Message box after a failed centre computation.
inline constexpr const char* kKugelFehler = "Kugelmittelnpunkt Fehler";
// Orbalin's status bar after each centred sphere (with the count).
inline constexpr const char* kPunkteZentriert = "%d Punkte zenrtiert";
inline constexpr const char* kKeineKugelgruppe = "Keine Kugelgruppe gefunden";
// Followed by the group lines left out of a centre ("Zeile 18").
inline constexpr const char* kNichtVerwendet = "Nicht lesbar, nicht verwendet: ";
// Filter of Orbalin's dialog for the coordinate file.
inline constexpr const char* kKoordinatenfilter = "Koordianten (*.KOR *.kor)";
// Status text while a run waits for another run on the same coordinate file.
inline constexpr const char* kKoordinatendateiGesperrt =
    "Koordinatendatei wird gerade von einem anderen Lauf geschrieben …";
// Running out of memory ends a command with this text, not with a crash.
inline constexpr const char* kKeinSpeicher =
    "Nicht genug Arbeitsspeicher: der Befehl wurde abgebrochen, es wurde keine weitere Datei "
    "geschrieben.";
// Any other failure inside a command of a window ends it with this text.
inline constexpr const char* kUnerwarteterFehler =
    "Unerwarteter Fehler: der Befehl wurde abgebrochen, es wurde keine weitere Datei "
    "geschrieben.";
// The console programs' standard output could not take what they printed (a
// reader that closed the pipe early, a full disk).
inline constexpr const char* kStandardausgabeFehlt =
    "Die Standardausgabe kann nicht geschrieben werden: niemand liest sie mehr, oder die Platte "
    "ist voll.";

// Protocol line naming the backup of a file that was replaced.
inline constexpr const char* kSicherungGeschrieben = "Sicherung der alten Datei: %s";

}  // namespace text
