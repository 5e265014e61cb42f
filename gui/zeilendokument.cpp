/*
 * Keeps the lines together with a byte of art per line and carries out edits on both. An edit is
 * first recorded as a step with the text it removes, the text it puts in and the old arts. The
 * undo stack then runs the step forwards or backwards, and both directions end in the same
 * replacing routine with the two texts swapped. The art bytes are either absent altogether or
 * exactly as many as the lines, so whatever changes the number of lines must change them too.
 * Setting, appending and inserting whole lines bypass the stack.
 */
#include "gui/zeilendokument.h"

#include <QUndoStack>
#include <algorithm>
#include <memory>
#include <utility>

#include "gui/druck.h"

namespace gui {

namespace {

// Where `text` ends when it is inserted at `von`.
Stelle EndeNach(Stelle von, const QString& text) {
  const qsizetype umbrueche = text.count(u'\n');
  if (umbrueche == 0) return {von.zeile, von.spalte + text.size()};
  return {von.zeile + umbrueche, Spalte(text.size() - text.lastIndexOf(u'\n') - 1)};
}

std::size_t Index(Zeilennr zeile) { return static_cast<std::size_t>(zeile.wert); }

}  // namespace

QTextCharFormat Zeichenformat(const Zeilenart& art) {
  QTextCharFormat format;
  format.setForeground(art.farbe);
  if (art.fett) format.setFontWeight(QFont::Bold);
  if (art.kursiv) format.setFontItalic(true);
  if (art.unterstrichen) format.setFontUnderline(true);
  if (art.durchgestrichen) format.setFontStrikeOut(true);
  return format;
}

// One edit on the undo stack. Typing goes on the step before it, so one
// undo takes back a word.
class Zeilendokument::Schritt final : public QUndoCommand {
 public:
  Schritt(Zeilendokument& dokument, Bearbeitung b, bool tippen)
      : dokument_(dokument), b_(std::move(b)), tippen_(tippen) {}
  // The stack calls this as soon as the step is pushed, so the first run and a later redo take the
  // same path.
  void redo() override { dokument_.FuehreAus(b_); }
  void undo() override { dokument_.NimmZurueck(b_); }
  // The stack offers a new step for merging when both ids are equal and not -1. All steps here
  // share one class, which is what makes the cast in mergeWith valid.
  int id() const override { return 1; }
  bool mergeWith(const QUndoCommand* anderer) override {
    const auto* n = static_cast<const Schritt*>(anderer);
    // The new character must start exactly where this text ends: "ab" typed at column 3 ends at 5,
    // so a character at 5 joins it and one at 4 becomes a step of its own.
    if (!n->tippen_ || !b_.entfernt.isEmpty() || b_.eingefuegt.contains(u'\n') ||
        EndeNach(b_.von, b_.eingefuegt) != n->b_.von)
      return false;
    // The new step has already been run, so just the record grows. The arts noted first still fit,
    // because merged typing stays on one line.
    b_.eingefuegt += n->b_.eingefuegt;
    return true;
  }

 private:
  Zeilendokument& dokument_;
  Bearbeitung b_;
  bool tippen_;
};

Zeilendokument::Zeilendokument(QObject* eltern)
    : QObject(eltern), rueckgaengig_(new QUndoStack(this)) {
  // Edited is what differs from the lines as set: the stack knows once its
  // step is done.
  connect(rueckgaengig_, &QUndoStack::cleanChanged, this, [this](bool sauber) {
    // Setzen resets the flag itself before it clears the stack, so the stack's news finds nothing
    // to change and is dropped here.
    if (bearbeitet_ == !sauber) return;
    bearbeitet_ = !sauber;
    emit BearbeitetGeaendert(bearbeitet_);
  });
}

Zeilendokument::~Zeilendokument() {
  // The stack, a child, says "clean" as it goes: no one may hear that from
  // a document half gone, least of all a window that is going too.
  rueckgaengig_->blockSignals(true);
}

void Zeilendokument::Leeren() { Setzen(Zeilenspeicher()); }

void Zeilendokument::Setzen(const QStringList& zeilen) { Setzen(Zeilenspeicher(zeilen)); }

void Zeilendokument::Setzen(Zeilenspeicher zeilen) {
  zeilen_ = std::move(zeilen);
  artJeZeile_.clear();
  arten_.clear();
  // MerkeBreite can only raise the width, so it has to start from zero for new lines.
  breiteste_ = 0;
  MerkeBreite(Zeilennr(0), Ende());
  const bool warBearbeitet = bearbeitet_;
  // Reset before the stack is cleared, so that listeners hear of the new lines first and of the
  // unedited state after that.
  bearbeitet_ = false;
  rueckgaengig_->clear();
  emit Ersetzt();
  if (warBearbeitet) emit BearbeitetGeaendert(false);
}

void Zeilendokument::Setzen(Zeilenspeicher zeilen, const std::vector<Zusatz>& zusaetze,
                            Zusatzweise weise) {
  // Arts wait here with their final line numbers, since setting the lines below wipes the arts.
  // The pointers lead into `zusaetze`.
  std::vector<std::pair<Zeilennr, const Zeilenart*>> arten;
  arten.reserve(zusaetze.size());
  if (weise == Zusatzweise::kEinfuegen) {
    Zeilenspeicher alt = std::move(zeilen);
    zeilen = Zeilenspeicher();
    zeilen.reserve(alt.size() + static_cast<qsizetype>(zusaetze.size()));
    qsizetype quelle = 0;
    // Old lines move over until the result reaches the wanted index. With A, B, C and additions X
    // at 1 and Y at 3, this gives A, X, B, Y, C.
    for (const Zusatz& z : zusaetze) {
      const qsizetype index = z.zeile.wert;
      while (zeilen.size() < index && quelle < alt.size()) zeilen.appendAus(alt, quelle++);
      // Also true for an index beyond the end once the old lines have run out; the art then goes
      // to the line's real number, not the requested one.
      if (index >= zeilen.size()) {
        arten.emplace_back(Zeilennr(zeilen.size()), &z.art);
        zeilen.append(QStringView(z.text));
        continue;
      }
      // An insertion behind the last one moves the arts after it.
      zeilen.insert(index, z.text);
      // Lines already placed at or behind the index slide down by one, and their noted numbers
      // with them.
      for (auto& [zeile, art] : arten)
        if (zeile.wert >= index) ++zeile;
      arten.emplace_back(z.zeile, &z.art);
    }
    while (quelle < alt.size()) zeilen.appendAus(alt, quelle++);
  } else {
    for (const Zusatz& z : zusaetze) arten.emplace_back(z.zeile, &z.art);
  }
  Setzen(std::move(zeilen));
  // Ersetzt has been emitted by now, so the arts reach listeners through ArtGeaendert.
  for (const auto& [zeile, art] : arten) SetzeZeilenart(zeile, *art);
}

void Zeilendokument::Anhaengen(const QStringList& zeilen) {
  if (zeilen.isEmpty()) return;
  for (const QString& z : zeilen) {
    zeilen_.append(QStringView(z));
    breiteste_ = std::max(breiteste_, z.size());
  }
  // New lines are plain. While no line has an art, the bytes stay absent and appending costs
  // nothing extra.
  if (!artJeZeile_.empty()) artJeZeile_.resize(Index(Ende()), 0);
  emit Angehaengt();
}

void Zeilendokument::Anhaengen(const Zeilenspeicher& zeilen) {
  if (zeilen.isEmpty()) return;
  for (qsizetype i = 0; i < zeilen.size(); ++i) {
    zeilen_.appendAus(zeilen, i);
    breiteste_ = std::max(breiteste_, zeilen.Laenge(i));
  }
  if (!artJeZeile_.empty()) artJeZeile_.resize(Index(Ende()), 0);
  emit Angehaengt();
}

void Zeilendokument::NimmVorrat(Zeilenspeicher vorrat) {
  if (vorrat.capacity() <= zeilen_.capacity()) return;
  vorrat.clear();
  // Moves references, not text; the reserve takes a share in the blocks, so they outlive the old
  // store. The lines stay the same, hence no signal.
  for (qsizetype i = 0; i < zeilen_.size(); ++i) vorrat.appendAus(zeilen_, i);
  zeilen_ = std::move(vorrat);
}

void Zeilendokument::FuegeZeileEin(Zeilennr zeile, const QString& text) {
  zeile = std::clamp(zeile, Zeilennr(0), Ende());
  zeilen_.insert(zeile.wert, text);
  // A zero byte at the same place keeps the following lines' arts with their lines.
  if (!artJeZeile_.empty())
    artJeZeile_.insert(artJeZeile_.begin() + static_cast<std::ptrdiff_t>(zeile.wert), 0);
  breiteste_ = std::max(breiteste_, text.size());
  emit Veraendert(zeile);
}

void Zeilendokument::MerkeBreite(Zeilennr von, Zeilennr bis) {
  for (Zeilennr i = von; i < bis; ++i) breiteste_ = std::max(breiteste_, Laenge(i));
}

void Zeilendokument::SetzeZeilenart(Zeilennr zeile, const Zeilenart& art) {
  if (zeile < Zeilennr(0) || zeile >= Ende()) return;
  auto eintrag = std::find(arten_.begin(), arten_.end(), art);
  // Zero means plain, which leaves 1 to 255 for arts. A line asking for one more keeps what it
  // had.
  if (eintrag == arten_.end()) {
    // A handful of arts in practice; one byte per line keeps millions cheap.
    if (arten_.size() >= 255) return;
    arten_.push_back(art);
    // Found again because push_back may have moved the vector.
    eintrag = arten_.end() - 1;
  }
  if (artJeZeile_.empty()) artJeZeile_.resize(Index(Ende()), 0);
  artJeZeile_[Index(zeile)] = static_cast<std::uint8_t>(eintrag - arten_.begin() + 1);
  emit ArtGeaendert();
}

// The pointer leads into arten_, so it holds until another art is added or the lines are set anew.
const Zeilenart* Zeilendokument::Art(Zeilennr zeile) const {
  if (zeile < Zeilennr(0) || Index(zeile) >= artJeZeile_.size()) return nullptr;
  const std::uint8_t art = artJeZeile_[Index(zeile)];
  return art == 0 ? nullptr : &arten_[art - 1];
}

Stelle Zeilendokument::Begrenzt(Stelle s) const {
  // Without lines the upper bound below would be -1, and std::clamp requires it not to lie under
  // the lower one.
  if (zeilen_.isEmpty()) return {};
  s.zeile = std::clamp(s.zeile, Zeilennr(0), Ende() - 1);
  // The line is settled first, as its length bounds the column. A column equal to the length is
  // valid: behind the last character.
  s.spalte = std::clamp(s.spalte, Spalte(0), Spalte(Laenge(s.zeile)));
  return s;
}

Stelle Zeilendokument::Letzte() const {
  if (zeilen_.isEmpty()) return {};
  return {Ende() - 1, Spalte(Laenge(Ende() - 1))};
}

Stelle Zeilendokument::Nach(Stelle s, int schritt) const {
  if (schritt < 0) {
    if (s.spalte > Spalte(0)) return {s.zeile, s.spalte - 1};
    if (s.zeile > Zeilennr(0)) return {s.zeile - 1, Spalte(Laenge(s.zeile - 1))};
    return s;
  }
  // Needs a line that exists, since its length is read.
  if (s.spalte < Spalte(Laenge(s.zeile))) return {s.zeile, s.spalte + 1};
  if (s.zeile + 1 < Ende()) return {s.zeile + 1, Spalte(0)};
  return s;
}

QString Zeilendokument::Text(Stelle von, Stelle bis) const {
  if (von >= bis) return {};
  if (von.zeile == bis.zeile) return Zeile(von.zeile).mid(von.spalte.wert, bis.spalte - von.spalte);
  QString text = Zeile(von.zeile).mid(von.spalte.wert);
  for (Zeilennr i = von.zeile + 1; i < bis.zeile; ++i) {
    text += u'\n';
    text += Zeile(i);
  }
  text += u'\n';
  text += Zeile(bis.zeile).left(bis.spalte.wert);
  return text;
}

void Zeilendokument::Bearbeite(const Auswahl& auswahl, const QString& text) {
  // Replacing reads the first and last line touched, so there must be one. This line is not part
  // of the step and remains after an undo.
  if (zeilen_.isEmpty()) zeilen_.append(QStringView());
  const Stelle von = auswahl.Anfang(), bis = auswahl.Ende();
  const bool tippen = auswahl.Leer() && text.size() == 1 && text != u"\n";
  Bearbeitung b{von, Text(von, bis), text, {}};
  if (!artJeZeile_.empty()) {
    b.arten.assign(artJeZeile_.begin() + static_cast<std::ptrdiff_t>(von.zeile.wert),
                   artJeZeile_.begin() + static_cast<std::ptrdiff_t>(bis.zeile.wert + 1));
  }
  rueckgaengig_->push(new Schritt(*this, std::move(b), tippen));
}

void Zeilendokument::FuehreAus(const Bearbeitung& b) {
  // The step stores no end; it follows from the start and the text standing there, here the
  // removed text, in NimmZurueck the inserted one.
  const Stelle ende = Ersetze(b.von, EndeNach(b.von, b.entfernt), b.eingefuegt);
  emit Umgeschrieben(b.von.zeile, Auswahl::Bei(ende));
}

void Zeilendokument::NimmZurueck(const Bearbeitung& b) {
  const Stelle ende = Ersetze(b.von, EndeNach(b.von, b.eingefuegt), b.entfernt);
  // The line count is back to what it was, so the saved bytes fit again. Ersetze gave lines it
  // reopened a plain art.
  if (!artJeZeile_.empty()) {
    for (std::size_t i = 0; i < b.arten.size(); ++i)
      artJeZeile_[Index(b.von.zeile) + i] = b.arten[i];
  }
  emit Umgeschrieben(b.von.zeile, {b.von, ende});
}

void Zeilendokument::Rueckgaengig() { rueckgaengig_->undo(); }

void Zeilendokument::Wiederholen() { rueckgaengig_->redo(); }

bool Zeilendokument::KannRueckgaengig() const { return rueckgaengig_->canUndo(); }

bool Zeilendokument::KannWiederholen() const { return rueckgaengig_->canRedo(); }

Stelle Zeilendokument::Ersetze(Stelle von, Stelle bis, const QString& text) {
  QStringList teile = text.split(u'\n');
  // The end is measured after the head is joined on and before the tail is. Replacing "cd" in
  // "abcdef" by "X\nY" gives "abX" and "Yef", with the end at column 1 of the second line.
  teile.first().prepend(Zeile(von.zeile).left(von.spalte.wert));
  const Stelle ende{von.zeile + (teile.size() - 1), Spalte(teile.last().size())};
  teile.last().append(Zeile(bis.zeile).mid(bis.spalte.wert));
  const qsizetype alt = bis.zeile - von.zeile + 1, neu = teile.size();
  const qsizetype gemeinsam = std::min(alt, neu);
  const qsizetype erste = von.zeile.wert;
  // Lines present before and after are rewritten in place and so keep their arts.
  for (qsizetype i = 0; i < gemeinsam; ++i) zeilen_.replace(erste + i, teile[i]);
  const auto ab = static_cast<std::ptrdiff_t>(erste + gemeinsam);
  if (neu > alt) {
    // One gap for all extra lines shifts the rest once. With one old line and three new ones, two
    // are opened behind the first.
    zeilen_.insertLeer(erste + gemeinsam, neu - alt);
    for (qsizetype i = gemeinsam; i < neu; ++i) zeilen_.replace(erste + i, teile[i]);
    if (!artJeZeile_.empty())
      artJeZeile_.insert(artJeZeile_.begin() + ab, static_cast<std::size_t>(neu - alt), 0);
  } else if (alt > neu) {
    zeilen_.remove(erste + gemeinsam, alt - neu);
    if (!artJeZeile_.empty())
      artJeZeile_.erase(artJeZeile_.begin() + ab, artJeZeile_.begin() + ab + (alt - neu));
  }
  MerkeBreite(von.zeile, von.zeile + neu);
  return ende;
}

void Zeilendokument::HaengeDruckzeilenAn(Druckauftrag& auftrag) const {
  // Each line is read only when its page is laid out or painted.
  class Quelle final : public Druckquelle {
   public:
    // Store, art bytes and formats are all held by value, so nothing refers back to the document.
    Quelle(const Zeilenspeicher& zeilen, std::vector<std::uint8_t> jeZeile,
           const std::vector<Zeilenart>& arten)
        : zeilen_(zeilen), jeZeile_(std::move(jeZeile)) {
      for (const Zeilenart& art : arten) formate_.push_back(Zeichenformat(art));
    }
    qsizetype Anzahl() const override { return zeilen_.size(); }
    qsizetype Laenge(qsizetype i) const override { return zeilen_.Laenge(i); }
    Druckzeile Zeile(qsizetype i) const override {
      Druckzeile z{zeilen_.Zeile(i), {}};
      // No bytes at all means that every line is plain.
      const std::uint8_t art =
          static_cast<std::size_t>(i) < jeZeile_.size() ? jeZeile_[static_cast<std::size_t>(i)] : 0;
      if (art > 0) z.formate.append({0, static_cast<int>(z.text.size()), formate_[art - 1u]});
      return z;
    }

   private:
    Zeilenspeicher zeilen_;
    std::vector<std::uint8_t> jeZeile_;
    std::vector<QTextCharFormat> formate_;
  };
  auftrag.nachzureichen.push_back(std::make_shared<const Quelle>(zeilen_, artJeZeile_, arten_));
}

}  // namespace gui
