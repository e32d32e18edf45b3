// What a screen reader gets from the result viewer through Qt's accessibility interfaces: the
// window by its title, and the current line as the text at the caret wherever the keys move
// it. Qt sends the events of a move only while a reader listens on the desktop's bus, so
// tests/desktop/accessibility.sh hears those, there.

#include "support/ViewerSteps.h"
#include "support/WindowFixture.h"

#include <QAccessible>
#include <QApplication>
#include <QTest>

namespace {

// The line a reader speaks at a caret: the text of its line.
QString LineAt(QAccessibleTextInterface* text, int caret) {
    int start = 0;
    int end = 0;
    return text->textAtOffset(caret, QAccessible::LineBoundary, &start, &end).remove(u'\n');
}

} // namespace

class ViewerAccessibilityTest : public QObject {
    Q_OBJECT

  private slots:
    void theViewerIsAWindowNamedByItsTitle() {
        WindowFixture window;
        TForm1& form = window.Open();
        WriteWholeFile(window.folder.Path() / "lines.txt", ShortLines(3, "\r\n"));
        ResultViewer* viewer = OpenViewer(form, window.folder.FilePath("lines.txt"));
        QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(viewer);
        QCOMPARE(accessible->role(), QAccessible::Window);
        QCOMPARE(accessible->text(QAccessible::Name), "lines.txt - Tarvelix");
    }

    // Each way of moving the current line: the caret moves to it, so a reader finds that line
    // there; Shift keys select the lines as text, and a plain key after them drops it.
    void everyMovePutsTheCaretOnTheCurrentLine_data() {
        QTest::addColumn<QString>("before");   // keys first
        QTest::addColumn<QString>("move");     // a key, "goto:<line>" or "find:<text>"
        QTest::addColumn<int>("line");         // the current line then, from 1
        QTest::addColumn<QString>("selected"); // the selection's text
        QTest::newRow("Down") << ""
                              << "Down" << 2 << "";
        QTest::newRow("Down again") << "Down"
                                    << "Down" << 3 << "";
        QTest::newRow("Shift+Down") << "Down Down"
                                    << "Shift+Down" << 4 << "line 3\nline 4";
        QTest::newRow("Shift+Down again") << "Down Down Shift+Down"
                                          << "Shift+Down" << 5 << "line 3\nline 4\nline 5";
        QTest::newRow("Up drops the selection") << "Down Down Shift+Down Shift+Down"
                                                << "Up" << 4 << "";
        QTest::newRow("Ctrl+End") << ""
                                  << "Ctrl+End" << 5000 << "";
        QTest::newRow("Ctrl+Home") << "Ctrl+End"
                                   << "Ctrl+Home" << 1 << "";
        QTest::newRow("Ctrl+G") << ""
                                << "goto:2500" << 2500 << "";
        QTest::newRow("Ctrl+F") << ""
                                << "find:line 4321" << 4321 << "";
    }
    void everyMovePutsTheCaretOnTheCurrentLine() {
        QFETCH(QString, before);
        QFETCH(QString, move);
        QFETCH(int, line);
        QFETCH(QString, selected);
        WindowFixture window;
        TForm1& form = window.Open();
        WriteWholeFile(window.folder.Path() / "lines.txt", ShortLines(5000, "\r\n"));
        ResultViewer* viewer = OpenViewer(form, window.folder.FilePath("lines.txt"));
        ResultView* view = viewer->View();
        WaitForCount(view);
        QVERIFY(Activate(viewer));
        QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(view);
        QCOMPARE(accessible->role(), QAccessible::EditableText);
        QVERIFY(accessible->state().readOnly);
        QCOMPARE(accessible->text(QAccessible::Name), "lines.txt");
        QAccessibleTextInterface* text = accessible->textInterface();
        QVERIFY(text);
        QCOMPARE(LineAt(text, text->cursorPosition()), "line 1");
        for (const QString& key : before.split(' ', Qt::SkipEmptyParts))
            Do(view, key);

        const int caret = text->cursorPosition();
        if (move.startsWith("goto:") || move.startsWith("find:")) {
            const bool find = move.startsWith("find:");
            Do(view, find ? "Ctrl+F" : "Ctrl+G");
            QTest::keyClicks(QApplication::focusWidget(), move.mid(5));
            Do(QApplication::focusWidget(), "Return");
            QTRY_VERIFY(!view->Lines().Finding());
        } else {
            Do(view, move);
        }
        QCOMPARE(view->CurrentLine() + 1, line);
        // A reader takes a caret that stays put as no move.
        QVERIFY(text->cursorPosition() != caret);
        QCOMPARE(LineAt(text, text->cursorPosition()), QStringLiteral("line %1").arg(line));
        QCOMPARE(text->selectionCount(), selected.isEmpty() ? 0 : 1);
        if (!selected.isEmpty()) {
            int start = 0;
            int end = 0;
            text->selection(0, &start, &end);
            QCOMPARE(text->text(start, end), selected);
        }
    }

    // A reader's own commands move the current line as the keys do.
    void aReaderCanMoveTheCaretAndSelect() {
        WindowFixture window;
        TForm1& form = window.Open();
        WriteWholeFile(window.folder.Path() / "lines.txt", ShortLines(100, "\n"));
        ResultViewer* viewer = OpenViewer(form, window.folder.FilePath("lines.txt"));
        WaitForCount(viewer->View());
        QAccessibleTextInterface* text =
            QAccessible::queryAccessibleInterface(viewer->View())->textInterface();
        const QString all = text->text(0, text->characterCount());
        QVERIFY(all.startsWith("line 1\nline 2\n"));
        QVERIFY(!all.contains("line 100")); // the lines around the current one, not the file
        text->setCursorPosition(static_cast<int>(all.indexOf("line 7")) + 2);
        QCOMPARE(viewer->View()->CurrentLine(), 6);
        text->setSelection(0, static_cast<int>(all.indexOf("line 3")),
                           static_cast<int>(all.indexOf("line 5")));
        QCOMPARE(viewer->View()->SelectionFirst(), 2);
        QCOMPARE(viewer->View()->SelectionLast(), 4);
    }
};

QTEST_MAIN(ViewerAccessibilityTest)
#include "ViewerAccessibilityTest.moc"
