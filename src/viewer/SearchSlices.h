#pragma once

#include "viewer/LineSearch.h"

#include <QObject>
#include <QString>
#include <QTimer>

class ResultLines;

// A search through the lines of a file, run between the window's events in slices of at most
// SliceMilliseconds, as the count of the lines is: the window answers throughout, and the
// search can be stopped at any moment.
class SearchSlices : public QObject {
    Q_OBJECT

  public:
    static constexpr int SliceMilliseconds = 25;
    // Looked through between two looks at the clock.
    static constexpr size_t StepBytes = size_t{4} << 20;

    explicit SearchSlices(ResultLines& lines, QObject* parent = nullptr);

    // Starts looking for `text` after (Down) or before (Up) line `line`, round the file.
    void Start(const QString& text, int64_t line, LineSearch::Direction direction);
    void Stop();
    bool Running() const { return timer_.isActive(); }
    LineSearch::Direction Going() const { return search_.Going(); }

  signals:
    // After each slice while the search goes on: how much of the file it has looked through.
    void Progress(double done);
    // The search has ended by itself: found, not found, or the file changed under it.
    void Ended(LineSearch::State state, const LineSearch::Match& match);

  private:
    void Slice();

    LineSearch search_;
    QTimer timer_;
};
