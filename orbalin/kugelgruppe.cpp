#include "orbalin/kugelgruppe.h"

#include <new>
#include <system_error>
#include <utility>

#include "core/bericht.h"
#include "core/kugelform.h"
#include "observations/beobachtung.h"
#include "observations/gruppenscan.h"
#include "observations/zeilenmeldung.h"
#include "text/texte.h"
#include "text/tokens.h"

namespace orbalin {

namespace {

// Enough to keep the other threads busy while the run writes; few enough
// that the waiting groups' reports stay small beside the coordinate list.
constexpr std::size_t kVoraus = 256;

}  // namespace

void RechneKugelgruppe(Kugelgruppe& g, double sigma) {
  const std::size_t n = g.n;
  g.texte.clear();
  g.folge.clear();
  g.unlesbar.clear();
  g.genutzt.clear();
  g.keineKugel = false;
  const auto merke = [&g](bool meldung, std::string_view t, std::size_t zeile = 0) {
    g.texte += t;
    g.folge.push_back({meldung, g.texte.size(), zeile});
  };
  observations::Zeilenfehler fehler;
  const text::Meldungsziel& melde = fehler.Ziel();

  g.punkte.resize(n);
  std::size_t m = 0;  // points taken
  double R = 0;
  std::string zeile;
  for (std::size_t i = 0; i < n; ++i) {
    zeile.assign(g.zeilen[i]);
    core::TPunkt& p = g.punkte[m];
    p.PktNr = text::orbalin::HoleWort(zeile);
    // The values as written: face II converts to the same point.
    const long double Hz = text::orbalin::HoleReal(zeile, melde);
    const long double S = text::orbalin::HoleReal(zeile, melde);
    const long double z = text::orbalin::HoleReal(zeile, melde);
    bool lesbar = fehler.Leer();
    // A missing radius reads as 0, as it always has; only a field that is
    // there and no number spoils the line.
    const bool ohneRadius = text::Getrimmt(zeile).empty();
    const double r = text::orbalin::HoleReal(zeile, melde);
    if (!ohneRadius && !fehler.Leer()) lesbar = false;
    if (!fehler.Leer()) merke(true, fehler.Nimm(), i);
    if (!lesbar) {
      g.unlesbar.push_back(i);
      continue;
    }
    R = r;
    const core::Lokalpunkt lokal = core::AusBeobachtung(Hz, S, z);
    p.X = static_cast<double>(lokal.X);
    p.Y = static_cast<double>(lokal.Y);
    p.Z = static_cast<double>(lokal.Z);
    p.v = 0;
    g.genutzt.push_back(i);
    ++m;
  }
  g.punkte.resize(m);
  g.name = text::orbalin::HoleWort(zeile.assign(g.zeilen[0]));
  const std::string unlesbar = observations::Zeilennummern(g.anfang, g.unlesbar);

  const core::Bericht bericht{core::Berichtsart::Orbalin,
                              [&merke](const std::string& t) { merke(false, t); }};
  if (m >= 3) {
    const core::Kugelform form = core::PruefeKugelform(g.punkte, R, sigma);
    if (form.art != core::Kugelform::Art::kKugel) {
      g.keineKugel = true;
      g.erfolg = false;
      merke(false, "");
      merke(false, core::KeineKugelText(form, g.name, static_cast<int>(m), R));
      if (!unlesbar.empty()) merke(false, std::string(text::kNichtVerwendet) + unlesbar);
      g.uebersicht = Kugelzeile{};
      g.uebersicht.punkt = g.name;
      g.uebersicht.n = static_cast<int>(m);
      g.uebersicht.R = R;
      g.uebersicht.zustand = Kugelzustand::kKeineKugel;
      g.uebersicht.ausgelassen = unlesbar;
      return;
    }
  }
  g.loesung = core::BerechneKugelmittelpunkt(g.punkte, R, sigma);
  core::BerichteKugel(bericht, g.name, g.punkte, g.loesung);
  g.erfolg = g.loesung.code == core::kErfolg;
  if (!unlesbar.empty()) {
    merke(false, std::string(text::kNichtVerwendet) + unlesbar);
    if (!g.erfolg) g.loesung.grund += "; nicht lesbar: " + unlesbar;
  }
  g.uebersicht = ErfasseKugel(g.name, static_cast<int>(m), g.loesung);
  g.uebersicht.ausgelassen = g.erfolg ? unlesbar : std::string();
  // The observation the largest residual belongs to, counted in the group.
  if (g.uebersicht.vMaxPosition > 0)
    g.uebersicht.vMaxPosition =
        static_cast<int>(g.genutzt[static_cast<std::size_t>(g.uebersicht.vMaxPosition) - 1] + 1);
  if (!g.erfolg) return;

  // An unreadable line is no part of the centre and stays as it was.
  g.auskommentiert.resize(n);
  std::size_t naechste = 0;
  for (std::size_t i = 0; i < n; ++i) {
    const bool genutzt = naechste < g.genutzt.size() && g.genutzt[naechste] == i;
    if (genutzt) ++naechste;
    g.auskommentiert[i] =
        genutzt ? observations::Auskommentiert(g.zeilen[i]) : std::string(g.zeilen[i]);
  }
  const core::Zentrum& mitte = g.loesung.mitte;
  g.polar = core::ZumPunkt(mitte.X, mitte.Y, mitte.Z);
  g.rest = observations::Zeilenrest(g.zeilen[0]);
  g.dateizeile.clear();
  observations::MittelpunktzeileDatei(g.dateizeile, g.name, g.polar.Hz, g.polar.S, g.polar.z,
                                      g.rest);
  g.anzeige =
      observations::MittelpunktzeileAnzeige(g.name, g.polar.Hz, g.polar.S, g.polar.z, g.rest);
}

Vorausrechnung::Vorausrechnung(const dateien::Textpuffer& eingabe, double sigma, unsigned threads)
    : eingabe_(eingabe), sigma_(sigma) {
  // Every group there can be: waiting, abandoned, and the run's one. With
  // this room, handing a group back never allocates on a thread.
  frei_.reserve(kVoraus + threads + 2);
  threads_.reserve(threads);
  for (unsigned i = 1; i < threads; ++i) {
    try {
      threads_.emplace_back([this] { Arbeite(); });
    } catch (const std::system_error&) {
      // No room for another thread (a tight address-space limit): the
      // run computes with the threads it has, or alone.
      break;
    }
  }
}

Vorausrechnung::~Vorausrechnung() {
  {
    const std::lock_guard<std::mutex> lock(mutex_);
    ende_ = true;
  }
  arbeit_.notify_all();
  for (std::thread& t : threads_) t.join();
}

void Vorausrechnung::Arbeite() {
  std::unique_lock<std::mutex> lock(mutex_);
  for (;;) {
    arbeit_.wait(lock, [this] {
      return ende_ || (naechste_ < eingabe_.size() && warteschlange_.size() < kVoraus);
    });
    if (ende_) return;
    const auto [anfang, n] = observations::NaechsteGruppe(eingabe_, true, naechste_);
    if (n == 0) {
      naechste_ = eingabe_.size();
      continue;
    }
    naechste_ = anfang + n;
    Kugelgruppe* gruppe = nullptr;
    try {
      std::unique_ptr<Kugelgruppe> neu;
      if (frei_.empty()) {
        neu = std::make_unique<Kugelgruppe>();
      } else {
        neu = std::move(frei_.back());
        frei_.pop_back();
      }
      gruppe = neu.get();
      warteschlange_.push_back(std::move(neu));
    } catch (const std::bad_alloc&) {
      // Out of memory here ends only this thread: the run computes the
      // group itself and, short of memory too, ends with its own message.
      return;
    }
    Kugelgruppe& g = *gruppe;
    g.anfang = anfang;
    g.n = n;
    g.fertig = false;
    lock.unlock();
    // The group is this thread's alone until it is marked done; the input
    // is only read.
    bool gueltig = true;
    try {
      g.zeilen.resize(n);
      for (std::size_t i = 0; i < n; ++i) g.zeilen[i] = text::Getrimmt(eingabe_.Zeile(anfang + i));
      RechneKugelgruppe(g, sigma_);
    } catch (...) {
      // The run computes this group itself and meets the error there.
      gueltig = false;
    }
    lock.lock();
    g.fertig = true;
    g.gueltig = gueltig;
    // The run did not wait for it and computed the group itself.
    if (g.verlassen) {
      g.verlassen = false;
      frei_.emplace_back(&g);
    }
  }
}

std::unique_ptr<Kugelgruppe> Vorausrechnung::Hole(std::size_t anfang, std::size_t n) {
  std::unique_lock<std::mutex> lock(mutex_);
  for (;;) {
    if (warteschlange_.empty()) {
      // The run has caught up: it computes this group, the threads go on
      // behind it.
      if (naechste_ <= anfang) naechste_ = anfang + n;
      return nullptr;
    }
    if (warteschlange_.front()->anfang > anfang) return nullptr;
    std::unique_ptr<Kugelgruppe> g = std::move(warteschlange_.front());
    warteschlange_.pop_front();
    // A full queue is refilled in bursts, not one group per wake-up.
    if (warteschlange_.size() == kVoraus / 2) arbeit_.notify_all();
    const bool gesucht = g->anfang == anfang;
    if (!g->fertig) {
      // Its thread is still at it or waits for a core; the run does not
      // wait but computes the group itself, and the thread hands the
      // group back when it is done.
      g->verlassen = true;
      static_cast<void>(g.release());
    } else if (gesucht && g->n == n && g->gueltig) {
      return g;
    } else {
      frei_.push_back(std::move(g));
    }
    if (gesucht) return nullptr;
  }
}

void Vorausrechnung::Zurueck(std::unique_ptr<Kugelgruppe> g) {
  const std::lock_guard<std::mutex> lock(mutex_);
  frei_.push_back(std::move(g));
}

}  // namespace orbalin
