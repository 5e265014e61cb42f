#include "tessavo/kugelbild_geometrie.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "text/format.h"

namespace tessavo {

namespace {

constexpr double kPi = 3.14159265358979323846;

// A box of model coordinates (m): horizontal u, vertical w.
struct Ausdehnung {
  double uMin = std::numeric_limits<double>::infinity();
  double uMax = -std::numeric_limits<double>::infinity();
  double wMin = std::numeric_limits<double>::infinity();
  double wMax = -std::numeric_limits<double>::infinity();

  void Nimm(double u, double w) {
    uMin = std::min(uMin, u);
    uMax = std::max(uMax, u);
    wMin = std::min(wMin, w);
    wMax = std::max(wMax, w);
  }
  // Points that coincide still get a panel of some size.
  void Mindestens(double groesse) {
    for (auto [lo, hi] : {std::pair{&uMin, &uMax}, std::pair{&wMin, &wMax}}) {
      const double fehlt = groesse - (*hi - *lo);
      if (fehlt > 0) {
        *lo -= fehlt / 2;
        *hi += fehlt / 2;
      }
    }
  }
  double Breite() const { return uMax - uMin; }
  double Hoehe() const { return wMax - wMin; }
};

// Model (u, w) to pixels: the box's middle lands in the rectangle's middle.
struct Abbildung {
  Rechteck rahmen;
  Ausdehnung box;
  double massstab = 0;

  Punkt2 operator()(double u, double w) const {
    return {rahmen.x + rahmen.breite / 2 + (u - (box.uMin + box.uMax) / 2) * massstab,
            rahmen.y + rahmen.hoehe / 2 - (w - (box.wMin + box.wMax) / 2) * massstab};
  }
};

bool Endlich(const Punkt2& p) { return std::isfinite(p.x) && std::isfinite(p.y); }

Punkt2 Einheit(double x, double y) {
  const double l = std::hypot(x, y);
  if (!(l > 0)) return {1, 0};
  return {x / l, y / l};
}

}  // namespace

double RundeLaenge(double hoechstens) {
  if (!(hoechstens > 0) || !std::isfinite(hoechstens)) return 0;
  double zehner = std::pow(10.0, std::floor(std::log10(hoechstens)));
  // log10 may land a hair below an exact power of ten.
  if (zehner * 10 <= hoechstens) zehner *= 10;
  for (double f : {5.0, 2.0, 1.0})
    if (f * zehner <= hoechstens) return f * zehner;
  return zehner / 2;
}

std::string Laengentext(double meter) {
  // Nice lengths only: 1, 2 or 5 times a power of ten.
  const auto zahl = [](double wert) {
    std::string t = text::KurzeZahl(wert);
    std::replace(t.begin(), t.end(), '.', ',');
    return t;
  };
  if (meter >= 1) return zahl(meter) + " m";
  if (meter >= 0.01 - 1e-12) return zahl(std::round(meter * 100)) + " cm";
  return zahl(std::round(meter * 1e4) / 10) + " mm";
}

double Schnittrichtung(const std::vector<core::TPunkt>& punkte) {
  if (punkte.empty()) return 0;
  double mx = 0, my = 0;
  for (const core::TPunkt& p : punkte) {
    mx += p.X;
    my += p.Y;
  }
  const auto n = static_cast<double>(punkte.size());
  mx /= n;
  my /= n;
  double sxx = 0, syy = 0, sxy = 0;
  for (const core::TPunkt& p : punkte) {
    sxx += (p.X - mx) * (p.X - mx);
    syy += (p.Y - my) * (p.Y - my);
    sxy += (p.X - mx) * (p.Y - my);
  }
  if (sxx + syy <= 0) return 0;
  double r = 0.5 * std::atan2(2 * sxy, sxx - syy) * 200 / kPi;
  if (r < 0) r += 200;
  if (r >= 200) r -= 200;
  return r;
}

std::optional<Zeichnung> Entwirf(const Bilddaten& daten, const Rechteck& flaeche,
                                 double zeilenhoehe) {
  if (!daten.zentriert || daten.punkte.empty() || !(zeilenhoehe > 0)) return std::nullopt;
  const core::Zentrum& m = daten.mitte;
  const double R = std::fabs(daten.R);

  Zeichnung z;
  z.richtung = Schnittrichtung(daten.punkte);
  const double winkel = z.richtung * kPi / 200;
  // The section's axis in (X, Y); the point of view looks across it so that
  // the axis runs to the right as it does in plan, east before north.
  double ux = std::cos(winkel), uy = std::sin(winkel);
  if (uy < -1e-12 || (std::fabs(uy) <= 1e-12 && ux < 0)) {
    ux = -ux;
    uy = -uy;
  }

  double hoehe = 0;
  for (const core::TPunkt& p : daten.punkte) hoehe += p.Z;
  hoehe /= static_cast<double>(daten.punkte.size());
  const double dz = hoehe - m.Z;
  const double kreis = std::fabs(dz) < R ? std::sqrt(R * R - dz * dz) : 0.0;

  // Plan: u = Y, w = X. Section: u along the axis, w = Z.
  Ausdehnung plan, schnitt;
  plan.Nimm(m.Y - kreis, m.X - kreis);
  plan.Nimm(m.Y + kreis, m.X + kreis);
  schnitt.Nimm(0, m.Z);
  for (const core::TPunkt& p : daten.punkte) {
    plan.Nimm(p.Y, p.X);
    schnitt.Nimm((p.X - m.X) * ux + (p.Y - m.Y) * uy, p.Z);
  }
  const double kleinste =
      std::max({plan.Breite(), plan.Hoehe(), schnitt.Breite(), schnitt.Hoehe(), R, 1e-3}) / 10;
  plan.Mindestens(kleinste);
  schnitt.Mindestens(kleinste);

  // Rows for the titles and the scale bar; margins inside each panel for
  // the numbers around the points, narrower in a narrow picture so that the
  // drawing keeps most of it.
  const double kopf = zeilenhoehe * 1.5;
  const double fuss = zeilenhoehe * 2.5;
  const double rand = std::min(zeilenhoehe * 2.5, flaeche.breite / 12);
  const double luecke = zeilenhoehe;
  const double frei = flaeche.breite - luecke - 4 * rand;
  const double hoch = flaeche.hoehe - kopf - fuss - 2 * rand;
  if (frei < 2 * zeilenhoehe || hoch < 2 * zeilenhoehe) return std::nullopt;
  const double breiten = plan.Breite() + schnitt.Breite();
  z.massstab = std::min(frei / breiten, hoch / std::max(plan.Hoehe(), schnitt.Hoehe()));
  if (!(z.massstab > 0) || !std::isfinite(z.massstab)) return std::nullopt;
  // What the common scale leaves over widens the section: more of the
  // sphere's outline shows there.
  const double uebrig = frei - breiten * z.massstab;
  const double y = flaeche.y + kopf;
  const double h = hoch + 2 * rand;
  z.grundriss.rahmen = {flaeche.x, y, plan.Breite() * z.massstab + 2 * rand, h};
  z.schnitt.rahmen = {z.grundriss.rahmen.x + z.grundriss.rahmen.breite + luecke, y,
                      schnitt.Breite() * z.massstab + 2 * rand + uebrig, h};
  const Abbildung inPlan{z.grundriss.rahmen, plan, z.massstab};
  const Abbildung imSchnitt{z.schnitt.rahmen, schnitt, z.massstab};

  z.grundriss.mitte = inPlan(m.Y, m.X);
  z.grundriss.kreisradius = kreis * z.massstab;
  z.schnitt.mitte = imSchnitt(0, m.Z);
  z.schnitt.kreisradius = R * z.massstab;
  z.spur = {uy, -ux};

  double groessteV = 0;
  for (const core::TPunkt& p : daten.punkte) groessteV = std::max(groessteV, std::fabs(p.v));
  // The longest residual line takes a tenth of the panels' height; a
  // millimetre at least counts, so that a fit without residuals gets no
  // absurd factor.
  z.ueberhoehung = std::max(1.0, RundeLaenge(0.1 * h / (std::max(groessteV, 1e-3) * z.massstab)));
  z.ueberhoehungstext = text::Fmt("Verbesserungen %s-fach", text::KurzeZahl(z.ueberhoehung));

  for (std::size_t i = 0; i < daten.punkte.size(); ++i) {
    const core::TPunkt& p = daten.punkte[i];
    // Along the radius towards the fitted surface.
    const double dx = p.X - m.X, dy = p.Y - m.Y, dzp = p.Z - m.Z;
    const double abstand = std::sqrt(dx * dx + dy * dy + dzp * dzp);
    const double f = abstand > 0 ? -p.v * z.ueberhoehung / abstand : 0.0;
    const double s = dx * ux + dy * uy;
    Bildpunkt b;
    b.nr = p.PktNr;
    b.verdaechtig = daten.verdaechtig == i;
    b.ort = inPlan(p.Y, p.X);
    b.ende = inPlan(p.Y + f * dy, p.X + f * dx);
    b.aussen = Einheit(b.ort.x - z.grundriss.mitte.x, b.ort.y - z.grundriss.mitte.y);
    z.grundriss.punkte.push_back(b);
    b.ort = imSchnitt(s, p.Z);
    b.ende = imSchnitt(s + f * s, p.Z + f * dzp);
    b.aussen = Einheit(b.ort.x - z.schnitt.mitte.x, b.ort.y - z.schnitt.mitte.y);
    z.schnitt.punkte.push_back(std::move(b));
  }
  // Coordinates near the limits of double may overflow on the way; such a
  // sphere gets no picture, and a residual beyond them no line.
  for (Ansicht* a : {&z.grundriss, &z.schnitt}) {
    if (!Endlich(a->mitte) || !std::isfinite(a->kreisradius)) return std::nullopt;
    for (Bildpunkt& b : a->punkte) {
      if (!Endlich(b.ort)) return std::nullopt;
      if (!Endlich(b.ende)) b.ende = b.ort;
    }
  }

  z.balkenMeter = RundeLaenge(std::min(flaeche.breite / 3, zeilenhoehe * 15) / z.massstab);
  z.balkenPixel = z.balkenMeter * z.massstab;
  z.balkentext = Laengentext(z.balkenMeter);
  z.balken = {flaeche.x + rand, y + h + zeilenhoehe * 0.75};
  return z;
}

}  // namespace tessavo
