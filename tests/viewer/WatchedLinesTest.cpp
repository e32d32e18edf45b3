// The lines of a file as the viewer keeps them, without a window: the count and the search
// run in slices between the events, a look at the file that sees it change, a line gone to
// once it is counted, and the place a view keeps while a run writes the file. The file is cut
// up finely (SmallSizes), so 100 KB crosses marks, steps and slices as gigabytes do.

#include "viewer/WatchedLines.h"
#include "support/NumberedLines.h"
#include "support/SmallSizes.h"
#include "support/TempDir.h"
#include "viewer/TimeSlices.h"

#include <QFile>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>
#include <algorithm>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

constexpr int Lines = 6000; // 17 bytes each, about 100 KB

QString Name(const fs::path& path) {
    return QFile::decodeName(QByteArray::fromStdString(path.string()));
}

QString Numbered(int line) {
    return QString::fromStdString(NumberedLine(line));
}

void Append(const fs::path& path, const std::string& bytes) {
    WriteWholeFile(path, ReadWholeFile(path) + bytes);
}

// What the lines said, in order, besides the count going on: "started over", "found 5999",
// "found 5999, wrapped", "not found", "file changed", "reached 10", "past the end".
class Heard : public QObject {
  public:
    explicit Heard(WatchedLines& lines) {
        connect(&lines, &WatchedLines::StartedOver, this, [this] { said << "started over"; });
        connect(&lines, &WatchedLines::FindEnded, this,
                [this](LineSearch::State state, const LineSearch::Match& match) {
                    if (state == LineSearch::State::Found)
                        said << QStringLiteral("found %1").arg(match.line) +
                                    (match.wrapped ? ", wrapped" : "");
                    else
                        said << (state == LineSearch::State::NotFound ? "not found"
                                                                      : "file changed");
                });
        connect(&lines, &WatchedLines::GoToReached, this,
                [this](int64_t line) { said << QStringLiteral("reached %1").arg(line); });
        connect(&lines, &WatchedLines::GoToPastTheEnd, this, [this] { said << "past the end"; });
    }
    QStringList said;
};

QString Answer(WatchedLines::GoTo answer) {
    switch (answer) {
    case WatchedLines::GoTo::Reached:
        return "reached";
    case WatchedLines::GoTo::WhenCounted:
        return "when counted";
    case WatchedLines::GoTo::PastTheEnd:
        return "past the end";
    }
    return {};
}

} // namespace

class WatchedLinesTest : public QObject {
    Q_OBJECT

    std::optional<TempDir> dir_;
    std::optional<WatchedLines> lines_;
    fs::path file_;

    // Opens `bytes`; only the first step is counted yet.
    void Open(const std::string& bytes) {
        WriteWholeFile(file_, bytes);
        lines_->Open(Name(file_));
    }
    void WaitForCount() { QTRY_VERIFY_WITH_TIMEOUT(lines_->Counted(), 20000); }

  private slots:
    void init() {
        dir_.emplace();
        file_ = dir_->Path() / "lines.txt";
        lines_.emplace(SmallSizes);
    }
    void cleanup() {
        lines_.reset();
        dir_.reset();
    }

    // A step at a time, each in a slice of its own: the slice ends when the step says so or
    // its time is up, whichever comes first, and nothing is stepped once it is stopped.
    void aSliceStepsUntilItsTimeIsUpOrTheStepSaysSo_data() {
        QTest::addColumn<int>("milliseconds");
        QTest::addColumn<int>("goesOnFor"); // steps in a row that say it may go on
        QTest::addColumn<QList<int>>("perSlice");
        QTest::newRow("no time: one step to a slice") << 0 << 1000 << QList<int>{1, 1, 1};
        QTest::newRow("time enough: until the step says so") << 60000 << 3 << QList<int>{4, 4, 4};
    }
    void aSliceStepsUntilItsTimeIsUpOrTheStepSaysSo() {
        QFETCH(int, milliseconds);
        QFETCH(int, goesOnFor);
        QFETCH(QList<int>, perSlice);
        int steps = 0;
        QList<size_t> bytes;
        TimeSlices slices({7, milliseconds}, [&](size_t budget) {
            bytes.push_back(budget);
            return ++steps % (goesOnFor + 1) != 0;
        });
        QList<int> stepped;
        int before = 0;
        connect(&slices, &TimeSlices::Sliced, this, [&] {
            stepped.push_back(steps - before);
            before = steps;
            if (stepped.size() == perSlice.size())
                slices.Stop();
        });
        slices.Start();
        QVERIFY(stepped.empty()); // from the next turn of the events
        QTRY_VERIFY(!slices.Running());
        QTest::qWait(50);
        QCOMPARE(stepped, perSlice);
        QCOMPARE(bytes.count(7), bytes.size());
    }

    // The first step at once, the rest in slices with the events between them; every line,
    // at every kind of mark, reads as the file has it.
    void theCountGoesOnBetweenTheEvents() {
        Open(NumberedLines(Lines));
        QVERIFY(!lines_->Counted());
        QVERIFY(lines_->LineCount() > 0 && lines_->LineCount() < Lines);
        QCOMPARE(lines_->ShownLine(0).text, Numbered(0));

        int ticks = 0;
        QTimer other; // another source of events, which must get its turn between the slices
        connect(&other, &QTimer::timeout, this, [&] { ++ticks; });
        other.start(0);
        QList<int> ticksAtCount;
        std::vector<int64_t> counts;
        connect(&*lines_, &WatchedLines::CountChanged, this, [&] {
            ticksAtCount.push_back(ticks);
            counts.push_back(lines_->LineCount());
        });
        WaitForCount();
        QCOMPARE(lines_->LineCount(), Lines);
        QVERIFY(counts.size() > 2);
        QCOMPARE(counts.back(), Lines);
        for (size_t i = 1; i < counts.size(); ++i) {
            QVERIFY(counts[i] > counts[i - 1]);
            QVERIFY(ticksAtCount[i] > ticksAtCount[i - 1]);
        }
        const int64_t mark = SmallSizes.linesPerMark;
        for (const int64_t line :
             {mark - 1, mark, mark + 1, int64_t{Lines / 2}, int64_t{Lines - 1}})
            QCOMPARE(lines_->ShownLine(line).text, Numbered(static_cast<int>(line)));
    }

    // A search started before the count has ended finds what it would find after it.
    void aSearchGoesOnWithTheCount_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("from");
        QTest::addColumn<bool>("up");
        QTest::addColumn<QString>("said");
        QTest::newRow("among the lines counted")
            << Numbered(10).trimmed() << 0 << false << "found 10";
        QTest::newRow("the last line")
            << Numbered(Lines - 1).trimmed() << 0 << false << "found 5999";
        QTest::newRow("up, round the start to the last line")
            << Numbered(Lines - 1).trimmed() << 0 << true << "found 5999, wrapped";
        QTest::newRow("round the end of the count to the first line")
            << Numbered(0).trimmed() << 1 << false << "found 0, wrapped";
        QTest::newRow("nowhere") << "line" << 0 << false << "not found";
    }
    void aSearchGoesOnWithTheCount() {
        QFETCH(QString, text);
        QFETCH(int, from);
        QFETCH(bool, up);
        QFETCH(QString, said);
        Open(NumberedLines(Lines));
        Heard heard(*lines_);
        QSignalSpy progress(&*lines_, &WatchedLines::FindProgress);
        lines_->Find(text, from, up ? LineSearch::Direction::Up : LineSearch::Direction::Down);
        QVERIFY(!lines_->Counted());
        QVERIFY(lines_->Finding());
        QTRY_VERIFY_WITH_TIMEOUT(!lines_->Finding(), 20000);
        QCOMPARE(heard.said, QStringList{said});
        for (const QList<QVariant>& done : progress)
            QVERIFY(done.at(0).toDouble() >= 0 && done.at(0).toDouble() <= 1);
    }

    // A file that changes under a search: grown, the search goes on into the new lines;
    // anything else stops it with words, never with a line of the file as it was.
    void aSearchStopsWhenTheFileChangesUnderIt_data() {
        QTest::addColumn<QString>("change");
        QTest::addColumn<QStringList>("said");
        QTest::newRow("grown") << "grow" << QStringList{"found 6000"};
        QTest::newRow("cut") << "cut" << QStringList{"started over", "file changed"};
        QTest::newRow("replaced") << "replace" << QStringList{"started over", "file changed"};
    }
    void aSearchStopsWhenTheFileChangesUnderIt() {
        QFETCH(QString, change);
        QFETCH(QStringList, said);
        Open(NumberedLines(Lines));
        WaitForCount();
        Heard heard(*lines_);
        lines_->Find(Numbered(Lines).trimmed(), 0, LineSearch::Direction::Down);
        if (change == "grow") {
            Append(file_, NumberedLine(Lines) + "\r\n");
        } else if (change == "cut") {
            fs::resize_file(file_, 1000);
        } else {
            WriteWholeFile(dir_->Path() / "other.txt", NumberedLines(Lines + 1));
            fs::rename(dir_->Path() / "other.txt", file_);
        }
        lines_->Refresh(); // as the next look would
        QTRY_VERIFY_WITH_TIMEOUT(!lines_->Finding(), 20000);
        QCOMPARE(heard.said, said);
    }

    // Every WatchMilliseconds the file is looked at again: a file that grew is counted on, and
    // one written anew is counted from the start.
    void theFileIsWatched() {
        Open(NumberedLines(100));
        WaitForCount();
        Heard heard(*lines_);
        Append(file_, "one more\r\n");
        QTRY_COMPARE(lines_->LineCount(), 101);
        QCOMPARE(heard.said, QStringList());
        WriteWholeFile(file_, "written\r\nanew\r\n");
        QTRY_COMPARE(heard.said, QStringList{"started over"});
        QTRY_COMPARE(lines_->LineCount(), 2);
        QCOMPARE(lines_->ShownLine(1).text, "anew");
    }

    // A read that finds the file other than counted gives nothing, and the file is looked at
    // again at the next turn of the events rather than at the next look.
    void aReadThatFindsTheFileChangedLooksAgainAtOnce_data() {
        QTest::addColumn<QString>("read");
        QTest::newRow("a line shown") << "shown";
        QTest::newRow("where lines lie") << "bytes";
        QTest::newRow("a copy") << "copy";
    }
    void aReadThatFindsTheFileChangedLooksAgainAtOnce() {
        QFETCH(QString, read);
        Open(NumberedLines(100));
        WaitForCount();
        // One line of the same size: line 64, at a mark, no longer starts after a line feed.
        std::string other = NumberedLines(100);
        std::replace(other.begin(), other.end(), '\n', '-');
        WriteWholeFile(file_, other);
        QSignalSpy startedOver(&*lines_, &WatchedLines::StartedOver);
        const int64_t line = SmallSizes.linesPerMark;
        if (read == "shown")
            QCOMPARE(lines_->ShownLine(line).text, QString());
        else if (read == "bytes")
            QVERIFY(!lines_->LinesBytes(line, line + 5));
        else
            QVERIFY(!lines_->CopyUtf8(line, line + 5, 1 << 20));
        QCOMPARE(startedOver.count(), 0);
        QCoreApplication::processEvents();
        QCOMPARE(startedOver.count(), 1);
    }

    // Ctrl+End before the count ends: a view goes down with the count, to the last line
    // counted every time it goes on and to the very last line when it ends, and no further;
    // not on a file counted already, and not once a key has moved the view.
    void aViewFollowsTheCountToItsEnd_data() {
        QTest::addColumn<bool>("counted");   // before the view asks to follow
        QTest::addColumn<bool>("stopped");   // by a key, at once
        QTest::addColumn<bool>("following"); // at every count from then on
        QTest::newRow("while the count goes on") << false << false << true;
        QTest::newRow("stopped by a key") << false << true << false;
        QTest::newRow("counted already") << true << false << false;
    }
    void aViewFollowsTheCountToItsEnd() {
        QFETCH(bool, counted);
        QFETCH(bool, stopped);
        QFETCH(bool, following);
        Open(NumberedLines(Lines));
        if (counted)
            WaitForCount();
        lines_->FollowCount();
        if (stopped)
            lines_->StopFollowing();
        QList<bool> heard;
        connect(&*lines_, &WatchedLines::CountChanged, this, [&] { heard << lines_->Following(); });
        Append(file_, NumberedLine(Lines) + "\r\n"); // so a counted file is counted on too
        lines_->Refresh();
        WaitForCount();
        QCOMPARE(lines_->LineCount(), Lines + 1);
        QVERIFY(!heard.isEmpty());
        QCOMPARE(heard, QList<bool>(heard.size(), following));
        QVERIFY(!lines_->Following());
    }

    // A line asked for: gone to at once once counted, or as soon as the count reaches it;
    // past the end, refused once the file is settled, and not before while a run writes it.
    void aLineIsGoneToOnceItIsCounted_data() {
        QTest::addColumn<bool>("counted"); // before the line is asked for
        QTest::addColumn<bool>("run");     // a run writes one more line meanwhile
        QTest::addColumn<int>("line");     // from 0
        QTest::addColumn<bool>("cancel");
        QTest::addColumn<QString>("answer");
        QTest::addColumn<QStringList>("said"); // at once and once counted
        QTest::newRow("counted") << false << false << 10 << false << "reached"
                                 << QStringList{"reached 10"};
        QTest::newRow("not counted yet") << false << false << Lines - 1 << false << "when counted"
                                         << QStringList{"reached 5999"};
        QTest::newRow("past the end")
            << false << false << Lines << false << "when counted" << QStringList{"past the end"};
        QTest::newRow("past the end of a counted file")
            << true << false << Lines << false << "past the end" << QStringList();
        QTest::newRow("the line a run writes next")
            << true << true << Lines << false << "when counted" << QStringList{"reached 6000"};
        QTest::newRow("past the end of what a run writes")
            << true << true << Lines + 1 << false << "when counted" << QStringList{"past the end"};
        QTest::newRow("cancelled")
            << false << false << Lines - 1 << true << "when counted" << QStringList();
    }
    void aLineIsGoneToOnceItIsCounted() {
        QFETCH(bool, counted);
        QFETCH(bool, run);
        QFETCH(int, line);
        QFETCH(bool, cancel);
        QFETCH(QString, answer);
        QFETCH(QStringList, said);
        Open(NumberedLines(Lines));
        if (counted)
            WaitForCount();
        Heard heard(*lines_);
        if (run)
            lines_->KeepPlace(true);
        QCOMPARE(Answer(lines_->GoToLine(line)), answer);
        if (cancel)
            lines_->CancelGoTo();
        if (run) {
            QTest::qWait(50);
            QCOMPARE(heard.said, QStringList());
            Append(file_, NumberedLine(Lines) + "\r\n");
            lines_->KeepPlace(false);
        }
        WaitForCount();
        QCOMPARE(heard.said, said);
    }

    // A view's place while a run writes the file, and when the run has ended: kept past the
    // lines written so far, and back to line 1 only if the finished file is too short for it,
    // once; a place that another program's change leaves past the end is brought within it.
    void aRunKeepsAViewsPlaceUntilItEnds_data() {
        QTest::addColumn<int>("written"); // the lines of the run's file
        QTest::addColumn<int>("place");   // the view's current line, from 0
        QTest::addColumn<QString>("atTheEnd");
        QTest::newRow("far too short") << 10 << 50 << "from the start";
        QTest::newRow("just too short") << 50 << 50 << "from the start";
        QTest::newRow("just long enough") << 51 << 50 << "within the file";
        QTest::newRow("longer") << 100 << 50 << "within the file";
    }
    void aRunKeepsAViewsPlaceUntilItEnds() {
        QFETCH(int, written);
        QFETCH(int, place);
        QFETCH(QString, atTheEnd);
        const auto placeNow = [this, place] {
            switch (lines_->PlaceOf(place)) {
            case WatchedLines::Place::Kept:
                return QStringLiteral("kept");
            case WatchedLines::Place::WithinTheFile:
                return QStringLiteral("within the file");
            case WatchedLines::Place::FromTheStart:
                return QStringLiteral("from the start");
            }
            return QString();
        };
        Open(NumberedLines(100));
        WaitForCount();
        QStringList heard;
        connect(&*lines_, &WatchedLines::CountChanged, this, [&] { heard << placeNow(); });

        lines_->KeepPlace(true);
        WriteWholeFile(file_, ""); // the run empties the file, then writes its lines
        lines_->Refresh();
        WriteWholeFile(file_, NumberedLines(written));
        lines_->Refresh();
        WaitForCount();
        QVERIFY(!heard.isEmpty());
        QCOMPARE(heard.count("kept"), heard.size());

        heard.clear();
        lines_->KeepPlace(false);
        QCOMPARE(heard, QStringList{atTheEnd});

        // Cut by another program: within the file, never back to the start.
        heard.clear();
        fs::resize_file(file_, NumberedLines(5).size());
        lines_->Refresh();
        WaitForCount();
        QCOMPARE(heard.last(), "within the file");
    }
};

QTEST_GUILESS_MAIN(WatchedLinesTest)
#include "WatchedLinesTest.moc"
