#include "gui/ablage.h"

#include <QCoreApplication>
#include <QDir>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFileInfo>
#include <QMimeData>
#include <QUrl>
#include <QWidget>

namespace gui {

QStringList AbgelegteDateien(const QMimeData* daten) {
  QStringList dateien;
  if (!daten || !daten->hasUrls()) return dateien;
  for (const QUrl& url : daten->urls()) {
    if (!url.isLocalFile()) continue;
    dateien.append(QDir::toNativeSeparators(QFileInfo(url.toLocalFile()).absoluteFilePath()));
  }
  return dateien;
}

Verteilung VerteileJeArt(const QStringList& dateien, int arten,
                         const std::function<int(const QString&)>& art) {
  Verteilung v;
  v.jeArt.resize(static_cast<std::size_t>(std::max(arten, 0)));
  for (const QString& d : dateien) {
    const int k = art(d);
    if (k >= 0 && k < arten && v.jeArt[static_cast<std::size_t>(k)].isEmpty()) {
      v.jeArt[static_cast<std::size_t>(k)] = d;
    } else {
      v.uebrig.append(d);
    }
  }
  return v;
}

QString NichtUebernommen(const QString& regel, const QStringList& uebrig) {
  QStringList namen;
  for (const QString& d : uebrig) namen.append(QStringLiteral("  ") + d);
  return regel + QStringLiteral("\nNicht übernommen:\n") + namen.join(u'\n');
}

DateiAblage::DateiAblage(QWidget* fenster, std::function<bool()> bereit,
                         std::function<void(const QStringList&)> ablegen)
    : QObject(fenster),
      fenster_(fenster),
      bereit_(std::move(bereit)),
      ablegen_(std::move(ablegen)) {
  fenster->setAcceptDrops(true);
  // Through the application, so that widgets added later are covered too.
  QCoreApplication::instance()->installEventFilter(this);
}

bool DateiAblage::eventFilter(QObject* objekt, QEvent* ereignis) {
  const QEvent::Type art = ereignis->type();
  if (art != QEvent::DragEnter && art != QEvent::DragMove && art != QEvent::Drop) return false;
  auto* ziel = qobject_cast<QWidget*>(objekt);
  if (!ziel || ziel->window() != fenster_) return false;
  switch (art) {
    case QEvent::DragEnter:
    case QEvent::DragMove: {
      auto* e = static_cast<QDragMoveEvent*>(ereignis);
      if (AbgelegteDateien(e->mimeData()).isEmpty()) break;
      if (bereit_()) {
        e->acceptProposedAction();
      } else {
        e->ignore();
      }
      return true;
    }
    case QEvent::Drop: {
      auto* e = static_cast<QDropEvent*>(ereignis);
      const QStringList dateien = AbgelegteDateien(e->mimeData());
      if (dateien.isEmpty()) break;
      if (!bereit_()) {
        e->ignore();
        return true;
      }
      e->acceptProposedAction();
      ablegen_(dateien);
      return true;
    }
    default:
      break;
  }
  return QObject::eventFilter(objekt, ereignis);
}

}  // namespace gui
