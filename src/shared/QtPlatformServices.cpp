#include "shared/QtPlatformServices.h"

#include "shared/AppTitle.h"
#include "shared/OffTheTaskBar.h"
#include "shared/OwnSize.h"
#include "shared/PlatformIsWayland.h"
#include "shared/SaveDialog.h"
#include "shared/WindowPlacement.h"

#include <QApplication>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDesktopServices>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QMessageBox>
#include <QScreen>
#include <QUrl>

namespace {
// Owned by the main window, so the window manager keeps it above the window and gives it no
// task-bar entry of its own (OffTheTaskBar for those that list it anyway), yet centred on the
// screen rather than on the window. The box settles its size while it is being shown, so it centres
// itself again whenever that changes; a box that has been moved is not centred over its owner by
// Qt.
class ScreenCentredBox : public QMessageBox {
  public:
    ScreenCentredBox(Icon icon, const QString& caption, const QString& text,
                     StandardButtons buttons, QWidget* owner)
        : QMessageBox(icon, caption, text, buttons, owner) {
        OwnSize::Keep(this);
        OffTheTaskBar::Keep(this);
    }

  protected:
    void showEvent(QShowEvent* event) override {
        QMessageBox::showEvent(event);
        CentreOnScreen();
    }
    void resizeEvent(QResizeEvent* event) override {
        QMessageBox::resizeEvent(event);
        CentreOnScreen();
    }

  private:
    void CentreOnScreen() {
        // Under Wayland the compositor alone places windows, and a move would only resize the
        // box back while the compositor holds it maximised.
        if (PlatformIsWayland())
            return;
        const QScreen* screen = parentWidget() ? parentWidget()->screen() : this->screen();
        const QRect available = screen->availableGeometry();
        // move() places the frame, so the frame is what is centred.
        move(CentreOver(available, frameGeometry().size(), available));
    }
};

// One OK button that Enter and Esc both close.
void ShowMessage(QWidget* owner, QMessageBox::Icon icon, const QString& caption,
                 const QString& text) {
    ScreenCentredBox box(icon, caption, text, QMessageBox::Ok, owner);
    box.setDefaultButton(QMessageBox::Ok);
    box.setEscapeButton(QMessageBox::Ok);
    box.exec();
}
} // namespace

void QtPlatformServices::MessageBeep() {
    QApplication::beep();
}

void QtPlatformServices::ShowWarning(QWidget* owner, const QString& text) {
    ShowMessage(owner, QMessageBox::Warning, QStringLiteral("Warning"), text);
}

void QtPlatformServices::ShowErrorBox(QWidget* owner, const QString& text) {
    ShowMessage(owner, QMessageBox::Critical, AppTitle(), text);
}

bool QtPlatformServices::ExecuteSaveDialog(QWidget* owner, SaveDialog& dialog) {
    // QFileDialog leaves the process's current directory alone, so "def_res.txt" and the
    // settings file keep resolving where the program was started.
    QFileDialog fileDialog(owner, dialog.Title);
    OffTheTaskBar::Keep(&fileDialog);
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

// The file managers of the common desktops (Nautilus, Dolphin, Nemo, Thunar, Caja, PCManFM)
// answer org.freedesktop.FileManager1, which opens the folder with the file selected.
// Without one, or without a session bus, the folder opens the way any folder does.
void QtPlatformServices::ShowInFolder(const QString& path) {
    if (path.isEmpty())
        return;
    const QFileInfo file(path);
    const QUrl folder = QUrl::fromLocalFile(file.absolutePath());
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected()) {
        QDesktopServices::openUrl(folder);
        return;
    }
    QDBusMessage showItems = QDBusMessage::createMethodCall(
        QStringLiteral("org.freedesktop.FileManager1"),
        QStringLiteral("/org/freedesktop/FileManager1"),
        QStringLiteral("org.freedesktop.FileManager1"), QStringLiteral("ShowItems"));
    showItems << QStringList{QUrl::fromLocalFile(file.absoluteFilePath()).toString()} << QString();
    // Asked without waiting, so a file manager that takes its time to start never holds up
    // the window.
    constexpr int TimeoutMilliseconds = 10000;
    auto* answer = new QDBusPendingCallWatcher(bus.asyncCall(showItems, TimeoutMilliseconds), qApp);
    QObject::connect(answer, &QDBusPendingCallWatcher::finished, qApp,
                     [folder](QDBusPendingCallWatcher* call) {
                         if (call->isError())
                             QDesktopServices::openUrl(folder);
                         call->deleteLater();
                     });
}
