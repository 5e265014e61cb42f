/*
 * Stores each line as a small reference into large character blocks. New text is encoded, given
 * room at the free end of the newest own block and then referenced; inserting and removing shift
 * references and leave the text where it is. Copies share the list of blocks, so a store takes a
 * list of its own before adding to it. Lines taken from another store bring that store's blocks
 * along, which keeps their text alive.
 */
#include "gui/zeilenspeicher.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <utility>

namespace gui {

namespace {

// Blocks grow with the store, so a report of ten lines takes little and a
// protocol of millions of lines takes a few hundred blocks.
constexpr qsizetype kGroessterBlock = qsizetype{1} << 21;  // bytes

}  // namespace

Zeilenspeicher::Zeilenspeicher(const QStringList& zeilen) {
  reserve(zeilen.size());
  for (const QString& z : zeilen) append(QStringView(z));
}

Zeilenspeicher::Zeilenspeicher(const std::vector<std::string>& zeilen) {
  reserve(static_cast<qsizetype>(zeilen.size()));
  for (const std::string& z : zeilen) append(std::string_view(z));
}

// The free room is not copied: if both stores wrote into the same block's end, they would
// overwrite each other. The copy's first new text opens a block.
Zeilenspeicher::Zeilenspeicher(const Zeilenspeicher& andere)
    : zeilen_(andere.zeilen_),
      bloecke_(andere.bloecke_),
      geteilt_(andere.geteilt_),
      geteiltBis_(andere.geteiltBis_) {}

Zeilenspeicher& Zeilenspeicher::operator=(const Zeilenspeicher& andere) {
  if (this == &andere) return *this;
  zeilen_ = andere.zeilen_;
  bloecke_ = andere.bloecke_;
  geteilt_ = andere.geteilt_;
  geteiltBis_ = andere.geteiltBis_;
  // The old write position lies in a block this store has just let go of.
  frei_ = nullptr;
  rest_ = 0;
  return *this;
}

Zeilenspeicher::Zeilenspeicher(Zeilenspeicher&& andere) noexcept
    : zeilen_(std::move(andere.zeilen_)),
      bloecke_(std::move(andere.bloecke_)),
      geteilt_(std::move(andere.geteilt_)),
      geteiltBis_(andere.geteiltBis_),
      frei_(std::exchange(andere.frei_, nullptr)),
      rest_(std::exchange(andere.rest_, 0)),
      naechsterBlock_(andere.naechsterBlock_) {
  andere.zeilen_.clear();
}

Zeilenspeicher& Zeilenspeicher::operator=(Zeilenspeicher&& andere) noexcept {
  if (this == &andere) return *this;
  zeilen_ = std::move(andere.zeilen_);
  // A vector assigned from may keep some content, and those references would have lost their
  // blocks.
  andere.zeilen_.clear();
  bloecke_ = std::move(andere.bloecke_);
  geteilt_ = std::move(andere.geteilt_);
  geteiltBis_ = andere.geteiltBis_;
  frei_ = std::exchange(andere.frei_, nullptr);
  rest_ = std::exchange(andere.rest_, 0);
  naechsterBlock_ = andere.naechsterBlock_;
  return *this;
}

void Zeilenspeicher::Eigene() {
  if (!bloecke_)
    bloecke_ = std::make_shared<Bloecke>();
  else if (bloecke_.use_count() > 1)
    bloecke_ = std::make_shared<Bloecke>(*bloecke_);
}

char* Zeilenspeicher::Platz(qsizetype bytes, bool gerade) {
  // UTF-16 needs an even address, so an odd write position skips one byte. The gap counts towards
  // the room needed: 10 bytes at an odd position do not fit into 10.
  const qsizetype luecke =
      gerade ? static_cast<qsizetype>(reinterpret_cast<std::uintptr_t>(frei_) & 1) : 0;
  if (bytes + luecke > rest_) {
    // A line longer than the planned size gets a block that fits it exactly. The planned size
    // doubles from 1024 bytes up to 2 MiB.
    const qsizetype groesse = std::max(bytes, naechsterBlock_);
    naechsterBlock_ = std::min(naechsterBlock_ * 2, kGroessterBlock);
    // Not value-initialised: the pages are touched only as lines fill them.
    std::shared_ptr<char[]> block(new char[static_cast<std::size_t>(groesse)]);
    // The rest of the previous block stays unused. A fresh block starts at an even address and
    // needs no gap.
    frei_ = block.get();
    rest_ = groesse;
    Eigene();
    bloecke_->push_back(std::move(block));
  } else {
    frei_ += luecke;
    rest_ -= luecke;
  }
  char* hier = frei_;
  frei_ += bytes;
  rest_ -= bytes;
  return hier;
}

// One character from 0x100 up turns the whole line into UTF-16. "abc" takes 3 bytes and gets the
// head 6; "a€" takes 4 bytes and gets the head 5.
Zeilenspeicher::Ref Zeilenspeicher::Kopiere(QStringView zeile) {
  const qsizetype n = zeile.size();
  if (n == 0) return {nullptr, 0};
  const bool latin1 =
      std::all_of(zeile.begin(), zeile.end(), [](QChar c) { return c.unicode() < 0x100; });
  if (latin1) {
    char* ziel = Platz(n, false);
    for (qsizetype k = 0; k < n; ++k) ziel[k] = static_cast<char>(zeile[k].unicode());
    return {ziel, n << 1};
  }
  char* ziel = Platz(n * 2, true);
  std::memcpy(ziel, zeile.data(), static_cast<std::size_t>(n) * 2);
  return {ziel, (n << 1) | 1};
}

QString Zeilenspeicher::Zeile(qsizetype i) const {
  const Ref& r = zeilen_[static_cast<std::size_t>(i)];
  const qsizetype n = r.kopf >> 1;
  // An empty line has no text pointer.
  if (n == 0) return QString();
  // A copy: a string that shared the block could outlive it, in the
  // clipboard say.
  if (r.kopf & 1) return QString(reinterpret_cast<const QChar*>(r.text), n);
  return QString::fromLatin1(r.text, n);
}

void Zeilenspeicher::append(QStringView zeile) { zeilen_.push_back(Kopiere(zeile)); }

void Zeilenspeicher::append(std::string_view utf8) {
  // Lines are nearly all ASCII, which is Latin-1 as it stands; others go
  // through Qt's decoder.
  const bool ascii = std::all_of(utf8.begin(), utf8.end(),
                                 [](char c) { return static_cast<unsigned char>(c) < 0x80; });
  if (!ascii) {
    const QString zeile = QString::fromUtf8(utf8.data(), static_cast<qsizetype>(utf8.size()));
    append(QStringView(zeile));
    return;
  }
  const auto n = static_cast<qsizetype>(utf8.size());
  if (n == 0) {
    zeilen_.push_back({nullptr, 0});
    return;
  }
  char* ziel = Platz(n, false);
  std::memcpy(ziel, utf8.data(), utf8.size());
  zeilen_.push_back({ziel, n << 1});
}

void Zeilenspeicher::insert(qsizetype i, QStringView zeile) {
  // The text goes to the newest block whatever the index, so the order of text in the blocks says
  // nothing about the order of lines.
  const Ref r = Kopiere(zeile);
  zeilen_.insert(zeilen_.begin() + i, r);
}

void Zeilenspeicher::insertLeer(qsizetype i, qsizetype n) {
  zeilen_.insert(zeilen_.begin() + i, static_cast<std::size_t>(n), Ref{nullptr, 0});
}

void Zeilenspeicher::replace(qsizetype i, QStringView zeile) {
  zeilen_[static_cast<std::size_t>(i)] = Kopiere(zeile);
}

void Zeilenspeicher::remove(qsizetype i, qsizetype n) {
  zeilen_.erase(zeilen_.begin() + i, zeilen_.begin() + i + n);
}

void Zeilenspeicher::clear() {
  zeilen_.clear();
  // Gives up this store's share; blocks that a copy or holder still uses live on.
  bloecke_.reset();
  geteilt_.reset();
  geteiltBis_ = 0;
  // Must go with the blocks, or the next line would be written into memory that may be freed.
  frei_ = nullptr;
  rest_ = 0;
}

Zeilenspeicher Zeilenspeicher::Vorrat(qsizetype zeilen) {
  Zeilenspeicher vorrat;
  // Resizing writes every entry and so touches the memory, which reserving alone would not do.
  // Clearing then keeps the capacity.
  vorrat.zeilen_.resize(static_cast<std::size_t>(zeilen), Ref{nullptr, 0});
  vorrat.zeilen_.clear();
  return vorrat;
}

void Zeilenspeicher::Teile(const Zeilenspeicher& quelle) {
  // A source without blocks has nothing but empty lines, and one with the same list is covered
  // already.
  if (!quelle.bloecke_ || quelle.bloecke_ == bloecke_) return;
  // Lines are taken one by one: the blocks are looked at only when the
  // source has new ones.
  const std::size_t ab = quelle.bloecke_ == geteilt_ ? geteiltBis_ : 0;
  if (ab == quelle.bloecke_->size()) return;
  Eigene();
  bloecke_->insert(bloecke_->end(), quelle.bloecke_->begin() + static_cast<std::ptrdiff_t>(ab),
                   quelle.bloecke_->end());
  // Holding the list also keeps its address from being reused, so comparing pointers is enough to
  // recognise it.
  geteilt_ = quelle.bloecke_;
  geteiltBis_ = quelle.bloecke_->size();
}

void Zeilenspeicher::appendAus(const Zeilenspeicher& quelle, qsizetype i) {
  // The blocks come first, so no reference stands here without its text being held.
  Teile(quelle);
  zeilen_.push_back(quelle.zeilen_[static_cast<std::size_t>(i)]);
}

QStringList Zeilenspeicher::Liste() const {
  QStringList liste;
  liste.reserve(size());
  for (qsizetype i = 0; i < size(); ++i) liste.append(Zeile(i));
  return liste;
}

QString Zeilenspeicher::Text() const {
  qsizetype laenge = 0;
  for (const Ref& r : zeilen_) laenge += (r.kopf >> 1) + 1;
  QString text;
  // Each line was counted with a break, but the last has none. An empty store would give -1, hence
  // the lower bound.
  text.reserve(std::max<qsizetype>(laenge - 1, 0));
  for (std::size_t i = 0; i < zeilen_.size(); ++i) {
    if (i > 0) text += u'\n';
    text += Zeile(static_cast<qsizetype>(i));
  }
  return text;
}

}  // namespace gui
