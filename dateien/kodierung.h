#pragma once
// The encodings of the programs' text files, and their conversion to and
// from the UTF-8 the programs work in.
//
// A file is Windows-1252 unless a byte-order mark says UTF-8, UTF-16 LE or
// UTF-16 BE. The bytes 81, 8D, 8F, 90 and 9D (undefined in Windows-1252)
// read as U+0081 ... and are written back as the same byte. Written, a line
// ends in CR LF in the file's encoding, and a character Windows-1252 cannot
// hold becomes '?'. Broken UTF-8 or UTF-16 reads as U+FFFD.

#include <string>
#include <string_view>

namespace dateien {

enum class Kodierung { Windows1252, Utf8, Utf16LE, Utf16BE };

// The Unicode character of a Windows-1252 byte; the five bytes the code page
// leaves undefined give the C1 control of the same value.
char16_t Windows1252Zeichen(unsigned char byte);

std::string Windows1252NachUtf8(std::string_view bytes);
std::string Utf8NachWindows1252(std::string_view utf8);

// UTF-8 and UTF-16 code units; broken UTF-8 and a lone surrogate give U+FFFD.
std::u16string Utf8NachUtf16(std::string_view utf8);
std::string Utf16NachUtf8(std::u16string_view utf16);

// A file's bytes turned into UTF-8 in place, its byte-order mark dropped;
// returns the encoding the mark named (Windows-1252 without one).
Kodierung NachUtf8(std::string& bytes);

// True when no byte has its high bit set.
bool NurAscii(std::string_view s);

// The byte-order mark of an encoding (none for Windows-1252).
void HaengeKopfAn(std::string& bytes, Kodierung kodierung);
// One line of UTF-8 text in the file's encoding, ended by CR LF.
void HaengeZeileAn(std::string& bytes, std::string_view z, Kodierung kodierung);

// The encoding a file beginning with `ersteZeile` is written in: a
// Windows-1252 file whose first bytes would read back as a byte-order mark
// is written as UTF-8 with its mark instead.
Kodierung SichereKodierung(std::string_view ersteZeile, Kodierung kodierung);

}  // namespace dateien
