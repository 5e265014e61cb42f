#pragma once
// The answer to a message that comes up while a long command works, in
// Orbalin's run, Tessavo's commands and both windows.

#include <string>

namespace text {

enum class Antwort {
  kOk,
  kKeineWeiteren,  // "Keine weiteren Meldungen": the rest go to the protocol only
  kLaufAbbrechen   // "Lauf abbrechen": the command ends and writes nothing
};

// Where the messages of one long command go: a box each until the user
// wants no more, then only the protocol, counted.
class Meldungslenker {
 public:
  // `box` shows a box and returns the answer; `protokoll` takes the text
  // instead once the boxes are off. False when the user ends the command.
  template <class Box, class Protokoll>
  bool Melde(const std::string& text, Box&& box, Protokoll&& protokoll) {
    if (nurProtokoll_) {
      protokoll(text);
      ++still_;
      return true;
    }
    switch (box(text)) {
      case Antwort::kOk:
        break;
      case Antwort::kKeineWeiteren:
        nurProtokoll_ = true;
        break;
      case Antwort::kLaufAbbrechen:
        return false;
    }
    return true;
  }
  // Messages that went to the protocol only.
  int Still() const { return still_; }

 private:
  bool nurProtokoll_ = false;
  int still_ = 0;
};

}  // namespace text
