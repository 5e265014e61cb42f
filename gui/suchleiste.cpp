#include "gui/suchleiste.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QElapsedTimer>
#include <QHBoxLayout>
#include <QIcon>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPixmap>
#include <QScrollBar>
#include <QStyle>
#include <QTimer>
#include <QToolButton>
#include <algorithm>

#include "gui/zeilenansicht.h"

namespace gui {

namespace {

const QColor kNichtGefunden(255, 210, 210);

class Verbindungen {
 public:
  Verbindungen() = default;
  Verbindungen(const Verbindungen&) = delete;
  Verbindungen& operator=(const Verbindungen&) = delete;
  ~Verbindungen() {
    for (const QMetaObject::Connection& v : liste_) QObject::disconnect(v);
  }
  void operator+=(QMetaObject::Connection v) { liste_.push_back(std::move(v)); }

 private:
  std::vector<QMetaObject::Connection> liste_;
};

// A Zeilenansicht: it paints the highlight itself, line by line; an
// editable one also selects the current match, so typing replaces it.
class ZeilenZiel final : public Suchziel {
 public:
  ZeilenZiel(Zeilenansicht* ansicht, const std::function<void()>& geaendert) : ansicht_(ansicht) {
    verbindungen_ += QObject::connect(ansicht, &Zeilenansicht::Geaendert, geaendert);
  }

  const Zeilenspeicher& Zeilen() const override { return ansicht_->Zeilen(); }

  QString Auswahl() const override {
    const QString auswahl = ansicht_->Auswahltext();
    return auswahl.contains(u'\n') ? QString() : auswahl.trimmed();
  }

  Stelle Ausgangspunkt() override {
    if (ansicht_->Zeilenzahl() == 0) return {};
    // The selection or the caret where there is one, else the top of the screen.
    const bool stelle = ansicht_->HatAuswahl() || ansicht_->Bearbeitbar();
    const Stelle s = stelle ? ansicht_->Auswahlanfang() : Stelle{ansicht_->ObersteZeile(), {}};
    return {std::clamp(s.zeile, Zeilennr(0), ansicht_->Dokument().Ende() - 1), s.spalte};
  }

  void Zeige(const Stelle* aktuell, const QString& muster, Qt::CaseSensitivity fall,
             bool rollen) override {
    if (!aktuell) {
      ansicht_->LoescheHervorhebung();
      return;
    }
    const Stelle s = *aktuell;
    ansicht_->SetzeHervorhebung(muster, fall, s);
    if (!rollen) return;
    ansicht_->ZeigeStelle(s, muster.size());
    if (ansicht_->Bearbeitbar()) ansicht_->SetzeAuswahl(s, {s.zeile, s.spalte + muster.size()});
  }

 private:
  Zeilenansicht* ansicht_;
  Verbindungen verbindungen_;
};

// A page of text under a magnifying glass, unlike the run's magnifier.
QIcon Lupe() {
  QIcon bild;
  for (const int groesse : {16, 24, 32, 48}) {
    QPixmap p(groesse, groesse);
    p.fill(Qt::transparent);
    QPainter maler(&p);
    maler.setRenderHint(QPainter::Antialiasing);
    maler.scale(groesse / 16.0, groesse / 16.0);
    maler.setPen(QPen(QColor(110, 110, 110), 1.0));
    maler.setBrush(Qt::white);
    maler.drawRect(QRectF(1.5, 0.5, 10, 13));
    maler.setPen(QPen(QColor(140, 140, 140), 1.0));
    for (const double y : {3.5, 5.5, 7.5}) maler.drawLine(QPointF(3.5, y), QPointF(9.5, y));
    maler.setPen(QPen(QColor(50, 50, 50), 1.4));
    maler.setBrush(QColor(255, 236, 139));
    maler.drawEllipse(QPointF(9.5, 9.5), 3.2, 3.2);
    maler.setPen(QPen(QColor(50, 50, 50), 2.2, Qt::SolidLine, Qt::RoundCap));
    maler.drawLine(QPointF(11.9, 11.9), QPointF(14.8, 14.8));
    maler.end();
    bild.addPixmap(p);
  }
  return bild;
}

}  // namespace

Suchleiste::Suchleiste(QWidget* eltern) : QWidget(eltern) {
  setObjectName(QStringLiteral("suchleiste"));
  auto* zeile = new QHBoxLayout(this);
  zeile->setContentsMargins(4, 2, 2, 2);
  zeile->setSpacing(6);

  // Compact enough for the narrowest window: no caption beside the field,
  // tool buttons, a count only as wide as its text.
  feld_ = new QLineEdit(this);
  feld_->setObjectName(QStringLiteral("suchFeld"));
  feld_->setPlaceholderText(QStringLiteral("Suchen"));
  feld_->setAccessibleName(QStringLiteral("Suchen"));
  feld_->setToolTip(QStringLiteral("Suchbegriff (Strg+F)"));
  feld_->setClearButtonEnabled(true);
  feld_->setMinimumWidth(90);
  feld_->installEventFilter(this);
  feldfarben_ = feld_->palette();

  auto knopf = [this](const QString& text, const QString& hinweis) {
    auto* k = new QToolButton(this);
    k->setText(text);
    k->setToolTip(hinweis);
    k->setToolButtonStyle(Qt::ToolButtonTextOnly);
    return k;
  };
  zurueckKnopf_ = knopf(QStringLiteral("Zurück"),
                        QStringLiteral("Voriger Fund (Umschalt+Eingabe, Umschalt+F3)"));
  weiterKnopf_ = knopf(QStringLiteral("Weiter"), QStringLiteral("Nächster Fund (Eingabe, F3)"));
  grossKlein_ = new QCheckBox(QStringLiteral("&Groß-/Kleinschreibung beachten"), this);
  zaehler_ = new QLabel(this);
  zaehler_->setObjectName(QStringLiteral("suchZaehler"));
  zaehler_->setMinimumWidth(
      zaehler_->fontMetrics().horizontalAdvance(QStringLiteral("Nicht gefunden")));
  schliessen_ = new QToolButton(this);
  schliessen_->setIcon(style()->standardIcon(QStyle::SP_TitleBarCloseButton));
  schliessen_->setAutoRaise(true);
  schliessen_->setToolTip(QStringLiteral("Suchleiste schließen (Esc)"));

  zeile->addWidget(feld_, 1);
  zeile->addWidget(zurueckKnopf_);
  zeile->addWidget(weiterKnopf_);
  zeile->addWidget(grossKlein_);
  zeile->addWidget(zaehler_);
  zeile->addWidget(schliessen_);

  suchen_ = new QAction(QStringLiteral("Suchen …"), this);
  suchen_->setObjectName(QStringLiteral("suchenAktion"));
  suchen_->setShortcut(QKeySequence::Find);
  suchen_->setToolTip(QStringLiteral("Suchen (Strg+F)"));
  suchen_->setIcon(Lupe());
  weiter_ = new QAction(QStringLiteral("Weitersuchen"), this);
  weiter_->setShortcut(Qt::Key_F3);
  zurueck_ = new QAction(QStringLiteral("Rückwärts suchen"), this);
  zurueck_->setShortcut(Qt::SHIFT | Qt::Key_F3);

  nachzaehlen_ = new QTimer(this);
  nachzaehlen_->setSingleShot(true);
  nachzaehlen_->setInterval(150);
  zaehlen_ = new QTimer(this);
  zaehlen_->setInterval(0);

  connect(suchen_, &QAction::triggered, this, &Suchleiste::Oeffnen);
  connect(weiter_, &QAction::triggered, this, &Suchleiste::Weiter);
  connect(zurueck_, &QAction::triggered, this, &Suchleiste::Zurueck);
  connect(weiterKnopf_, &QToolButton::clicked, this, &Suchleiste::Weiter);
  connect(zurueckKnopf_, &QToolButton::clicked, this, &Suchleiste::Zurueck);
  connect(schliessen_, &QToolButton::clicked, this, &Suchleiste::Schliessen);
  connect(feld_, &QLineEdit::textChanged, this, [this] { Suche(true); });
  connect(grossKlein_, &QCheckBox::toggled, this, [this] { Suche(true); });
  connect(nachzaehlen_, &QTimer::timeout, this, [this] {
    // Stays near the match it was at and leaves the view where it is: a
    // run may be filling it.
    if (hatAktuellen_) ausgang_ = aktuell_;
    Suche(false);
  });
  connect(zaehlen_, &QTimer::timeout, this, &Suchleiste::Zaehle);
  uhr_ = [laufuhr = std::make_shared<QElapsedTimer>()] {
    if (!laufuhr->isValid()) laufuhr->start();
    return laufuhr->nsecsElapsed();
  };
  hide();
}

Suchleiste::~Suchleiste() = default;

void Suchleiste::Anmelden(QWidget* fenster) { fenster->addActions({suchen_, weiter_, zurueck_}); }

Suchziel* Suchleiste::Ziel(QWidget* ansicht) {
  if (!ansicht) return nullptr;
  auto it = ziele_.find(ansicht);
  if (it != ziele_.end()) return it->second.get();
  const auto geaendert = [this, ansicht] {
    // The lines counted so far may have moved: count again soon.
    if (ansicht == ansicht_ && offen_ && !nachzaehlen_->isActive()) nachzaehlen_->start();
  };
  std::unique_ptr<Suchziel> ziel;
  if (auto* zeilen = qobject_cast<Zeilenansicht*>(ansicht)) {
    ziel = std::make_unique<ZeilenZiel>(zeilen, geaendert);
  } else {
    return nullptr;
  }
  connect(ansicht, &QObject::destroyed, this, [this, ansicht] {
    if (ansicht == ansicht_) {
      ansicht_ = nullptr;
      ziel_ = nullptr;
      Sichtbarkeit();
    }
    ziele_.erase(ansicht);
  });
  return ziele_.emplace(ansicht, std::move(ziel)).first->second.get();
}

void Suchleiste::Binde(QWidget* ansicht) {
  if (ansicht == ansicht_) return;
  if (ziel_) ziel_->Zeige(nullptr, QString(), Fall(), false);
  ansicht_ = ansicht;
  ziel_ = Ziel(ansicht);
  if (!ziel_) ansicht_ = nullptr;
  Vergessen();
  Sichtbarkeit();
  if (offen_ && ziel_) {
    ausgang_ = ziel_->Ausgangspunkt();
    Suche(true);
  }
}

void Suchleiste::Sichtbarkeit() { setVisible(offen_ && ziel_); }

Qt::CaseSensitivity Suchleiste::Fall() const {
  return grossKlein_->isChecked() ? Qt::CaseSensitive : Qt::CaseInsensitive;
}

void Suchleiste::Oeffnen() {
  if (vorher_) vorher_();
  if (!ziel_) return;
  offen_ = true;
  Sichtbarkeit();
  const QString auswahl = ziel_->Auswahl();
  if (!auswahl.isEmpty()) {
    const QSignalBlocker still(feld_);
    feld_->setText(auswahl);
  }
  ausgang_ = ziel_->Ausgangspunkt();
  feld_->setFocus(Qt::ShortcutFocusReason);
  feld_->selectAll();
  Suche(true);
}

void Suchleiste::Schliessen() {
  if (!offen_) return;
  const bool fokusHier = isAncestorOf(QApplication::focusWidget());
  offen_ = false;
  nachzaehlen_->stop();
  if (ziel_) ziel_->Zeige(nullptr, QString(), Fall(), false);
  Vergessen();
  Sichtbarkeit();
  if (fokusHier && ansicht_) ansicht_->setFocus(Qt::OtherFocusReason);
}

void Suchleiste::Weiter() { Schritt(+1); }

void Suchleiste::Zurueck() { Schritt(-1); }

void Suchleiste::Vergessen() {
  zaehlen_->stop();
  funde_.clear();
  funde_.shrink_to_fit();
  gezaehlt_ = 0;
  wende_ = 0;
  hatAktuellen_ = false;
}

void Suchleiste::Suche(bool rollen) {
  if (!ziel_ || !offen_) return;
  nachzaehlen_->stop();
  Vergessen();
  rollen_ = rollen;
  muster_ = Suchmuster(feld_->text(), Fall());
  if (muster_.Leer()) {
    Zeige(false);
    return;
  }
  ziel_->Zeige(nullptr, QString(), Fall(), false);
  zaehlbeginn_ = ausgang_;
  Zaehle();
}

void Suchleiste::Finde(Zeilennr zeile, std::vector<Stelle>& funde) const {
  muster_.Finde(ziel_->Zeilen(), zeile, [&](const Fundbereich& f) {
    funde.push_back({zeile, f.von});
  });
}

void Suchleiste::Zaehle() {
  // Short enough that typing and scrolling never wait on the count; the
  // first match may take a little longer, so it mostly shows with the key.
  constexpr qint64 kScheibeNs = 15'000'000;
  constexpr qint64 kErsterFundNs = 40'000'000;
  const qsizetype n = ziel_ ? ziel_->Zeilen().size() : 0;
  const qsizetype start =
      std::clamp<qsizetype>(zaehlbeginn_.zeile.wert, 0, std::max<qsizetype>(n - 1, 0));
  const qint64 beginn = uhr_();
  while (gezaehlt_ < n) {
    if ((gezaehlt_ & 255) == 0 && gezaehlt_ > 0 &&
        uhr_() - beginn > (hatAktuellen_ ? kScheibeNs : kErsterFundNs))
      break;
    if (start + gezaehlt_ == n) wende_ = static_cast<qsizetype>(funde_.size());
    const Zeilennr zeile((start + gezaehlt_) % n);
    const std::size_t vorher = funde_.size();
    Finde(zeile, funde_);
    if (!hatAktuellen_) {
      for (std::size_t i = vorher; i < funde_.size(); ++i) {
        // On the first line only the matches behind the caret are ahead.
        if (gezaehlt_ > 0 || funde_[i].spalte >= zaehlbeginn_.spalte) {
          aktuell_ = funde_[i];
          hatAktuellen_ = true;
          if (ziel_) ziel_->Zeige(&aktuell_, feld_->text(), Fall(), rollen_);
          break;
        }
      }
    }
    ++gezaehlt_;
  }
  if (gezaehlt_ < n) {
    if (!zaehlen_->isActive()) zaehlen_->start();
  } else {
    zaehlen_->stop();
    std::rotate(funde_.begin(), funde_.begin() + wende_, funde_.end());
    if (!hatAktuellen_ && !funde_.empty()) {
      // Only matches before the caret on its own line: the first is next, round the end.
      aktuell_ = funde_.front();
      hatAktuellen_ = true;
      if (ziel_) ziel_->Zeige(&aktuell_, feld_->text(), Fall(), rollen_);
    }
  }
  Anzeige();
}

bool Suchleiste::Naechster(Stelle von, int richtung, Stelle& fund) const {
  const qsizetype n = ziel_->Zeilen().size();
  if (n == 0) return false;
  std::vector<Stelle> inZeile;
  // Once round and back to the starting line, where any match will do.
  for (qsizetype k = 0; k <= n; ++k) {
    const Zeilennr zeile(((von.zeile.wert + richtung * k) % n + n) % n);
    inZeile.clear();
    Finde(zeile, inZeile);
    if (richtung > 0) {
      for (const Stelle& f : inZeile) {
        if (k > 0 || f.spalte > von.spalte) {
          fund = f;
          return true;
        }
      }
    } else {
      for (auto f = inZeile.rbegin(); f != inZeile.rend(); ++f) {
        if (k > 0 || f->spalte < von.spalte) {
          fund = *f;
          return true;
        }
      }
    }
  }
  return false;
}

void Suchleiste::Schritt(int richtung) {
  if (vorher_) vorher_();
  if (!ziel_) return;
  // F3 on a closed bar opens it, as Ctrl+F does.
  if (!offen_) {
    Oeffnen();
    return;
  }
  if (nachzaehlen_->isActive()) {
    nachzaehlen_->stop();
    if (hatAktuellen_) ausgang_ = aktuell_;
    Suche(false);
  }
  if (muster_.Leer()) return;
  if (Gezaehlt()) {
    const auto n = static_cast<qsizetype>(funde_.size());
    if (n == 0) return;
    qsizetype i = richtung > 0 ? 0 : n - 1;
    if (hatAktuellen_) i = (Aktueller() + richtung + n) % n;
    aktuell_ = funde_[static_cast<std::size_t>(i)];
  } else {
    // Still counting: the neighbour is looked for in the lines themselves.
    Stelle naechster;
    if (!Naechster(hatAktuellen_ ? aktuell_ : ausgang_, richtung, naechster)) return;
    aktuell_ = naechster;
  }
  hatAktuellen_ = true;
  ausgang_ = aktuell_;
  Zeige(true);
}

void Suchleiste::Zeige(bool rollen) {
  if (ziel_) ziel_->Zeige(hatAktuellen_ ? &aktuell_ : nullptr, feld_->text(), Fall(), rollen);
  Anzeige();
}

void Suchleiste::Anzeige() {
  zaehler_->setText(Zaehler());
  QPalette farben = feldfarben_;
  if (!feld_->text().isEmpty() && Gezaehlt() && funde_.empty())
    farben.setColor(QPalette::Base, kNichtGefunden);
  feld_->setPalette(farben);
}

bool Suchleiste::Gezaehlt() const { return !zaehlen_->isActive(); }

qsizetype Suchleiste::Aktueller() const {
  if (!hatAktuellen_ || !Gezaehlt()) return -1;
  return std::distance(funde_.begin(), std::lower_bound(funde_.begin(), funde_.end(), aktuell_));
}

qsizetype Suchleiste::AktuelleStelle() const {
  if (!hatAktuellen_ || !ziel_) return -1;
  qsizetype stelle = aktuell_.spalte.wert;
  const Zeilenspeicher& zeilen = ziel_->Zeilen();
  for (qsizetype i = 0; i < aktuell_.zeile.wert && i < zeilen.size(); ++i)
    stelle += zeilen.Laenge(i) + 1;
  return stelle;
}

QString Suchleiste::Zaehler() const {
  if (feld_->text().isEmpty()) return QString();
  if (!Gezaehlt()) return QStringLiteral("Suche …");
  if (funde_.empty()) return QStringLiteral("Nicht gefunden");
  return QStringLiteral("%1 von %2").arg(Aktueller() + 1).arg(funde_.size());
}

void Suchleiste::keyPressEvent(QKeyEvent* ereignis) {
  if (ereignis->key() == Qt::Key_Escape) {
    Schliessen();
    return;
  }
  QWidget::keyPressEvent(ereignis);
}

bool Suchleiste::eventFilter(QObject* objekt, QEvent* ereignis) {
  if (objekt == feld_ && ereignis->type() == QEvent::KeyPress) {
    const auto* taste = static_cast<QKeyEvent*>(ereignis);
    if (taste->key() == Qt::Key_Return || taste->key() == Qt::Key_Enter) {
      Schritt((taste->modifiers() & Qt::ShiftModifier) ? -1 : +1);
      return true;
    }
    if (taste->key() == Qt::Key_Escape) {
      Schliessen();
      return true;
    }
  }
  return QWidget::eventFilter(objekt, ereignis);
}

}  // namespace gui
