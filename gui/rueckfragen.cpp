#include "gui/rueckfragen.h"

#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QMessageBox>
#include <QPushButton>
#include <QStringList>

namespace gui {

namespace {

class Dialoge final : public Rueckfragen {
 public:
  std::optional<QString> WaehleDatei(QWidget* eltern, const QString& filter,
                                     const QString& start) override {
    // A file as `start` opens its folder with the file selected.
    QFileDialog dialog(eltern, QStringLiteral("Öffnen"), start, filter);
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    dialog.setFileMode(QFileDialog::ExistingFile);
    if (dialog.exec() != QDialog::Accepted) return std::nullopt;
    const QStringList gewaehlt = dialog.selectedFiles();
    if (gewaehlt.isEmpty()) return std::nullopt;
    return QDir::toNativeSeparators(QFileInfo(gewaehlt.first()).absoluteFilePath());
  }

  void Meldung(QWidget* eltern, const QString& titel, const QString& text) override {
    QMessageBox box(QMessageBox::NoIcon, titel, text, QMessageBox::Ok, eltern);
    box.exec();
  }

  Laufantwort Laufmeldung(QWidget* eltern, const QString& titel, const QString& text) override {
    QMessageBox box(QMessageBox::NoIcon, titel, text, QMessageBox::Ok, eltern);
    QPushButton* keine =
        box.addButton(QStringLiteral("Keine weiteren Meldungen"), QMessageBox::AcceptRole);
    QPushButton* abbrechen =
        box.addButton(QStringLiteral("Lauf abbrechen"), QMessageBox::DestructiveRole);
    box.setDefaultButton(QMessageBox::Ok);
    box.setEscapeButton(QMessageBox::Ok);
    box.exec();
    if (box.clickedButton() == keine) return Laufantwort::kKeineWeiteren;
    if (box.clickedButton() == abbrechen) return Laufantwort::kLaufAbbrechen;
    return Laufantwort::kOk;
  }

  void Fehler(QWidget* eltern, const QString& titel, const QString& text) override {
    QMessageBox::critical(eltern, titel, text);
  }

  bool Frage(QWidget* eltern, const QString& titel, const QString& text) override {
    return QMessageBox::question(eltern, titel, text, QMessageBox::Yes | QMessageBox::No) ==
           QMessageBox::Yes;
  }

  std::optional<QString> WaehleSpeicherziel(QWidget* eltern, const QString& filter,
                                            const QString& vorschlag) override {
    QFileDialog dialog(eltern, QStringLiteral("Speichern unter"), vorschlag, filter);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    dialog.setDefaultSuffix(QFileInfo(vorschlag).suffix());
    if (!vorschlag.isEmpty()) dialog.selectFile(vorschlag);
    if (dialog.exec() != QDialog::Accepted) return std::nullopt;
    const QStringList gewaehlt = dialog.selectedFiles();
    if (gewaehlt.isEmpty()) return std::nullopt;
    return QDir::toNativeSeparators(QFileInfo(gewaehlt.first()).absoluteFilePath());
  }
};

}  // namespace

std::unique_ptr<Rueckfragen> StandardRueckfragen() { return std::make_unique<Dialoge>(); }

}  // namespace gui
