#pragma once
// The 8-bit text files of both programs.
//
// Reading: Windows-1252 unless a byte-order mark says UTF-8, UTF-16 LE or
// UTF-16 BE. The bytes 81, 8D, 8F, 90 and 9D (undefined in Windows-1252)
// read as U+0081 ... and are written back as the same byte. Lines end at
// CR LF, LF or CR; a last line without an end is kept, an empty rest after
// the last line end is not a line. Inside the programs text is UTF-8.
//
// Writing: in the given encoding (a BOM is written again), every line ended
// by CR LF; a character Windows-1252 cannot hold is written as '?'. A
// Windows-1252 text whose first bytes would read as a BOM is written as
// UTF-8 with BOM instead. The file is written to a temporary file
// ".NAME.<machine>.<pid>.<n>.tmp" in the same folder and renamed over the
// target, so a failed write leaves the old file whole; such leftovers of
// killed processes are removed by the next write of that name. The new file
// keeps the old one's mode bits (and owner, where allowed); a
// write-protected file is not replaced; a link is followed, a dangling one
// too (its target is created); a pipe or device is written into, but never
// waited for without end.

#include <chrono>
#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace observations {

enum class Kodierung { Windows1252, Utf8, Utf16LE, Utf16BE };

// A file that cannot be opened, read or written. what() is a German
// message naming the file and the reason.
class Dateifehler : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

struct Textinhalt {
  std::vector<std::string> zeilen;
  Kodierung kodierung = Kodierung::Windows1252;
};

// Throws Dateifehler (also for an empty name, a missing file, anything but a
// regular file, and a file larger than the input limit).
Textinhalt LiesTextdatei(const std::string& pfad);

// The largest input file that is read (1 GB); 0 restores the default.
inline constexpr std::uint64_t kStandardEingabegrenze = 1000000000ULL;
void SetzeEingabegrenze(std::uint64_t bytes);

// How long a named pipe given as output may stay without a reader (10 s);
// a negative value restores the default.
inline constexpr std::chrono::milliseconds kStandardPipefrist{10000};
void SetzePipefrist(std::chrono::milliseconds frist);

// Throws Dateifehler; the old file is then unchanged.
void SchreibeTextdatei(const std::string& pfad, const std::vector<std::string>& zeilen,
                       Kodierung kodierung = Kodierung::Windows1252);

// True when a file (not a folder) of that name exists; false for "".
bool DateiExistiert(const std::string& pfad);

// The Unicode character of a Windows-1252 byte; the five bytes the code page
// leaves undefined give the C1 control of the same value.
char16_t Windows1252Zeichen(unsigned char byte);

// Text conversions used by the reader and writer.
std::string Windows1252NachUtf8(std::string_view bytes);
std::string Utf8NachWindows1252(std::string_view utf8);

}  // namespace observations
