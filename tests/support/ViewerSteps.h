#pragma once

#include "app/TForm1.h"
#include "viewer/ResultView.h"
#include "viewer/ResultViewer.h"
#include "viewer/WatchedLines.h"

#include <QApplication>
#include <QClipboard>
#include <QKeySequence>
#include <QLabel>
#include <QTest>
#include <QToolButton>
#include <QWheelEvent>
#include <string>

// What a user does with the result viewer, and reads in it, in the words of the window.

// The window with `path` chosen as the result file, and the viewer ToolButton2 opens for it.
inline ResultViewer* OpenViewer(TForm1& form, const QString& path) {
    form.State.ResultFileName = path;
    form.ToolButton2->click();
    return form.Viewer;
}

// The same with a viewer that cuts the file up by `sizes`, made before ToolButton2, which then
// opens that one.
inline ResultViewer* OpenViewer(TForm1& form, PlatformServices& services, const QString& path,
                                const WatchedLines::Sizes& sizes) {
    if (!form.Viewer)
        form.Viewer = new ResultViewer(services, form.State.Language, &form, sizes);
    return OpenViewer(form, path);
}

// The viewer in front and active, so its keys reach it.
inline bool Activate(ResultViewer* viewer) {
    viewer->activateWindow();
    return QTest::qWaitForWindowActive(viewer);
}

inline void WaitForCount(ResultView* view) {
    QTRY_VERIFY_WITH_TIMEOUT(view->Lines().Counted(), 20000);
}

inline QString Clipboard() {
    return QGuiApplication::clipboard()->text();
}

// The text of one of the viewer's labels: "LineCountLabel", "FindFeedback", ...
inline QString Label(const ResultViewer* viewer, const char* name) {
    return viewer->findChild<QLabel*>(name)->text();
}

// "Down", "Shift+PgDn", "Ctrl+End", "Click:3" (row 3 on screen), "Shift+Click:5", "Wheel:-2",
// in `view`, or any key in the widget given.
inline void Do(QWidget* widget, const QString& step) {
    auto* view = qobject_cast<ResultView*>(widget);
    const bool shift = step.startsWith("Shift+");
    const QString action = shift ? step.mid(6) : step;
    const Qt::KeyboardModifiers modifiers = shift ? Qt::ShiftModifier : Qt::NoModifier;
    if (view && action.startsWith("Click:")) {
        const int lineHeight = view->fontMetrics().lineSpacing();
        const int row = action.mid(6).toInt();
        QTest::mouseClick(view->viewport(), Qt::LeftButton, modifiers,
                          QPoint(60, row * lineHeight + lineHeight / 2));
    } else if (view && action.startsWith("Wheel:")) {
        QWheelEvent wheel(QPointF(60, 10), view->viewport()->mapToGlobal(QPointF(60, 10)), QPoint(),
                          QPoint(0, 120 * action.mid(6).toInt()), Qt::NoButton, modifiers,
                          Qt::NoScrollPhase, false);
        QApplication::sendEvent(view->viewport(), &wheel);
    } else {
        const QKeySequence key(step);
        QVERIFY2(!key.isEmpty(), qPrintable(step));
        QTest::keySequence(widget, key);
    }
}

// "line 1" to "line <count>", each followed by `end`.
inline std::string ShortLines(int count, const char* end) {
    std::string bytes;
    for (int line = 1; line <= count; ++line)
        bytes += "line " + std::to_string(line) + end;
    return bytes;
}
