#pragma once
// The one error of the file layer.

#include <stdexcept>
#include <string>

namespace dateien {

// A file that cannot be opened, read or written. what() is a German
// message naming the file and the reason.
class Dateifehler : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// The German reason for a system error number, as the messages give it.
std::string Fehlergrund(int fehler);

}  // namespace dateien
