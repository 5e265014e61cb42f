#pragma once
// One sphere group of the run worked out apart from the run's state, so that
// groups ahead of the scan can be computed on other threads and handed to
// the run in input order. What the run does with a group (messages, the
// protocol, the files, the station) stays on the run's thread.

#include <condition_variable>
#include <cstddef>
#include <deque>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "core/kugel.h"
#include "core/polar.h"
#include "dateien/lesen.h"
#include "orbalin/uebersicht.h"

namespace orbalin {

struct Kugelgruppe {
  // Where the group stands in the input, and its lines as the scan sees them.
  std::size_t anfang = 0;
  std::size_t n = 0;
  std::vector<std::string_view> zeilen;

  // The sphere's name (the first line's point number) and its points: only
  // the lines whose numbers could be read.
  std::string name;
  std::vector<core::TPunkt> punkte;
  bool erfolg = false;
  // The lines hit one spot or carry no radius: left as they stand.
  bool keineKugel = false;
  // Group lines (from 0) left out for an unreadable number, and those that
  // became punkte.
  std::vector<std::size_t> unlesbar;
  std::vector<std::size_t> genutzt;
  core::Kugelloesung loesung;
  // Its overview row; station, coordinates and line numbers are the run's.
  Kugelzeile uebersicht;

  // The messages of reading the numbers (one per line, its sentences
  // without the place) and the report's protocol lines, in the order they
  // came; each ends at `ende` in `texte`.
  struct Text {
    bool meldung = false;
    std::size_t ende = 0;
    std::size_t zeile = 0;  // of a message: the group's line, from 0
  };
  std::string texte;
  std::vector<Text> folge;

  // On success: the group's lines commented out, and the centre line as
  // written into the file and as shown.
  std::vector<std::string> auskommentiert;
  core::Polarwerte polar;
  std::string rest;
  std::string dateizeile;
  std::string anzeige;

  // Kept for the pool: set under its lock.
  bool fertig = false;
  bool gueltig = false;
  bool verlassen = false;  // taken off the queue while its thread computes it
};

// Fills everything below `zeilen` from those lines (`anfang` names them in
// texts); touches nothing else.
void RechneKugelgruppe(Kugelgruppe& g, double sigma);

// Computes the groups of the input ahead of the scan, on `threads - 1`
// threads of its own (nothing with fewer than 2). A group is found in the
// input as read, trimmed; the run asks for each group it meets and gets it
// when the same group was computed ahead, otherwise computes it itself.
// At most a bounded number of groups wait, so memory stays flat.
class Vorausrechnung {
 public:
  Vorausrechnung(const dateien::Textpuffer& eingabe, double sigma, unsigned threads);
  ~Vorausrechnung();
  Vorausrechnung(const Vorausrechnung&) = delete;
  Vorausrechnung& operator=(const Vorausrechnung&) = delete;

  // The group of `n` lines at input line `anfang` computed ahead, or null.
  std::unique_ptr<Kugelgruppe> Hole(std::size_t anfang, std::size_t n);
  // Hands a group back for reuse.
  void Zurueck(std::unique_ptr<Kugelgruppe> g);

 private:
  void Arbeite();

  const dateien::Textpuffer& eingabe_;
  double sigma_;
  std::mutex mutex_;
  std::condition_variable arbeit_;
  std::deque<std::unique_ptr<Kugelgruppe>> warteschlange_;  // in input order
  std::vector<std::unique_ptr<Kugelgruppe>> frei_;
  std::size_t naechste_ = 0;  // where the search for the next group goes on
  bool ende_ = false;
  std::vector<std::thread> threads_;
};

}  // namespace orbalin
