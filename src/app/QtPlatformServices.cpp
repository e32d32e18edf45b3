#include "app/QtPlatformServices.h"

#include "app/AppTitle.h"
#include "resultfile/SaveDialog.h"

#include <QApplication>
#include <QDesktopServices>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QMessageBox>
#include <QUrl>

namespace {
// One OK button that Enter and Esc both close. No parent, so the box is centred on the
// screen rather than on the window.
void ShowMessage(QMessageBox::Icon icon, const QString& caption, const QString& text) {
    QMessageBox box(icon, caption, text, QMessageBox::Ok);
    box.setDefaultButton(QMessageBox::Ok);
    box.setEscapeButton(QMessageBox::Ok);
    box.exec();
}
} // namespace

void QtPlatformServices::MessageBeep() { QApplication::beep(); }

void QtPlatformServices::ShowWarning(QWidget*, const QString& text) {
    ShowMessage(QMessageBox::Warning, QStringLiteral("Warning"), text);
}

void QtPlatformServices::ShowErrorBox(QWidget*, const QString& text) {
    ShowMessage(QMessageBox::Critical, AppTitle(), text);
}

bool QtPlatformServices::ExecuteSaveDialog(QWidget* owner, SaveDialog& dialog) {
    // QFileDialog leaves the process's current directory alone, so "def_res.txt" and the
    // settings file keep resolving where the program was started.
    QFileDialog fileDialog(owner, dialog.Title);
    fileDialog.setAcceptMode(QFileDialog::AcceptSave);
    fileDialog.setNameFilter(dialog.Filter);
    fileDialog.setDefaultSuffix(dialog.DefaultSuffix);
    if (dialog.FileName.isEmpty())
        fileDialog.setDirectory(QDir(dialog.InitialDir).absolutePath());
    else
        fileDialog.selectFile(dialog.FileName);
    if (fileDialog.exec() != QDialog::Accepted || fileDialog.selectedFiles().isEmpty())
        return false;
    dialog.FileName = fileDialog.selectedFiles().constFirst();
    return true;
}

void QtPlatformServices::OpenDocument(const QString& path) {
    if (path.isEmpty())
        return;
    QDesktopServices::openUrl(QUrl::fromLocalFile(QFileInfo(path).absoluteFilePath()));
}
