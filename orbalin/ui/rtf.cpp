/*
 * Turns the bytes of a rich text into the contents of a QTextDocument, or shows them as plain
 * Windows-1252 text when they do not begin as rich text. LiesRtf empties the document and hands
 * rich text to Leser, which walks the bytes once: braces save and restore the current Zustand, a
 * backslash leads to a control word or symbol, and the rest is text. Text gathers in a buffer and
 * enters the document with the format in force, so the buffer must be written out before that
 * format changes. Colour and font tables fill lists that later text looks up, so they have to come
 * before it.
 */
#include "orbalin/ui/rtf.h"

#include <QColor>
#include <QSet>
#include <QString>
#include <QTextBlockFormat>
#include <QTextCharFormat>
#include <QTextCursor>
#include <QTextDocument>
#include <algorithm>
#include <cstdint>
#include <vector>

#include "dateien/kodierung.h"

namespace orbalin::ui {

namespace {

// Limits for damaged input: deeper groups are only counted, a control word keeps its first 32
// letters and a number its first ten digits. kMaxFarben also bounds the set of fixed-pitch fonts.
constexpr std::size_t kMaxTiefe = 100;
constexpr int kMaxWortlaenge = 32;
constexpr int kMaxZiffern = 10;
constexpr std::size_t kMaxFarben = 1000;
constexpr int kMaxHalbpunkte = 288;  // 144 pt
constexpr int kMaxUc = 16;

using dateien::Windows1252Zeichen;

QString Cp1252Text(const QByteArray& daten) {
  QString text;
  text.reserve(daten.size());
  for (char b : daten) text.append(QChar(Windows1252Zeichen(static_cast<unsigned char>(b))));
  // CR LF has to go first; replacing single CRs before it would turn each CR LF into two line
  // breaks. "a\r\nb\rc" gives three lines.
  text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
  text.replace(u'\r', u'\n');
  return text;
}

// White space may stand before the signature. Near the end of the data mid() returns fewer than
// five bytes, which compare unequal, so empty or short input counts as plain text.
bool IstRtf(const QByteArray& daten) {
  qsizetype i = 0;
  while (i < daten.size() &&
         (daten[i] == ' ' || daten[i] == '\t' || daten[i] == '\r' || daten[i] == '\n')) {
    ++i;
  }
  return daten.mid(i, 5) == "{\\rtf";
}

enum class Ziel { Text, Ueberspringen, Farbtabelle, Schrifttabelle };

// What an opening brace saves and the matching closing brace brings back. The defaults hold before
// the first control word, and \plain returns to them except for uc and ziel.
struct Zustand {
  bool fett = false;
  bool kursiv = false;
  bool unterstrichen = false;
  bool durchgestrichen = false;
  int halbpunkte = 0;  // 0: the view's own size
  int farbe = -1;      // index into the colour table; -1 automatic
  int schrift = -1;    // font number; -1 the view's own font
  int uc = 1;
  Ziel ziel = Ziel::Text;
};

// Destinations whose group is dropped even when no \* stands in front of them.
const QSet<QByteArray>& Uebersprungen() {
  static const QSet<QByteArray> ziele = {"stylesheet",   "info",
                                         "pict",         "header",
                                         "headerl",      "headerr",
                                         "headerf",      "footer",
                                         "footerl",      "footerr",
                                         "footerf",      "footnote",
                                         "listtable",    "listoverridetable",
                                         "revtbl",       "rsidtbl",
                                         "generator",    "xmlnstbl",
                                         "themedata",    "colorschememapping",
                                         "latentstyles", "datastore",
                                         "fldinst",      "object",
                                         "objdata",      "filetbl",
                                         "pgdsctbl",     "bkmkstart",
                                         "bkmkend",      "private",
                                         "userprops",    "docvar",
                                         "xe",           "tc",
                                         "txe",          "nonshppict",
                                         "shp",          "shpinst",
                                         "sp",           "mmathPr",
                                         "annotation",   "atnid",
                                         "atnauthor",    "comment",
                                         "template"};
  return ziele;
}

class Leser {
 public:
  Leser(const QByteArray& daten, QTextDocument& dokument) : d_(daten), cursor_(&dokument) {}

  void Lies() {
    while (i_ < d_.size()) {
      const auto b = static_cast<unsigned char>(d_[i_++]);
      switch (b) {
        case '{':
          GruppeAuf();
          break;
        case '}':
          GruppeZu();
          break;
        case '\\':
          Steuerung();
          break;
        case '\r':
        case '\n':
          break;
        default:
          Zeichen(Windows1252Zeichen(b), b == ';');
          break;
      }
    }
    // Text of a group that was never closed is still in the buffer here.
    Schreibe();
  }

 private:
  void GruppeAuf() {
    Schreibe();
    uebrig_ = 0;
    if (stapel_.size() >= kMaxTiefe) {
      // Counting keeps the braces paired: with 103 groups open the stack holds 100 and the count
      // 3, so the first three closing braces lower the count and the fourth restores a state.
      ++ueberlauf_;
    } else {
      stapel_.push_back(z_);
    }
  }

  void GruppeZu() {
    Schreibe();
    uebrig_ = 0;
    // A last colour without its semicolon is still taken. If no component has been read since the
    // last semicolon, the brace adds no entry.
    if (z_.ziel == Ziel::Farbtabelle) FarbeAbschliessen(false);
    // An entry that ended at its semicolon has already set the number back to -1 and is not
    // finished twice.
    if (z_.ziel == Ziel::Schrifttabelle && schriftnummer_ >= 0) SchriftAbschliessen();
    if (ueberlauf_ > 0) {
      --ueberlauf_;
    } else if (!stapel_.empty()) {
      z_ = stapel_.back();
      stapel_.pop_back();
    }
  }

  // Text: a byte, a \'hh or a \u character. `semikolon` ends a colour entry.
  void Zeichen(char16_t c, bool semikolon) {
    // An escaped brace or a \'hh comes through here too and uses up one character of the count,
    // whatever the number of bytes it took in the file.
    if (uebrig_ > 0) {
      --uebrig_;
      return;
    }
    if (z_.ziel == Ziel::Farbtabelle) {
      if (semikolon) FarbeAbschliessen(true);
      return;
    }
    if (z_.ziel == Ziel::Schrifttabelle) {
      if (semikolon) {
        SchriftAbschliessen();
      } else if (schriftname_.size() < static_cast<qsizetype>(kMaxWortlaenge) * 4) {
        schriftname_.append(QChar(c));
      }
      return;
    }
    if (z_.ziel != Ziel::Text) return;
    Ausgeben(c);
  }

  void Ausgeben(char16_t c) {
    if (QChar::isHighSurrogate(c)) {
      if (hoch_ != 0) puffer_.append(QChar(QChar::ReplacementCharacter));
      hoch_ = c;
      return;
    }
    if (QChar::isLowSurrogate(c)) {
      if (hoch_ != 0) {
        puffer_.append(QChar(hoch_));
        puffer_.append(QChar(c));
      } else {
        puffer_.append(QChar(QChar::ReplacementCharacter));
      }
      hoch_ = 0;
      return;
    }
    HochAbschliessen();
    // Control characters other than the tab stay out of the document; its breaks come from control
    // words and the escaped line end.
    if (c < 0x20 && c != u'\t') return;
    if (c == 0x7F) return;
    puffer_.append(QChar(c));
  }

  void HochAbschliessen() {
    if (hoch_ != 0) puffer_.append(QChar(QChar::ReplacementCharacter));
    hoch_ = 0;
  }

  void Schreibe() {
    HochAbschliessen();
    // An empty buffer inserts nothing, so callers need not ask first.
    if (puffer_.isEmpty()) return;
    cursor_.insertText(puffer_, Format());
    puffer_.clear();
  }

  QTextCharFormat Format() const {
    QTextCharFormat f;
    f.setFontWeight(z_.fett ? QFont::Bold : QFont::Normal);
    f.setFontItalic(z_.kursiv);
    f.setFontUnderline(z_.unterstrichen);
    f.setFontStrikeOut(z_.durchgestrichen);
    if (z_.halbpunkte > 0) f.setFontPointSize(z_.halbpunkte / 2.0);
    if (z_.schrift >= 0 && festeSchriften_.contains(z_.schrift)) {
      f.setFontFamilies({QStringLiteral("Courier New"), QStringLiteral("DejaVu Sans Mono"),
                         QStringLiteral("monospace")});
      f.setFontStyleHint(QFont::TypeWriter);
      f.setFontFixedPitch(true);
    }
    // An entry without components is stored as an invalid QColor. It and an index beyond the table
    // leave the view's own text colour.
    if (z_.farbe >= 0 && static_cast<std::size_t>(z_.farbe) < farben_.size() &&
        farben_[static_cast<std::size_t>(z_.farbe)].isValid()) {
      f.setForeground(farben_[static_cast<std::size_t>(z_.farbe)]);
    }
    return f;
  }

  // "\colortbl;\red255\green0\blue0;" stores an invalid colour at index 0 and red at index 1, so
  // \cf1 is red. The empty entry has to take its place, or the later indexes would shift.
  void FarbeAbschliessen(bool immer) {
    if (!immer && !farbeBegonnen_) return;
    if (farben_.size() < kMaxFarben) {
      farben_.push_back(farbeBegonnen_ ? QColor(rot_, gruen_, blau_) : QColor());
    }
    farbeBegonnen_ = false;
    rot_ = gruen_ = blau_ = 0;
  }

  // Only whether a font has fixed pitch matters here.
  void SchriftAbschliessen() {
    const QString name = schriftname_.trimmed().toLower();
    if (schriftnummer_ >= 0 && festeSchriften_.size() < static_cast<qsizetype>(kMaxFarben) &&
        (schriftFest_ || name.contains(QStringLiteral("courier")) ||
         name.contains(QStringLiteral("mono")) || name.contains(QStringLiteral("consolas")))) {
      festeSchriften_.insert(schriftnummer_);
    }
    schriftnummer_ = -1;
    schriftFest_ = false;
    schriftname_.clear();
  }

  void Absatz() {
    Schreibe();
    if (z_.ziel != Ziel::Text) return;
    cursor_.insertBlock(absatz_);
  }

  // Paragraph properties hold until \pard and pass on to the next paragraph.
  void Absatzformat() {
    if (z_.ziel != Ziel::Text) return;
    Schreibe();
    cursor_.setBlockFormat(absatz_);
  }

  // Twips to pixels at 96 dots per inch, within a sane range.
  static double Pixel(int twips) { return std::clamp(twips, -20000, 20000) / 15.0; }

  static int Hex(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
  }

  void Steuerung() {
    if (i_ >= d_.size()) return;
    const char c = d_[i_];
    if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z')) {
      Steuerwort();
      return;
    }
    ++i_;
    switch (c) {
      case '\\':
      case '{':
      case '}':
        Zeichen(static_cast<char16_t>(c), false);
        return;
      case '\'': {
        int wert = 0;
        int ziffern = 0;
        // \'e4 gives the byte 0xE4. With fewer than two hex digits no character comes out, and a
        // single digit read is consumed.
        while (ziffern < 2 && i_ < d_.size() && Hex(d_[i_]) >= 0) {
          wert = wert * 16 + Hex(d_[i_]);
          ++i_;
          ++ziffern;
        }
        if (ziffern == 2) Zeichen(Windows1252Zeichen(static_cast<unsigned char>(wert)), false);
        return;
      }
      case '*':
        Schreibe();
        z_.ziel = Ziel::Ueberspringen;
        return;
      case '\r':
      case '\n':
        // In an escaped CR LF the CR makes the paragraph and Lies skips the LF, so there is one
        // break and not two.
        if (Verbraucht()) return;
        Absatz();
        return;
      case '~':
        Zeichen(0x00A0, false);
        return;
      case '_':
        Zeichen(0x2011, false);
        return;
      default:
        Verbraucht();
        return;
    }
  }

  // A control word or symbol in the place of the characters after \u.
  bool Verbraucht() {
    if (uebrig_ == 0) return false;
    --uebrig_;
    return true;
  }

  void Steuerwort() {
    QByteArray wort;
    while (i_ < d_.size()) {
      const char c = d_[i_];
      if (!((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'))) break;
      // Letters beyond the limit are read but not kept, so they do not turn into text.
      if (wort.size() < kMaxWortlaenge) wort.append(c);
      ++i_;
    }
    bool hatZahl = false;
    bool negativ = false;
    std::int64_t zahl = 0;
    // A minus belongs to the number only if a digit follows: \par-x starts a paragraph with the
    // text "-x".
    if (i_ < d_.size() && d_[i_] == '-' && i_ + 1 < d_.size() && d_[i_ + 1] >= '0' &&
        d_[i_ + 1] <= '9') {
      negativ = true;
      ++i_;
    }
    int ziffern = 0;
    while (i_ < d_.size() && d_[i_] >= '0' && d_[i_] <= '9') {
      // Ten digits fit into 64 bits; later ones are read and dropped. The clamp below then brings
      // the value into the range of int.
      if (ziffern < kMaxZiffern) zahl = zahl * 10 + (d_[i_] - '0');
      ++ziffern;
      hatZahl = true;
      ++i_;
    }
    // One space ends the control word and belongs to it; a second one is text.
    if (i_ < d_.size() && d_[i_] == ' ') ++i_;
    zahl = std::clamp<std::int64_t>(negativ ? -zahl : zahl, INT32_MIN, INT32_MAX);
    const int n = static_cast<int>(zahl);

    if (wort == "bin") {
      // Raw bytes follow; they are never text.
      const qsizetype anzahl = hatZahl && n > 0 ? n : 0;
      // A count beyond the end of the data stops at the end.
      i_ += std::min(anzahl, d_.size() - i_);
      return;
    }
    if (Verbraucht()) return;
    Schreibe();

    if (Uebersprungen().contains(wort)) {
      z_.ziel = Ziel::Ueberspringen;
    } else if (wort == "fonttbl") {
      if (z_.ziel == Ziel::Text) z_.ziel = Ziel::Schrifttabelle;
    } else if (z_.ziel == Ziel::Schrifttabelle) {
      if (wort == "f" && hatZahl) {
        schriftnummer_ = n;
      } else if (wort == "fmodern") {
        schriftFest_ = true;
      } else if (wort == "panose" || wort == "falt") {
        z_.ziel = Ziel::Ueberspringen;
      }
    } else if (wort == "colortbl") {
      if (z_.ziel == Ziel::Text) z_.ziel = Ziel::Farbtabelle;
    } else if (z_.ziel == Ziel::Farbtabelle) {
      const int komponente = std::clamp(n, 0, 255);
      if (wort == "red") {
        rot_ = komponente;
        farbeBegonnen_ = true;
      } else if (wort == "green") {
        gruen_ = komponente;
        farbeBegonnen_ = true;
      } else if (wort == "blue") {
        blau_ = komponente;
        farbeBegonnen_ = true;
      }
    } else if (wort == "u") {
      int wert = n < 0 ? n + 0x10000 : n;
      if (wert < 0 || wert > 0xFFFF) wert = QChar::ReplacementCharacter;
      if (z_.ziel == Ziel::Text) Ausgeben(static_cast<char16_t>(wert));
      uebrig_ = z_.uc;
    } else if (wort == "uc") {
      z_.uc = std::clamp(n, 0, kMaxUc);
    } else if (wort == "par" || wort == "sect" || wort == "page" || wort == "row") {
      Absatz();
    } else if (wort == "line") {
      Zeichen(0x2028, false);
    } else if (wort == "tab" || wort == "cell") {
      Zeichen(u'\t', false);
    } else if (wort == "b") {
      z_.fett = !hatZahl || n != 0;
    } else if (wort == "i") {
      z_.kursiv = !hatZahl || n != 0;
    } else if (wort == "ul" || wort == "uld" || wort == "uldb" || wort == "ulw" ||
               wort == "uldash" || wort == "ulth" || wort == "ulwave") {
      z_.unterstrichen = !hatZahl || n != 0;
    } else if (wort == "ulnone") {
      z_.unterstrichen = false;
    } else if (wort == "strike" || wort == "striked") {
      z_.durchgestrichen = !hatZahl || n != 0;
    } else if (wort == "fs") {
      // Half points: \fs28 is 14 pt, \fs without a number is 24 and so 12 pt, and \fs0 returns to
      // the view's own size.
      z_.halbpunkte = hatZahl ? std::clamp(n, 0, kMaxHalbpunkte) : 24;
    } else if (wort == "f") {
      z_.schrift = hatZahl ? n : -1;
    } else if (wort == "cf") {
      z_.farbe = hatZahl ? std::clamp(n, -1, static_cast<int>(kMaxFarben)) : -1;
    } else if (wort == "plain") {
      // The destination must survive the reset; otherwise \plain inside a skipped group would let
      // the rest of that group through as text.
      const Zustand alt = z_;
      z_ = Zustand();
      z_.uc = alt.uc;
      z_.ziel = alt.ziel;
    } else if (z_.ziel != Ziel::Text) {
      // The words below change paragraphs or add symbols, so outside of text they end here. The
      // character formats above may change in a skipped group, since its closing brace restores
      // them.
      return;
    } else if (wort == "pard") {
      absatz_ = QTextBlockFormat();
      Absatzformat();
    } else if (wort == "ql" || wort == "qc" || wort == "qr" || wort == "qj") {
      absatz_.setAlignment(wort == "qc"   ? Qt::AlignHCenter
                           : wort == "qr" ? Qt::AlignRight
                           : wort == "qj" ? Qt::AlignJustify
                                          : Qt::AlignLeft);
      Absatzformat();
    } else if (wort == "li") {
      // \li720 gives 720 / 15 = 48 pixels.
      absatz_.setLeftMargin(Pixel(n));
      Absatzformat();
    } else if (wort == "ri") {
      absatz_.setRightMargin(Pixel(n));
      Absatzformat();
    } else if (wort == "fi") {
      absatz_.setTextIndent(Pixel(n));
      Absatzformat();
    } else if (wort == "tx") {
      QList<QTextOption::Tab> stopps = absatz_.tabPositions();
      // At most 64 tab stops; further ones are ignored until \pard empties the list.
      if (stopps.size() < 64) {
        stopps.append(QTextOption::Tab(Pixel(n), QTextOption::LeftTab));
        absatz_.setTabPositions(stopps);
        Absatzformat();
      }
    } else if (wort == "sb") {
      absatz_.setTopMargin(Pixel(n));
      Absatzformat();
    } else if (wort == "sa") {
      absatz_.setBottomMargin(Pixel(n));
      Absatzformat();
    } else if (wort == "emdash") {
      Zeichen(0x2014, false);
    } else if (wort == "endash") {
      Zeichen(0x2013, false);
    } else if (wort == "bullet") {
      Zeichen(0x2022, false);
    } else if (wort == "lquote") {
      Zeichen(0x2018, false);
    } else if (wort == "rquote") {
      Zeichen(0x2019, false);
    } else if (wort == "ldblquote") {
      Zeichen(0x201C, false);
    } else if (wort == "rdblquote") {
      Zeichen(0x201D, false);
    } else if (wort == "emspace") {
      Zeichen(0x2003, false);
    } else if (wort == "enspace") {
      Zeichen(0x2002, false);
    }
  }

  // Borrowed, not copied: the bytes must outlive the reader.
  const QByteArray& d_;
  qsizetype i_ = 0;
  QTextCursor cursor_;
  Zustand z_;
  std::vector<Zustand> stapel_;
  std::size_t ueberlauf_ = 0;
  QString puffer_;
  char16_t hoch_ = 0;
  int uebrig_ = 0;
  std::vector<QColor> farben_;
  bool farbeBegonnen_ = false;
  int rot_ = 0;
  int gruen_ = 0;
  int blau_ = 0;
  // Not part of Zustand, so a closing brace leaves the paragraph format in force.
  QTextBlockFormat absatz_;
  QSet<int> festeSchriften_;
  int schriftnummer_ = -1;
  bool schriftFest_ = false;
  QString schriftname_;
};

}  // namespace

void LiesRtf(const QByteArray& rtf, QTextDocument& dokument) {
  dokument.clear();
  // The document is already empty here, so neither way adds to earlier content.
  if (!IstRtf(rtf)) {
    dokument.setPlainText(Cp1252Text(rtf));
    return;
  }
  Leser(rtf, dokument).Lies();
}

}  // namespace orbalin::ui
