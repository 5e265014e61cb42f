#pragma once
// The answer to a message that comes up while a long command works, in
// Orbalin's run, Tessavo's commands and both windows.

namespace text {

enum class Antwort {
  kOk,
  kKeineWeiteren,  // "Keine weiteren Meldungen": the rest go to the protocol only
  kLaufAbbrechen   // "Lauf abbrechen": the command ends and writes nothing
};

}  // namespace text
