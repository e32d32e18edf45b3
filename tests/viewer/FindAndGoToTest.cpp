// Finding a text and going to a line in the result viewer, as a user does it: Ctrl+F with
// Enter, F3 and their Shift keys, Ctrl+G with a number, Escape; what becomes the current line
// and what the bars say, for any text typed or pasted in.

#include "shared/Windows1251.h"
#include "support/NumberedLines.h"
#include "support/SmallSizes.h"
#include "support/ViewerSteps.h"
#include "support/WindowFixture.h"

#include <QAccessible>
#include <QApplication>
#include <QClipboard>
#include <QImage>
#include <QInputMethodEvent>
#include <QLineEdit>
#include <QTest>
#include <QTextLayout>
#include <cmath>
#include <optional>

namespace {

// The current line (from 1), alone selected, as near the middle of the view as the file's
// ends let it be.
void VerifyCentred(ResultView* view, int current) {
    QCOMPARE(view->CurrentLine() + 1, current);
    QCOMPARE(view->SelectionFirst(), view->SelectionLast());
    const int64_t rows = view->viewport()->height() / view->fontMetrics().lineSpacing();
    const int64_t maxTop = std::max<int64_t>(view->LineCount() - rows, 0);
    QCOMPARE(view->TopLine(), std::clamp<int64_t>(current - 1 - rows / 2, 0, maxTop));
}

// Types `text` into a field: Latin letters key by key, others as an input method commits
// them; "paste:<text>" puts it on the clipboard and pastes it.
void Enter(QLineEdit* field, const QString& text) {
    if (text.startsWith("paste:")) {
        QGuiApplication::clipboard()->setText(text.mid(6));
        QTest::keySequence(field, QKeySequence::Paste);
    } else if (QString::fromLatin1(text.toLatin1()) == text) {
        QTest::keyClicks(field, text);
    } else {
        QInputMethodEvent typed;
        typed.setCommitString(text);
        QApplication::sendEvent(field, &typed);
    }
}

// The list of a "6 из 40" run over all its numbers, as its header's second line holds it.
QString FortyNumbers() {
    QString list = "Введены цифры: ";
    for (int number = 1; number <= 40; ++number)
        list += QString::number(number) + u' ';
    return list;
}

// Where each character of a row starts when the text is laid out by the font's own advances,
// as QTextLayout lays out a line of text anywhere in Qt: `painted` the row as the view shows
// it, tabs as spaces.
class Advances {
  public:
    Advances(const QString& painted, const QFont& font, const QPaintDevice* device)
        : layout_(painted, font, device) {
        layout_.beginLayout();
        layout_.createLine();
        layout_.endLayout();
    }
    qreal X(int column) const { return layout_.lineAt(0).cursorToX(column); }

  private:
    QTextLayout layout_;
};

} // namespace

class FindAndGoToTest : public QObject {
    Q_OBJECT

    std::optional<WindowFixture> window_;
    ResultViewer* viewer_ = nullptr;
    ResultView* view_ = nullptr;

    // A viewer on `bytes`, small enough that 100 lines do not fit, and active; the count may
    // still go on. Its marks, steps and slices are small, so a file of 100 KB is large to it.
    void OpenOn(const std::string& bytes) {
        window_.emplace(); // the last one gone first: one entered folder at a time
        TForm1& form = window_->Open();
        WriteWholeFile(window_->folder.Path() / "lines.txt", bytes);
        viewer_ =
            OpenViewer(form, window_->services, window_->folder.FilePath("lines.txt"), SmallSizes);
        view_ = viewer_->View();
        viewer_->resize(400, 300);
        QVERIFY(Activate(viewer_));
    }
    // Then a file of 6,000 lines in the same viewer, active already, so that its keys work
    // before the count of the lines has ended.
    void OpenLarge() {
        OpenOn(ShortLines(3, "\r\n"));
        WriteWholeFile(window_->folder.Path() / "large.txt", NumberedLines(6000));
        OpenViewer(*window_->form, window_->folder.FilePath("large.txt"));
        QVERIFY(!viewer_->Lines().Counted());
    }
    QLineEdit* Field(const char* name) const { return viewer_->findChild<QLineEdit*>(name); }
    QWidget* Bar(const char* name) const { return viewer_->findChild<QWidget*>(name); }

  private slots:
    void cleanup() { window_.reset(); }

    // Where a text is found from where, and what the bar says; anything typed or pasted in
    // finds a line that holds it or says that nothing does.
    void findsTheNextMatchRoundTheFile_data() {
        QTest::addColumn<QString>("before"); // keys in the lines first
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("keys"); // in the find field
        QTest::addColumn<int>("current");  // from 1
        QTest::addColumn<QString>("said");
        QTest::newRow("Enter: the next line that holds it") << ""
                                                            << "line 5"
                                                            << "Return" << 5 << "";
        QTest::newRow("F3: the one after") << ""
                                           << "line 5"
                                           << "Return F3" << 50 << "";
        QTest::newRow("Shift+F3: back") << ""
                                        << "line 5"
                                        << "Return F3 F3 Shift+F3" << 50 << "";
        QTest::newRow("Shift+Enter: the one before") << "Ctrl+End"
                                                     << "line 5"
                                                     << "Shift+Return" << 59 << "";
        QTest::newRow("round the end") << "Ctrl+End"
                                       << "line 1"
                                       << "Return" << 1 << "Поиск продолжен с начала";
        QTest::newRow("round the start") << ""
                                         << "line 10"
                                         << "Shift+Return" << 100 << "Поиск продолжен с конца";
        QTest::newRow("round to the line itself")
            << "Down"
            << "line 2"
            << "Return F3 F3 F3 F3 F3 F3 F3 F3 F3 F3" << 2 << "Поиск продолжен с начала";
        QTest::newRow("Cyrillic in another case") << ""
                                                  << "ЁЛКА НА"
                                                  << "Return" << 101 << "";
        QTest::newRow("nowhere") << "Down"
                                 << "строка"
                                 << "Return" << 2 << "Не найдено";
        QTest::newRow("nothing typed") << "Down"
                                       << ""
                                       << "Return" << 2 << "";
        QTest::newRow("10,000 characters")
            << ""
            << "paste:" + QString("line 5 ").repeated(1429) << "Return" << 1 << "Не найдено";
        QTest::newRow("a character Windows-1251 lacks") << ""
                                                        << "line 5 \u65E5"
                                                        << "Return" << 1 << "Не найдено";
        QTest::newRow("a line end pasted in") << ""
                                              << "paste:line 5\nline 6"
                                              << "Return" << 1 << "Не найдено";
    }
    void findsTheNextMatchRoundTheFile() {
        QFETCH(QString, before);
        QFETCH(QString, text);
        QFETCH(QString, keys);
        QFETCH(int, current);
        QFETCH(QString, said);
        OpenOn(ShortLines(100, "\r\n") + ToWindows1251("Ёлка на опушке\r\n").toStdString());
        WaitForCount(view_);
        for (const QString& key : before.split(' ', Qt::SkipEmptyParts))
            Do(view_, key);
        Do(view_, "Ctrl+F");
        QLineEdit* field = Field("FindField");
        QVERIFY(Bar("FindBar")->isVisible());
        QCOMPARE(QApplication::focusWidget(), field);
        Enter(field, text);
        for (const QString& key : keys.split(' ', Qt::SkipEmptyParts)) {
            Do(field, key);
            QTRY_VERIFY(!viewer_->Lines().Finding());
        }
        VerifyCentred(view_, current);
        QCOMPARE(Label(viewer_, "FindFeedback"), said);
        // Escape closes the bar alone, and the keys go to the lines again.
        Do(field, "Escape");
        QVERIFY(viewer_->isVisible());
        QVERIFY(!Bar("FindBar")->isVisible());
        QCOMPARE(QApplication::focusWidget(), view_);
    }

    // A match's mark, a screen reader's box around each character and the character it finds
    // at a point all lie where the text is painted: at the font's own advances, which are
    // seldom whole pixels, whatever the column, the font (a proportional one set as the fixed
    // font too) and the scale (CTest runs this at 1.5 and 2 as well).
    void aMatchIsMarkedWhereItsTextIsPainted_data() {
        QTest::addColumn<QString>("family");  // the view's font; empty for the system's fixed one
        QTest::addColumn<QString>("line");    // the line that holds the match
        QTest::addColumn<QString>("text");    // found
        QTest::addColumn<QString>("painted"); // the line as it shows
        const QString forty = FortyNumbers();
        QTest::newRow("the last numbers of a long line")
            << "" << forty << "35 36 37 38 39 40" << forty;
        QTest::newRow("near its start") << "" << forty << "цифры: 1 2" << forty;
        QTest::newRow("a proportional font")
            << "DejaVu Sans" << forty << "35 36 37 38 39 40" << forty;
        QTest::newRow("after tabs") << ""
                                    << "a\tцифры:\t35 36 37 38 39 40 "
                                    << "35 36 37 38 39 40"
                                    << "a       цифры:  35 36 37 38 39 40 ";
    }
    void aMatchIsMarkedWhereItsTextIsPainted() {
        QFETCH(QString, family);
        QFETCH(QString, line);
        QFETCH(QString, text);
        QFETCH(QString, painted);
        OpenOn(ToWindows1251("Тип игры - 6 из 40\r\n" + line + "\r\n").toStdString());
        viewer_->resize(1400, 300); // the whole line on screen, at a scale of 2 as well
        if (!family.isEmpty())
            view_->setFont(QFont(family, 9));
        WaitForCount(view_);
        Do(view_, "Ctrl+F");
        Enter(Field("FindField"), text);
        Do(Field("FindField"), "Return");
        QTRY_VERIFY(!viewer_->Lines().Finding());
        QCOMPARE(view_->CurrentLine(), 1);
        QCOMPARE(view_->ShownLines().at(1), painted);

        QWidget* viewport = view_->viewport();
        QAccessibleTextInterface* reader =
            QAccessible::queryAccessibleInterface(view_)->textInterface();
        const int start = static_cast<int>(reader->text(0, reader->characterCount()).indexOf(line));
        QVERIFY(start >= 0);
        const auto box = [&](int column) {
            const QRect global = reader->characterRect(start + column);
            return QRect(viewport->mapFromGlobal(global.topLeft()), global.size());
        };
        // Column 0 lies just right of the line numbers; the rest lie from there on.
        const Advances advances(painted, view_->font(), viewport);
        const qreal left = box(0).left();
        // Where a character of the line starts in the row: a tab runs to the next stop of 8.
        const auto paintedColumn = [&](int column) {
            int at = 0;
            for (int i = 0; i < column; ++i)
                at = line[i] == u'\t' ? (at / 8 + 1) * 8 : at + 1;
            return at;
        };
        for (const int column : {1, 9, 20, static_cast<int>(line.size()) - 1}) {
            const qreal from = left + advances.X(paintedColumn(column));
            const qreal to = left + advances.X(paintedColumn(column + 1));
            const QRect at = box(column);
            QVERIFY2(std::abs(at.left() - from) <= 1 && std::abs(at.right() + 1 - to) <= 1,
                     qPrintable(QStringLiteral("column %1: %2 to %3, painted at %4 to %5")
                                    .arg(column)
                                    .arg(at.left())
                                    .arg(at.right() + 1)
                                    .arg(from)
                                    .arg(to)));
            const QPoint middle(static_cast<int>((from + to) / 2), at.center().y());
            QCOMPARE(reader->offsetAtPoint(viewport->mapToGlobal(middle)), start + column);
        }

        // The mark, along the top of its row, where no character reaches: one colour from
        // the first matched character's left to the last one's right, and another outside.
        const QImage image = viewport->grab().toImage();
        const qreal scale = image.devicePixelRatio();
        const int matched = static_cast<int>(painted.indexOf(text, 0, Qt::CaseInsensitive));
        const qreal markFrom = (left + advances.X(matched)) * scale;
        const qreal markTo = (left + advances.X(matched + static_cast<int>(text.size()))) * scale;
        const int y = static_cast<int>(view_->fontMetrics().lineSpacing() * scale) + 1;
        const QRgb mark = image.pixel(static_cast<int>((markFrom + markTo) / 2), y);
        const auto marked = [&](qreal x) { return image.pixel(static_cast<int>(x), y) == mark; };
        for (qreal x = std::ceil(markFrom + 1); x < markTo - 1; ++x)
            QVERIFY2(marked(x), qPrintable(QStringLiteral("not marked at %1 of %2 to %3")
                                               .arg(x)
                                               .arg(markFrom)
                                               .arg(markTo)));
        QVERIFY(!marked(markFrom - 2));
        QVERIFY(!marked(markTo + 1));
    }

    // A search that goes on stops when the text changes, on Escape and when the viewer
    // closes; no answer comes after that, and no line moves.
    void aSearchStopsWhenTold_data() {
        QTest::addColumn<QString>("how");
        QTest::newRow("another text") << "type";
        QTest::newRow("Escape") << "escape";
        QTest::newRow("closing the viewer") << "close";
    }
    void aSearchStopsWhenTold() {
        QFETCH(QString, how);
        OpenLarge();
        Do(view_, "Ctrl+F");
        QLineEdit* field = Field("FindField");
        QTest::keyClicks(field, "nowhere");
        Do(field, "Return");
        QVERIFY(viewer_->Lines().Finding());
        if (how == "type")
            QTest::keyClicks(field, "!");
        else if (how == "escape")
            Do(field, "Escape");
        else
            viewer_->close();
        QVERIFY(!viewer_->Lines().Finding());
        QTest::qWait(100);
        QCOMPARE(Label(viewer_, "FindFeedback"), QString());
        QCOMPARE(view_->CurrentLine(), 0);
    }

    // What Ctrl+G does with what is typed: a line of the file becomes the current one, in the
    // middle of the view, and the bar closes; anything else is refused in words, and the
    // current line stays.
    void goesToALine_data() {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<bool>("reached"); // centred, the bar closed, the focus in the lines
        QTest::addColumn<int>("current");  // from 1
        QTest::addColumn<QString>("said");
        QTest::newRow("the first") << "1" << true << 1 << "";
        QTest::newRow("the last") << "101" << true << 101 << "";
        QTest::newRow("in the middle") << "50" << true << 50 << "";
        QTest::newRow("in groups, as the status line shows it") << " 5 0 " << true << 50 << "";
        QTest::newRow("past the end") << "102" << false << 7 << "Нет такой строки: последняя — 101";
        QTest::newRow("far past the end")
            << "99999999999999999999999" << false << 7 << "Нет такой строки: последняя — 101";
        QTest::newRow("0") << "0" << false << 7 << "Строки считаются с 1";
        QTest::newRow("nothing") << "" << false << 7 << "Номер строки пишется цифрами";
        QTest::newRow("a word") << "пятьдесят" << false << 7 << "Номер строки пишется цифрами";
        QTest::newRow("negative") << "-5" << false << 7 << "Номер строки пишется цифрами";
        QTest::newRow("not whole") << "5.5" << false << 7 << "Номер строки пишется цифрами";
        QTest::newRow("a line end pasted in") << "paste:5\n6" << true << 56 << "";
    }
    void goesToALine() {
        QFETCH(QString, typed);
        QFETCH(bool, reached);
        QFETCH(int, current);
        QFETCH(QString, said);
        OpenOn(ShortLines(101, "\r\n"));
        WaitForCount(view_);
        for (int i = 0; i < 6; ++i)
            Do(view_, "Down");
        Do(view_, "Ctrl+G");
        QCOMPARE(Label(viewer_, "GoToRange"), "Перейти к строке (1–101):");
        QLineEdit* field = Field("GoToField");
        QCOMPARE(QApplication::focusWidget(), field);
        Enter(field, typed);
        Do(field, "Return");
        QCOMPARE(view_->CurrentLine() + 1, current);
        if (reached)
            VerifyCentred(view_, current);
        QCOMPARE(Label(viewer_, "GoToFeedback"), said);
        QCOMPARE(Bar("GoToLineBar")->isVisible(), !reached);
        QCOMPARE(QApplication::focusWidget(), reached ? static_cast<QWidget*>(view_) : field);
    }

    // While the file is counted: a line not counted yet is gone to once it is, and a line
    // past the end is refused once the count has ended.
    void goesToALineOnceItIsCounted_data() {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<int>("current"); // from 1
        QTest::addColumn<QString>("waiting");
        QTest::addColumn<QString>("said");
        QTest::newRow("counted by then") << "20" << 20 << ""
                                         << "";
        QTest::newRow("the last line")
            << "6000" << 6000
            << "Строка 6\u00A0000 ещё не подсчитана: переход, как только дойдёт счёт"
            << "";
        QTest::newRow("past the end")
            << "6001" << 1 << "Строка 6\u00A0001 ещё не подсчитана: переход, как только дойдёт счёт"
            << "Нет такой строки: последняя — 6\u00A0000";
    }
    void goesToALineOnceItIsCounted() {
        QFETCH(QString, typed);
        QFETCH(int, current);
        QFETCH(QString, waiting);
        QFETCH(QString, said);
        OpenLarge();
        Do(view_, "Ctrl+G");
        QVERIFY(Label(viewer_, "GoToRange").endsWith(u'…' + QStringLiteral("):")));
        QLineEdit* field = Field("GoToField");
        QTest::keyClicks(field, typed);
        Do(field, "Return");
        QCOMPARE(Label(viewer_, "GoToFeedback"), waiting);
        WaitForCount(view_);
        QTRY_COMPARE(Label(viewer_, "GoToFeedback"), said);
        QCOMPARE(Label(viewer_, "GoToRange"), "Перейти к строке (1–6\u00A0000):");
        VerifyCentred(view_, current);
        QCOMPARE(view_->ShownLines().at(current - 1 - view_->TopLine()),
                 QString::fromStdString(NumberedLine(current - 1)));
    }
};

QTEST_MAIN(FindAndGoToTest)
#include "FindAndGoToTest.moc"
