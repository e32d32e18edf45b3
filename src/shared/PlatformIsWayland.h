#pragma once

#include <QGuiApplication>

// Whether Qt runs on its Wayland platform, where the compositor alone places windows and
// decides their size.
inline bool PlatformIsWayland() {
    return QGuiApplication::platformName().startsWith(QLatin1String("wayland"));
}
