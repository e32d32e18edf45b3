#include "viewer/SearchSlices.h"

#include <QElapsedTimer>

SearchSlices::SearchSlices(ResultLines& lines, QObject* parent) : QObject(parent), search_(lines) {
    timer_.setInterval(0);
    connect(&timer_, &QTimer::timeout, this, &SearchSlices::Slice);
}

void SearchSlices::Start(const QString& text, int64_t line, LineSearch::Direction direction) {
    search_.Start(text, line, direction);
    timer_.start();
}

void SearchSlices::Stop() {
    timer_.stop();
    search_.Stop();
}

void SearchSlices::Slice() {
    QElapsedTimer clock;
    clock.start();
    // A search that has caught up with the count gives the count this turn of the events.
    while (search_.Step(StepBytes) && !search_.Waiting() && clock.elapsed() < SliceMilliseconds) {
    }
    if (search_.Now() == LineSearch::State::Running) {
        emit Progress(search_.Done());
        return;
    }
    timer_.stop();
    emit Ended(search_.Now(), search_.Found());
}
