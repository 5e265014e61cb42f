#pragma once
// The picture of the last computed sphere: plan and section side by side.

#include <QColor>
#include <QRectF>
#include <QSizeF>
#include <QWidget>
#include <vector>

#include "tessavo/kugelbild_geometrie.h"

class QPainter;

namespace tessavo::ui {

// The colours of the picture, for the window, the printout and the tests.
inline const QColor kBildPunkt{0x1f, 0x4e, 0x9c};
inline const QColor kBildVerdacht{0xff, 0x8c, 0x00};
inline const QColor kBildVerbesserung{0xc0, 0x10, 0x10};
inline const QColor kBildMitte{0x00, 0x00, 0x00};
inline const QColor kBildKugel{0x70, 0x70, 0x70};

// Where each point's number goes in panel `a`, whose points are drawn with
// radius `punktradius`: just beyond the point, away from the centre where
// that is free; else on another side of the point that is free and inside
// the panel, so that no number covers another or is cut at the panel's
// edge. Same order as a.punkte.
std::vector<QRectF> Beschriftungsfelder(const Ansicht& a, const std::vector<QSizeF>& groessen,
                                        double punktradius, double abstand);

// Paints the picture of `daten` into `flaeche` on a white ground, with the
// painter's font; where there is no centre, the hint instead. The window and
// the printout share it.
void ZeichneKugelbild(QPainter& maler, const QRectF& flaeche, const Bilddaten& daten);

class Kugelbild : public QWidget {
  Q_OBJECT

 public:
  explicit Kugelbild(QWidget* parent = nullptr);

  void Zeige(Bilddaten daten);
  const Bilddaten& Daten() const { return daten_; }

  QSize sizeHint() const override { return {360, 240}; }
  QSize minimumSizeHint() const override { return {160, 120}; }

 protected:
  void paintEvent(QPaintEvent* ereignis) override;

 private:
  Bilddaten daten_;
};

}  // namespace tessavo::ui
