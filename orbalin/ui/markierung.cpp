#include "orbalin/ui/markierung.h"

#include <QColor>
#include <QContextMenuEvent>
#include <QHash>
#include <QMetaMethod>
#include <QTextBlock>
#include <QTextCharFormat>
#include <QTextCursor>
#include <QTextDocument>
#include <algorithm>
#include <utility>

namespace orbalin::ui {

namespace {

// A line break inside a line would split it into two blocks and put the
// view out of step with the run's line indexes.
QString Einzeilig(QString text) {
  for (QChar& c : text) {
    if (c == u'\n' || c == u'\r' || c == QChar::LineSeparator || c == QChar::ParagraphSeparator) {
      c = u' ';
    }
  }
  return text;
}

// Aho-Corasick automaton over UTF-16 units: one pass over all lines finds
// every pattern at once.
class Automat {
 public:
  explicit Automat(const std::vector<QString>& muster) : wurzel_(0x10000, -1), knoten_(1) {
    for (std::size_t m = 0; m < muster.size(); ++m) {
      int k = 0;
      for (QChar c : muster[m]) {
        int n = Kind(k, c.unicode());
        if (n < 0) {
          n = static_cast<int>(knoten_.size());
          knoten_.emplace_back();
          if (k == 0) {
            wurzel_[c.unicode()] = n;
          } else {
            knoten_[static_cast<std::size_t>(k)].kinder.emplace_back(c.unicode(), n);
          }
        }
        k = n;
      }
      knoten_[static_cast<std::size_t>(k)].muster = static_cast<int>(m);
    }
    Verknuepfe();
  }

  // Calls treffer(pattern, last unit) for every pattern ending at each unit.
  template <class F>
  void Durchsuche(const QString& text, F&& treffer) const {
    int k = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
      const char16_t c = text[i].unicode();
      int n = Kind(k, c);
      while (n < 0 && k != 0) {
        k = knoten_[static_cast<std::size_t>(k)].fehl;
        n = Kind(k, c);
      }
      k = n < 0 ? 0 : n;
      int t = knoten_[static_cast<std::size_t>(k)].muster >= 0
                  ? k
                  : knoten_[static_cast<std::size_t>(k)].ausgabe;
      while (t >= 0) {
        treffer(knoten_[static_cast<std::size_t>(t)].muster, i);
        t = knoten_[static_cast<std::size_t>(t)].ausgabe;
      }
    }
  }

 private:
  struct Knoten {
    std::vector<std::pair<char16_t, int>> kinder;
    int fehl = 0;
    int muster = -1;
    int ausgabe = -1;  // nearest shorter suffix that ends a pattern
  };

  int Kind(int k, char16_t c) const {
    if (k == 0) return wurzel_[c];
    for (const auto& [z, n] : knoten_[static_cast<std::size_t>(k)].kinder) {
      if (z == c) return n;
    }
    return -1;
  }

  void Verknuepfe() {
    std::vector<int> reihe;
    for (int n : wurzel_) {
      if (n >= 0) reihe.push_back(n);
    }
    for (std::size_t r = 0; r < reihe.size(); ++r) {
      const int u = reihe[r];
      for (const auto& [c, v] : knoten_[static_cast<std::size_t>(u)].kinder) {
        int f = knoten_[static_cast<std::size_t>(u)].fehl;
        int w = Kind(f, c);
        while (w < 0 && f != 0) {
          f = knoten_[static_cast<std::size_t>(f)].fehl;
          w = Kind(f, c);
        }
        Knoten& kv = knoten_[static_cast<std::size_t>(v)];
        kv.fehl = w < 0 ? 0 : w;
        const Knoten& kf = knoten_[static_cast<std::size_t>(kv.fehl)];
        kv.ausgabe = kf.muster >= 0 ? kv.fehl : kf.ausgabe;
        reihe.push_back(v);
      }
    }
  }

  std::vector<int> wurzel_;
  std::vector<Knoten> knoten_;
};

QTextCharFormat Zeichenformat(Farbe farbe, unsigned stil) {
  QTextCharFormat f;
  f.setForeground(QColor(static_cast<int>(farbe & 0xFF), static_cast<int>((farbe >> 8) & 0xFF),
                         static_cast<int>((farbe >> 16) & 0xFF)));
  f.setFontWeight((stil & kFett) != 0 ? QFont::Bold : QFont::Normal);
  f.setFontItalic((stil & kKursiv) != 0);
  f.setFontUnderline((stil & kUnterstrichen) != 0);
  f.setFontStrikeOut((stil & kDurchgestrichen) != 0);
  return f;
}

}  // namespace

std::vector<std::vector<Fundstelle>> FindeAlle(const std::vector<QString>& zeilen,
                                               const std::vector<QString>& muster) {
  std::vector<std::vector<Fundstelle>> funde(muster.size());
  if (muster.empty()) return funde;
  const Automat automat(muster);
  // Per pattern: the line and the end of its last occurrence taken.
  std::vector<std::size_t> letzteZeile(muster.size(), SIZE_MAX);
  std::vector<qsizetype> frei(muster.size(), 0);
  for (std::size_t z = 0; z < zeilen.size(); ++z) {
    automat.Durchsuche(zeilen[z], [&](int m, qsizetype ende) {
      const auto um = static_cast<std::size_t>(m);
      const qsizetype anfang = ende - muster[um].size() + 1;
      if (letzteZeile[um] == z && anfang < frei[um]) return;
      letzteZeile[um] = z;
      frei[um] = ende + 1;
      funde[um].push_back({z, anfang});
    });
  }
  return funde;
}

RichEditAnsicht::RichEditAnsicht(QWidget* parent) : QPlainTextEdit(parent) {
  setLineWrapMode(QPlainTextEdit::NoWrap);
  setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
}

void RichEditAnsicht::BeginneStapel() { stapel_ = true; }

void RichEditAnsicht::BeendeStapel() {
  stapel_ = false;
  Anwenden();
}

void RichEditAnsicht::Vorbereiten() {
  if (geladen_) return;
  geladen_ = true;
  ersetzt_ = false;
  zeilen_.clear();
  einfuegungen_.clear();
  auftraege_.clear();
  rest_.clear();
  restAb_ = 0;
  const QTextDocument* doc = document();
  if (doc->isEmpty()) return;
  const std::uint64_t jetzt = uhr_++;
  for (QTextBlock b = doc->begin(); b.isValid(); b = b.next()) {
    rest_.push_back({b.text(), jetzt});
  }
}

void RichEditAnsicht::Zusammenfuehren() {
  for (; restAb_ < rest_.size(); ++restAb_) zeilen_.push_back(std::move(rest_[restAb_]));
  rest_.clear();
  restAb_ = 0;
}

void RichEditAnsicht::Setzen(const QStringList& zeilen) {
  geladen_ = true;
  ersetzt_ = true;
  einfuegungen_.clear();
  auftraege_.clear();
  zeilen_.clear();
  zeilen_.reserve(static_cast<std::size_t>(zeilen.size()) +
                  static_cast<std::size_t>(zeilen.size()) / 4);
  rest_.clear();
  restAb_ = 0;
  rest_.reserve(static_cast<std::size_t>(zeilen.size()));
  const std::uint64_t jetzt = uhr_++;
  for (const QString& z : zeilen) rest_.push_back({Einzeilig(z), jetzt});
  if (!stapel_) Anwenden();
}

void RichEditAnsicht::Einfuegen(std::size_t index, const QString& zeile) {
  Vorbereiten();
  QString text = Einzeilig(zeile);
  while (zeilen_.size() < index && restAb_ < rest_.size()) {
    zeilen_.push_back(std::move(rest_[restAb_++]));
  }
  if (zeilen_.size() > index) {
    // Out of order: the slow way.
    Zusammenfuehren();
  }
  index = std::min(index, zeilen_.size() + (rest_.size() - restAb_));
  if (!ersetzt_) einfuegungen_.push_back({index, text});
  if (index == zeilen_.size()) {
    zeilen_.push_back(Zeile{std::move(text), uhr_++});
  } else {
    zeilen_.insert(zeilen_.begin() + static_cast<std::ptrdiff_t>(index),
                   Zeile{std::move(text), uhr_++});
  }
  if (!stapel_) Anwenden();
}

void RichEditAnsicht::Markiere(const QString& s, Farbe farbe, unsigned stil) {
  // An empty search text would match everywhere and mark nothing useful.
  if (s.isEmpty()) return;
  Vorbereiten();
  auftraege_.push_back({Falte(Einzeilig(s)), farbe, stil, uhr_++});
  if (!stapel_) Anwenden();
}

void RichEditAnsicht::MarkiereZeile(std::size_t zeile, Farbe farbe, unsigned stil) {
  Vorbereiten();
  Zusammenfuehren();
  if (zeile >= zeilen_.size()) return;
  Markiere(zeilen_[zeile].text, farbe, stil);
}

QStringList RichEditAnsicht::Zeilen() const {
  QStringList ergebnis;
  if (geladen_) {
    for (const Zeile& z : zeilen_) ergebnis.append(z.text);
    for (std::size_t i = restAb_; i < rest_.size(); ++i) ergebnis.append(rest_[i].text);
    return ergebnis;
  }
  if (document()->isEmpty()) return ergebnis;
  for (QTextBlock b = document()->begin(); b.isValid(); b = b.next()) ergebnis.append(b.text());
  return ergebnis;
}

void RichEditAnsicht::Anwenden() {
  if (!geladen_) return;
  Zusammenfuehren();
  QTextDocument* doc = document();
  // The caret goes back to its line and column; new content starts at the top.
  int caretZeile = 0;
  int caretSpalte = 0;
  if (!ersetzt_) {
    const QTextCursor c = textCursor();
    caretZeile = c.blockNumber();
    caretSpalte = c.positionInBlock();
  }

  // Marks are display only: the user's undo must not take them back.
  doc->setUndoRedoEnabled(false);
  if (ersetzt_) {
    QStringList alle;
    alle.reserve(static_cast<qsizetype>(zeilen_.size()));
    for (const Zeile& z : zeilen_) alle.append(z.text);
    // Straight into the document: the editor's own setPlainText would give
    // every character the format at the caret (a mark, after a click
    // behind a marked line).
    doc->setPlainText(alle.join(u'\n'));
  } else if (!einfuegungen_.empty()) {
    QTextCursor c(doc);
    c.beginEditBlock();
    for (const Einfuegung& e : einfuegungen_) {
      if (doc->isEmpty()) {
        c.movePosition(QTextCursor::Start);
        c.insertText(e.text, QTextCharFormat());
      } else if (static_cast<int>(e.index) >= doc->blockCount()) {
        c.movePosition(QTextCursor::End);
        c.insertText(QStringLiteral("\n") + e.text, QTextCharFormat());
      } else {
        c.setPosition(doc->findBlockByNumber(static_cast<int>(e.index)).position());
        c.insertText(e.text + QStringLiteral("\n"), QTextCharFormat());
      }
    }
    c.endEditBlock();
  }
  Auftragen();
  doc->setUndoRedoEnabled(true);

  QTextBlock b = doc->findBlockByNumber(caretZeile);
  if (!b.isValid()) b = doc->lastBlock();
  QTextCursor caret(doc);
  caret.setPosition(b.position() + std::min(caretSpalte, std::max(0, b.length() - 1)));
  setTextCursor(caret);

  geladen_ = false;
  ersetzt_ = false;
  std::vector<Zeile>().swap(zeilen_);
  einfuegungen_.clear();
  auftraege_.clear();
}

void RichEditAnsicht::Auftragen() {
  if (auftraege_.empty()) return;
  QHash<QString, int> nummer;
  std::vector<QString> muster;
  std::vector<int> musterVon(auftraege_.size());
  for (std::size_t a = 0; a < auftraege_.size(); ++a) {
    auto it = nummer.constFind(auftraege_[a].muster);
    if (it == nummer.constEnd()) {
      it = nummer.insert(auftraege_[a].muster, static_cast<int>(muster.size()));
      muster.push_back(auftraege_[a].muster);
    }
    musterVon[a] = it.value();
  }
  std::vector<QString> gefaltet;
  gefaltet.reserve(zeilen_.size());
  for (const Zeile& z : zeilen_) gefaltet.push_back(Falte(z.text));
  const auto funde = FindeAlle(gefaltet, muster);

  QTextDocument* doc = document();
  std::vector<int> anfang;
  anfang.reserve(zeilen_.size());
  for (QTextBlock b = doc->begin(); b.isValid() && anfang.size() < zeilen_.size(); b = b.next()) {
    anfang.push_back(b.position());
  }

  QTextCursor c(doc);
  c.beginEditBlock();
  for (std::size_t a = 0; a < auftraege_.size(); ++a) {
    const Auftrag& auftrag = auftraege_[a];
    const QTextCharFormat format = Zeichenformat(auftrag.farbe, auftrag.stil);
    const auto laenge = static_cast<int>(auftrag.muster.size());
    // A mark reaches only the lines that were in the view when it was asked for.
    for (const Fundstelle& f : funde[static_cast<std::size_t>(musterVon[a])]) {
      if (f.zeile >= anfang.size() || zeilen_[f.zeile].seit >= auftrag.wann) continue;
      const int p = anfang[f.zeile] + static_cast<int>(f.spalte);
      c.setPosition(p);
      c.setPosition(p + laenge, QTextCursor::KeepAnchor);
      c.mergeCharFormat(format);
    }
  }
  c.endEditBlock();
}

void RichEditAnsicht::contextMenuEvent(QContextMenuEvent* ereignis) {
  if (isSignalConnected(QMetaMethod::fromSignal(&RichEditAnsicht::KontextmenueAngefordert))) {
    emit KontextmenueAngefordert(this, ereignis->globalPos());
    ereignis->accept();
  } else {
    QPlainTextEdit::contextMenuEvent(ereignis);
  }
}

}  // namespace orbalin::ui
