#pragma once
// What the files of this folder share, whatever the platform.

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>

#include "dateien/dateifehler.h"

namespace dateien::intern {

[[noreturn]] void WirfLesefehler(const std::string& pfad, const std::string& grund);
[[noreturn]] void WirfSchreibfehler(const std::string& pfad, const std::string& grund);

// "1.5 MB", as the messages give a file's size.
std::string Groesse(std::uint64_t bytes);
// The input limit now in force (SetzeEingabegrenze).
std::uint64_t Eingabegrenze();
[[noreturn]] void WirfZuGross(const std::string& pfad, std::uint64_t groesse);

// How long a named pipe given as output may stay without a reader
// (SetzePipefrist).
std::chrono::milliseconds Pipefrist();

// Why an existing file could not be replaced later (a folder, a
// write-protected file, one another program holds open ...), "" when it can.
std::string WarumNichtErsetzbar(const std::string& datei);

// The folder a path lies in, "." for a bare name.
std::filesystem::path OrdnerVon(const std::filesystem::path& p);

// A name made absolute and free of links as far as they lead, so that two
// spellings of one file compare equal; a dangling link names the file that
// writing through it would create.
std::filesystem::path Normalform(const std::string& pfad);

// The lock's two refusals: it cannot be taken at all (`grund`), or another
// run has held it for the whole `frist`.
Dateifehler Sperrfehler(const std::string& pfad, const std::string& sperrdatei,
                        const std::string& grund);
Dateifehler Sperrfrist(const std::string& pfad, std::chrono::milliseconds frist);
// What stands in the lock file's place when it is no regular file.
inline constexpr const char* kKeineSperrdatei =
    "eine Verknüpfung, ein Ordner oder keine gewöhnliche Datei";

// ".NAME.<machine>.<pid>.<n>.tmp" in `ordner`: the writer's process id lets
// a later writer tell a leftover of a crashed run from a file still being
// written.
std::string TemporaererName(const std::filesystem::path& ordner, const std::string& basis);
// Removes the temporary files of `basis` that processes of this machine left
// when they were killed; those of running processes and of other machines
// (a shared drive) stay.
void RaeumeVerwaisteAuf(const std::filesystem::path& ordner, const std::string& basis);

// Writes all of `bytes` to an open file; "" or the German reason.
std::string SchreibeInDatei(int fd, std::string_view bytes);

// What the two above ask of the system.
std::string SystemRechnername();
long long Prozessnummer();
// True only when no process of that number runs.
bool ProzessBeendet(long long nummer);

}  // namespace dateien::intern
