#include "viewer/TimeSlices.h"

#include <QElapsedTimer>
#include <utility>

TimeSlices::TimeSlices(Budget budget, Step step, QObject* parent)
    : QObject(parent), budget_(budget), step_(std::move(step)) {
    timer_.setInterval(0);
    connect(&timer_, &QTimer::timeout, this, &TimeSlices::Slice);
}

void TimeSlices::Slice() {
    QElapsedTimer clock;
    clock.start();
    while (step_(budget_.stepBytes) && clock.elapsed() < budget_.milliseconds) {
    }
    emit Sliced();
}
