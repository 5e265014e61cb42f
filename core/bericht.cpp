/*
 * Turns the figures of a sphere computation into report lines in one of two wordings and passes
 * them one by one to the caller's callback. BerichteKugel follows how far the solution got:
 * heading and reason if no start was found, otherwise the start solutions and then the adjustment
 * block or the reason. The helpers call the callback unchecked and rely on BerichteKugel having
 * returned early when it is empty. Fehlertext stands apart and only builds a sentence.
 */
#include "core/bericht.h"

#include <string_view>

#include "text/format.h"

namespace core {

namespace {

// The lines that open a sphere's report.
void Eroeffne(const Bericht& bericht, const std::string& name0) {
  // Only Orbalin's wording sets a blank line before each sphere; the heading itself is the same in
  // both.
  if (bericht.art == Berichtsart::Orbalin) bericht.zeile("");
  bericht.zeile("Orbalin Punkt " + name0);
}

// A solution line: centre and radius in the variant's pattern.
void Loesungszeile(const Bericht& bericht, std::string_view orbalin, std::string_view tessavo,
                   const Zentrum& m, double R) {
  // Both patterns must take the same four figures in this order; %10.3f pads 12.5 to ten
  // characters, "12.500" after four spaces.
  bericht.zeile(
      text::Fmt(bericht.art == Berichtsart::Orbalin ? orbalin : tessavo, m.X, m.Y, m.Z, R));
}

void Kopf(const Bericht& bericht, const std::string& name0, const Zentrum& m3, double R) {
  Eroeffne(bericht, name0);
  Loesungszeile(bericht, "3 Punkt Umkreis Lösung     XM=%10.3f YM=%10.3f ZM=%10.3f R %5.3f",
                "3 Punkt Umkreis Lösung      XM %10.3f YM %10.3f, ZM %10.3f, R %5.3f", m3, R);
}

void VierPunkte(const Bericht& bericht, const Zentrum& m4, double R4) {
  Loesungszeile(bericht, "Analytische 4 Punkt Lösung XM=%10.3f YM=%10.3f ZM=%10.3f R %5.3f",
                "Analytische 4 Punkt Lösung XM %10.3f YM %10.3f, ZM %10.3f, R %5.3f", m4, R4);
}

// `a.v` runs parallel to `P` and needs an entry for each point; `a.nv` is read only when m0 is
// above 0. Without a positive m0 the mean errors and NV values are left out.
void Ausgleichung(const Bericht& bericht, const std::string& name, const std::vector<TPunkt>& P,
                  const Kugelloesung& a) {
  const auto& schreibe = bericht.zeile;
  const Zentrum& p0 = a.mitte;
  if (bericht.art == Berichtsart::Orbalin) {
    schreibe(text::Fmt("Ausgleichung %16s", name));
    schreibe(text::Fmt("X0=%10.4f Y0=%10.4f Z0=%10.4f", a.start.X, a.start.Y, a.start.Z));
    schreibe(
        text::Fmt("dx=%10.4f dy=%10.4f dZ=%10.4f", a.korrektur.X, a.korrektur.Y, a.korrektur.Z));
    schreibe(text::Fmt("XM=%10.4f YM=%10.4f ZM=%10.4f", p0.X, p0.Y, p0.Z));
    if (a.m0 > 0) {
      schreibe(text::Fmt("m0=%10.4f", a.m0));
      schreibe(text::Fmt("mXM=%9.4f mYM=%9.4f mZM=%9.4f", a.mittel.X, a.mittel.Y, a.mittel.Z));
    }
    for (std::size_t i = 0; i < P.size(); ++i) {
      if (a.m0 > 0)
        schreibe(text::Fmt("%-16s vR %7.4f NV %4.1f", P[i].PktNr, a.v[i], a.nv[i]));
      else
        schreibe(text::Fmt("%-16s vR %7.4f", P[i].PktNr, a.v[i]));
    }
  } else {
    schreibe("Ausgleichung");
    // The width 5 is only a minimum: 0.0123 already takes six characters, so these figures do not
    // line up in columns.
    schreibe(text::Fmt("dx=%5.4f dy=%5.4f, dZ=%5.4f", a.korrektur.X, a.korrektur.Y, a.korrektur.Z));
    if (a.m0 > 0)
      schreibe(text::Fmt("m0=%5.4f mX(P0)=%4.3f, mY(P0)=%4.3f, mZ(P0)=%4.3f", a.m0, a.mittel.X,
                         a.mittel.Y, a.mittel.Z));
    schreibe(text::Fmt("%16s XM %5.4f YM %4.3f, ZM %4.3f", name, p0.X, p0.Y, p0.Z));
    for (std::size_t i = 0; i < P.size(); ++i) {
      if (a.m0 > 0)
        schreibe(text::Fmt("%16s, vR %5.4f NV %4.1f", P[i].PktNr, a.v[i], a.nv[i]));
      else
        schreibe(text::Fmt("%16s, vR %5.4f", P[i].PktNr, a.v[i]));
    }
  }
  // `verdaechtig` counts from 1, and 0 means none: 3 names P[2]. It must not exceed the number of
  // points.
  if (a.verdaechtig > 0)
    schreibe(text::Fmt("Möglicher grober Fehler: %s Beobachtung %d (w %.1f)",
                       P[a.verdaechtig - 1].PktNr, a.verdaechtig, a.w));
  // m0 is held in metres and shown in millimetres: 0.0042 prints as 4.2.
  if (a.widerspruch)
    schreibe(text::Fmt("Beobachtungen widersprechen sich (m0 %.1f mm)", a.m0 * 1000));
}

}  // namespace

std::string Fehlertext(const Fehlschlag& f) {
  using Art = Fehlschlag::Art;
  // There is no default, so a compiler can warn when a new Art lacks its sentence; a value outside
  // the enum gives an empty string.
  switch (f.art) {
    case Art::ZuWenigPunkte:
      return text::Fmt("Zu wenige Punkte (%d), mindestens 3 nötig", f.n);
    case Art::ImGrundrissEinPunkt:
      return "Alle Punkte liegen im Grundriss auf einem Punkt";
    case Art::ImGrundrissGerade:
      return "Alle Punkte liegen im Grundriss auf einer Geraden";
    case Art::ReflektorhoeheNull:
      return "Reflektorhöhe ist 0";
    case Art::PunkteAufGerade:
      return "Die drei gewählten Punkte liegen auf einer Geraden";
    case Art::KreisUnbestimmt:
      return "Kein Kreis durch die drei gewählten Punkte";
    case Art::RadiusZuKlein:
      return text::Fmt("Reflektorhöhe %.3f zu klein für die beobachteten Punkte (Kreisradius %.3f)",
                       f.R, f.kreisradius);
    case Art::NormalgleichungenSingulaer:
      return "Normalgleichungen singulär";
    case Art::NichtKonvergiert:
      return text::Fmt("Ausgleichung nach %d Durchgängen nicht konvergiert", f.durchgaenge);
  }
  return {};
}

void BerichteKugel(const Bericht& bericht, const std::string& name,
                   const std::vector<TPunkt>& punkte, const Kugelloesung& l) {
  // Calling an empty std::function would throw std::bad_function_call.
  if (!bericht.zeile) return;
  // Every sphere has its own heading, also one that failed before its starts.
  if (!l.startGefunden) {
    Eroeffne(bericht, name);
    bericht.zeile(l.grund);
    return;
  }
  Kopf(bericht, name, l.dreiPunkte, l.R);
  if (l.vierPunkteGesucht) VierPunkte(bericht, l.vierPunkte, l.vierPunkteRadius);
  // The start lines are already written here, so they stay in the report even when the adjustment
  // fails.
  if (l.code == kErfolg)
    Ausgleichung(bericht, name, punkte, l);
  else
    bericht.zeile(l.grund);
}

}  // namespace core
