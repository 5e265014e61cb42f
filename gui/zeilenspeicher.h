#pragma once
// The lines of a text view, packed: the text of all lines lies in a few
// large blocks and each line is a reference into them, in Latin-1 where the
// line allows it. A survey's protocol
// has millions of lines; one allocation per line would cost the run more
// than forming the lines, and twice the memory.
//
// Text once written is never changed or moved: a replaced line gets new
// room, and its old text stays until the store goes. So a view of a line
// (`Latin1()`) stays valid as long as the store, or a copy of it, or
// `Halter()` lives. Copies share the blocks.

#include <QLatin1StringView>
#include <QString>
#include <QStringList>
#include <QStringView>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace gui {

class Zeilenspeicher {
 public:
  Zeilenspeicher() = default;
  explicit Zeilenspeicher(const QStringList& zeilen);
  // Lines in UTF-8.
  explicit Zeilenspeicher(const std::vector<std::string>& zeilen);
  // A copy writes its own new lines into blocks of its own.
  Zeilenspeicher(const Zeilenspeicher& andere);
  Zeilenspeicher& operator=(const Zeilenspeicher& andere);
  Zeilenspeicher(Zeilenspeicher&& andere) noexcept;
  Zeilenspeicher& operator=(Zeilenspeicher&& andere) noexcept;
  ~Zeilenspeicher() = default;

  qsizetype size() const { return static_cast<qsizetype>(zeilen_.size()); }
  bool isEmpty() const { return zeilen_.empty(); }
  // Characters (UTF-16 units) of line `i`.
  qsizetype Laenge(qsizetype i) const { return zeilen_[static_cast<std::size_t>(i)].kopf >> 1; }
  // Line `i`, a string of its own.
  QString Zeile(qsizetype i) const;
  // Whether line `i` is kept in Latin-1, and its bytes.
  bool IstLatin1(qsizetype i) const { return (zeilen_[static_cast<std::size_t>(i)].kopf & 1) == 0; }
  QLatin1StringView Latin1(qsizetype i) const {
    const Ref& r = zeilen_[static_cast<std::size_t>(i)];
    return QLatin1StringView(r.text, r.kopf >> 1);
  }

  void append(QStringView zeile);
  // A line in UTF-8, converted straight into the store.
  void append(std::string_view utf8);
  void insert(qsizetype i, QStringView zeile);
  // `n` empty lines in front of line `i`.
  void insertLeer(qsizetype i, qsizetype n);
  void replace(qsizetype i, QStringView zeile);
  void remove(qsizetype i, qsizetype n = 1);
  // Every line gone; the room for the list of lines stays.
  void clear();
  void reserve(qsizetype zeilen) { zeilen_.reserve(static_cast<std::size_t>(zeilen)); }
  qsizetype capacity() const { return static_cast<qsizetype>(zeilen_.capacity()); }

  // Line `i` of `quelle` at the end, its text shared, not copied.
  void appendAus(const Zeilenspeicher& quelle, qsizetype i);

  // Keeps the text of every line now in the store alive.
  std::shared_ptr<const void> Halter() const { return bloecke_; }

  // An empty store with room for `zeilen` lines, its memory touched, so
  // that filling it costs no page faults on the thread that fills it.
  static Zeilenspeicher Vorrat(qsizetype zeilen);

  QStringList Liste() const;
  // All lines, each but the last followed by '\n'.
  QString Text() const;

 private:
  // Most lines are Latin-1 and take a byte a character; the others are
  // kept in UTF-16. `kopf` is the length times two, plus one for UTF-16.
  struct Ref {
    const char* text;
    qsizetype kopf;
  };
  using Bloecke = std::vector<std::shared_ptr<char[]>>;

  // Room for `bytes` in the newest block, at an even address for UTF-16.
  char* Platz(qsizetype bytes, bool gerade);
  Ref Kopiere(QStringView zeile);
  void Teile(const Zeilenspeicher& quelle);
  // The block list is shared by copies and holders: one of its own before
  // it changes.
  void Eigene();

  std::vector<Ref> zeilen_;
  std::shared_ptr<Bloecke> bloecke_;
  // The source whose blocks were last taken over, and how many of them.
  std::shared_ptr<Bloecke> geteilt_;
  std::size_t geteiltBis_ = 0;
  char* frei_ = nullptr;  // in the newest block
  qsizetype rest_ = 0;
  qsizetype naechsterBlock_ = 1024;
};

}  // namespace gui
