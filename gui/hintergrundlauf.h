#pragma once
// A command of a window on a thread of its own, the window live meanwhile.
//
// The work writes to the window only through Schreibe (steps queued and run
// on the window's thread in order, many at a time, so that a run of 100,000
// small updates does not flood the event loop) and asks only through Warte
// (the step runs on the window's thread after everything queued before it;
// the work waits for its answer, so boxes come modal and in the run's
// order). Any exception in the work ends the run with a German message; the
// files of a run are replaced only at its end, so nothing is written.

#include <QObject>
#include <QString>
#include <atomic>
#include <condition_variable>
#include <cstddef>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <thread>
#include <type_traits>

class QProgressBar;
class QPushButton;
class QStatusBar;
class QTimer;
class QWidget;

namespace gui {

class Rueckfragen;

class Hintergrundlauf : public QObject {
  Q_OBJECT

 public:
  // `fenster` owns the boxes; `titel` heads them. The window keeps the lauf
  // as a member after everything the work uses, so that it is destroyed
  // (and the work stopped) first.
  Hintergrundlauf(QWidget& fenster, Rueckfragen& rueckfragen, QString titel);
  // Discards what is still queued, cancels the run and waits for it.
  ~Hintergrundlauf() override;

  // What the bar says of units done of all; without one it shows no text.
  using Balkentext = std::function<QString(std::size_t erledigt, std::size_t gesamt)>;

  // Starts `arbeit` on the worker thread; false while a run is under way.
  bool Starte(std::function<void()> arbeit, Balkentext balkentext = {});
  bool Laeuft() const { return laeuft_; }

  // A progress bar and "Abbrechen" in `leiste`, shown during a run.
  void ZeigeIn(QStatusBar& leiste);

  // --- from the work (on the window's thread they act at once) ---

  void Schreibe(std::function<void()> schritt);
  template <class F>
  auto Warte(F&& frage) -> std::invoke_result_t<F&>;
  // Units done of all; the bar shows it now and then.
  void MeldeFortschritt(std::size_t erledigt, std::size_t gesamt);
  // While "Lauf abbrechen?" is open the work is held here (not on the
  // window's thread) until the user has answered.
  bool AbbruchVerlangt() const;

  // --- on the window's thread ---

  // Asks the run to end at its next check.
  void Abbrechen();
  // True when the last run was asked to end.
  bool Abgebrochen() const { return abbruch_; }
  // For closeEvent: true when the window may close now. During a run it
  // asks "Lauf abbrechen?" and holds the run meanwhile: the work waits at
  // its next check and none of its steps runs, so no box comes on top and
  // nothing is written. On "Ja" the run is cancelled and the window closed
  // once it has ended; on "Nein" it goes on.
  bool DarfSchliessen();

 signals:
  // After the run's last step; `fehler` is the message of an exception in
  // the work (already shown), empty otherwise.
  void Fertig(const QString& fehler);
  // Now and then during a run; gesamt 0 while unknown.
  void Fortschritt(qulonglong erledigt, qulonglong gesamt);

 private:
  // The queue on the window's thread, within a time budget per turn.
  void Abarbeiten();
  void Einreihen(std::function<void()> schritt);
  // Queues `schritt` and blocks the work until it has run (an exception in
  // it is thrown here) or the run is discarded.
  void WarteAuf(std::function<void()> schritt);
  void Beenden(QString fehler);
  void ZeigeStand();
  bool ImFenster() const;

  QWidget& fenster_;
  Rueckfragen& rueckfragen_;
  QString titel_;
  std::thread arbeiter_;
  bool laeuft_ = false;
  bool schliessenDanach_ = false;
  std::atomic<bool> abbruch_{false};
  std::atomic<std::size_t> erledigt_{0};
  std::atomic<std::size_t> gesamt_{0};

  mutable std::mutex sperre_;
  mutable std::condition_variable beantwortet_;
  bool angehalten_ = false;                     // "Lauf abbrechen?" is open; guarded
  std::atomic<bool> halt_{false};               // the same, read without the lock on each check
  std::deque<std::function<void()>> schritte_;  // guarded by sperre_
  bool angestossen_ = false;                    // an Abarbeiten is posted; guarded
  bool verworfen_ = false;                      // guarded
  QString fehlerImFenster_;                     // of a step that failed on the window's thread

  Balkentext balkentext_;  // of the run under way
  QTimer* uhr_ = nullptr;
  QProgressBar* balken_ = nullptr;
  QPushButton* abbrechenKnopf_ = nullptr;
};

template <class F>
auto Hintergrundlauf::Warte(F&& frage) -> std::invoke_result_t<F&> {
  using R = std::invoke_result_t<F&>;
  if (ImFenster()) return frage();
  if constexpr (std::is_void_v<R>) {
    WarteAuf([&] { frage(); });
  } else {
    // Value-initialised when the run is discarded before it is asked.
    std::optional<R> antwort;
    WarteAuf([&] { antwort.emplace(frage()); });
    return antwort ? std::move(*antwort) : R{};
  }
}

}  // namespace gui
