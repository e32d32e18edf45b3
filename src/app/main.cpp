/*
 * Starts the program: sets how file signals are handled, builds the Qt application with its name
 * and window icon, then shows the main form over the platform services and runs the event loop.
 */
#include "app/TForm1.h"
#include "shared/AppTitle.h"
#include "shared/FileSignals.h"
#include "shared/Icons.h"
#include "shared/PlatformChoice.h"
#include "shared/QtPlatformServices.h"

#include <QApplication>

int main(int argc, char* argv[]) {
    KeepFileSignalsAsErrors();
    const PlatformChoice platform;
    QApplication app(argc, argv);
    platform.Forget();
    QApplication::setApplicationName(AppTitle());
    QApplication::setWindowIcon(LoadIcon("tarvelix", QSize(32, 32)));
    QtPlatformServices services;
    TForm1 form(services);
    form.show();
    return QApplication::exec();
}
