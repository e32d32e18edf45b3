/*
 * Sets QT_QPA_PLATFORM to "xcb;wayland", where Qt tries each platform in order, and remembers
 * whether it made that setting.
 */
#include "shared/PlatformChoice.h"

#include <QByteArray>
#include <QtGlobal>

namespace {
constexpr const char* PlatformVariable = "QT_QPA_PLATFORM";
} // namespace

PlatformChoice::PlatformChoice() {
    // A set but empty variable still counts as the user's choice, and Forget then leaves it in
    // place.
    const bool chosen = qEnvironmentVariableIsSet(PlatformVariable);
    const bool x11 = !qEnvironmentVariableIsEmpty("DISPLAY");
    const bool wayland =
        !qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY") || qgetenv("XDG_SESSION_TYPE") == "wayland";
    if (!chosen && x11 && wayland)
        made_ = qputenv(PlatformVariable, "xcb;wayland");
}

void PlatformChoice::Forget() const {
    if (made_)
        qunsetenv(PlatformVariable);
}
