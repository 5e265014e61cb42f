#include "gui/hintergrundlauf.h"

#include <QDebug>
#include <QElapsedTimer>
#include <QProgressBar>
#include <QPushButton>
#include <QStatusBar>
#include <QThread>
#include <QTimer>
#include <QWidget>
#include <exception>
#include <new>
#include <utility>

#include "gui/rueckfragen.h"
#include "text/texte.h"

namespace gui {

namespace {

// What the window's thread gives the queue per turn before it answers input
// again.
constexpr qint64 kZeitProRundeMs = 30;
constexpr int kStandIntervallMs = 100;

// The work's exceptions as the user reads them; what() is for the developer.
QString Meldungstext(const std::exception_ptr& fehler) {
  try {
    std::rethrow_exception(fehler);
  } catch (const std::bad_alloc&) {
    return QString::fromUtf8(text::kKeinSpeicher);
  } catch (const std::exception& e) {
    qWarning("Ausnahme im Hintergrundlauf: %s", e.what());
  } catch (...) {
    qWarning("Ausnahme im Hintergrundlauf ohne Beschreibung");
  }
  return QString::fromUtf8(text::kUnerwarteterFehler);
}

}  // namespace

Hintergrundlauf::Hintergrundlauf(QWidget& fenster, Rueckfragen& rueckfragen, QString titel)
    : fenster_(fenster), rueckfragen_(rueckfragen), titel_(std::move(titel)) {
  uhr_ = new QTimer(this);
  uhr_->setInterval(kStandIntervallMs);
  connect(uhr_, &QTimer::timeout, this, &Hintergrundlauf::ZeigeStand);
}

Hintergrundlauf::~Hintergrundlauf() {
  if (!arbeiter_.joinable()) return;
  abbruch_ = true;
  {
    // The window is going: its steps must not run any more, and a work
    // waiting for an answer gets none.
    std::lock_guard<std::mutex> sperre(sperre_);
    verworfen_ = true;
    schritte_.clear();
  }
  beantwortet_.notify_all();
  arbeiter_.join();
}

bool Hintergrundlauf::ImFenster() const { return QThread::currentThread() == thread(); }

void Hintergrundlauf::ZeigeIn(QStatusBar& leiste) {
  balken_ = new QProgressBar(&leiste);
  balken_->setObjectName(QStringLiteral("fortschrittsbalken"));
  balken_->setRange(0, 1000);
  balken_->setTextVisible(static_cast<bool>(balkentext_));
  balken_->setMaximumWidth(200);
  abbrechenKnopf_ = new QPushButton(QStringLiteral("Abbrechen"), &leiste);
  abbrechenKnopf_->setObjectName(QStringLiteral("abbrechenKnopf"));
  leiste.addPermanentWidget(balken_);
  leiste.addPermanentWidget(abbrechenKnopf_);
  balken_->setVisible(laeuft_);
  abbrechenKnopf_->setVisible(laeuft_);
  connect(abbrechenKnopf_, &QPushButton::clicked, this, &Hintergrundlauf::Abbrechen);
}

bool Hintergrundlauf::Starte(std::function<void()> arbeit, Balkentext balkentext) {
  if (laeuft_) return false;
  laeuft_ = true;
  balkentext_ = std::move(balkentext);
  schliessenDanach_ = false;
  abbruch_ = false;
  erledigt_ = 0;
  gesamt_ = 0;
  {
    std::lock_guard<std::mutex> sperre(sperre_);
    verworfen_ = false;
  }
  if (balken_) {
    balken_->setValue(0);
    balken_->setFormat(QString());
    // A bar with a text takes the room its text needs.
    const bool mitText = static_cast<bool>(balkentext_);
    balken_->setTextVisible(mitText);
    balken_->setMinimumWidth(mitText ? 160 : 0);
    balken_->setMaximumWidth(mitText ? QWIDGETSIZE_MAX : 200);
    balken_->show();
    abbrechenKnopf_->setEnabled(true);
    abbrechenKnopf_->show();
  }
  uhr_->start();
  arbeiter_ = std::thread([this, arbeit = std::move(arbeit)] {
    QString fehler;
    try {
      arbeit();
    } catch (...) {
      fehler = Meldungstext(std::current_exception());
    }
    // The end is a step too, so the window sees it after everything the
    // work wrote.
    Einreihen([this, fehler] { Beenden(fehler); });
  });
  return true;
}

void Hintergrundlauf::Schreibe(std::function<void()> schritt) {
  if (ImFenster()) {
    schritt();
    return;
  }
  Einreihen(std::move(schritt));
}

void Hintergrundlauf::Einreihen(std::function<void()> schritt) {
  std::lock_guard<std::mutex> sperre(sperre_);
  if (verworfen_) return;
  schritte_.push_back(std::move(schritt));
  if (angestossen_) return;
  angestossen_ = true;
  QMetaObject::invokeMethod(this, &Hintergrundlauf::Abarbeiten, Qt::QueuedConnection);
}

void Hintergrundlauf::WarteAuf(std::function<void()> schritt) {
  struct Stelle {
    bool fertig = false;
    std::exception_ptr fehler;
  } stelle;
  Einreihen([this, &stelle, &schritt] {
    std::exception_ptr fehler;
    try {
      schritt();
    } catch (...) {
      fehler = std::current_exception();
    }
    {
      std::lock_guard<std::mutex> sperre(sperre_);
      stelle.fertig = true;
      stelle.fehler = fehler;
    }
    beantwortet_.notify_all();
  });
  std::unique_lock<std::mutex> sperre(sperre_);
  beantwortet_.wait(sperre, [&] { return stelle.fertig || verworfen_; });
  if (stelle.fehler) std::rethrow_exception(stelle.fehler);
}

void Hintergrundlauf::Abarbeiten() {
  QElapsedTimer zeit;
  zeit.start();
  for (;;) {
    std::function<void()> schritt;
    {
      std::lock_guard<std::mutex> sperre(sperre_);
      if (schritte_.empty() || verworfen_ || angehalten_) {
        angestossen_ = false;
        return;
      }
      if (zeit.elapsed() >= kZeitProRundeMs) {
        // The rest in a later turn, after the window has answered input.
        QMetaObject::invokeMethod(this, &Hintergrundlauf::Abarbeiten, Qt::QueuedConnection);
        return;
      }
      schritt = std::move(schritte_.front());
      schritte_.pop_front();
    }
    try {
      schritt();
    } catch (...) {
      // A step that fails on the window's side ends the run as one in the
      // work would.
      abbruch_ = true;
      if (fehlerImFenster_.isEmpty()) fehlerImFenster_ = Meldungstext(std::current_exception());
    }
  }
}

void Hintergrundlauf::MeldeFortschritt(std::size_t erledigt, std::size_t gesamt) {
  gesamt_ = gesamt;
  erledigt_ = erledigt;
}

void Hintergrundlauf::ZeigeStand() {
  const std::size_t gesamt = gesamt_;
  const std::size_t erledigt = std::min<std::size_t>(erledigt_, gesamt);
  if (balken_ && gesamt > 0) {
    balken_->setValue(
        static_cast<int>(1000.0 * static_cast<double>(erledigt) / static_cast<double>(gesamt)));
    if (balkentext_) balken_->setFormat(balkentext_(erledigt, gesamt));
  }
  emit Fortschritt(erledigt, gesamt);
}

void Hintergrundlauf::Abbrechen() {
  abbruch_ = true;
  if (abbrechenKnopf_) abbrechenKnopf_->setEnabled(false);
}

bool Hintergrundlauf::AbbruchVerlangt() const {
  if (halt_ && !ImFenster()) {
    std::unique_lock<std::mutex> sperre(sperre_);
    beantwortet_.wait(sperre, [&] { return !angehalten_ || verworfen_; });
  }
  return abbruch_;
}

bool Hintergrundlauf::DarfSchliessen() {
  if (!laeuft_) return true;
  if (schliessenDanach_) return false;
  {
    std::lock_guard<std::mutex> sperre(sperre_);
    angehalten_ = true;
    halt_ = true;
  }
  const bool abbrechen = rueckfragen_.Frage(&fenster_, titel_, QStringLiteral("Lauf abbrechen?"));
  // Cancelled before the work goes on, so that it ends at the check it is
  // held in.
  if (abbrechen) Abbrechen();
  {
    std::lock_guard<std::mutex> sperre(sperre_);
    angehalten_ = false;
    halt_ = false;
    if (!schritte_.empty() && !angestossen_ && !verworfen_) {
      angestossen_ = true;
      QMetaObject::invokeMethod(this, &Hintergrundlauf::Abarbeiten, Qt::QueuedConnection);
    }
  }
  beantwortet_.notify_all();
  if (!abbrechen) return false;
  // The run may have ended while the question was open.
  if (!laeuft_) return true;
  schliessenDanach_ = true;
  return false;
}

void Hintergrundlauf::Beenden(QString fehler) {
  arbeiter_.join();
  laeuft_ = false;
  uhr_->stop();
  if (balken_) {
    balken_->hide();
    abbrechenKnopf_->hide();
  }
  if (fehler.isEmpty()) fehler = std::exchange(fehlerImFenster_, {});
  fehlerImFenster_.clear();
  if (!fehler.isEmpty()) rueckfragen_.Meldung(&fenster_, titel_, fehler);
  emit Fertig(fehler);
  if (std::exchange(schliessenDanach_, false)) fenster_.close();
}

}  // namespace gui
