#pragma once

#include <QObject>
#include <QTimer>
#include <cstddef>
#include <functional>

// Work through a whole file between the event loop's events, so the window answers
// throughout and the work can be stopped at any moment: each slice takes steps of a bounded
// number of bytes until its time is up, then lets the events in before the next. Counting the
// lines and finding a text run this way, and so does any other question over the whole file.
class TimeSlices : public QObject {
    Q_OBJECT

  public:
    // Short enough that a key pressed meanwhile waits unnoticed.
    static constexpr int SliceMilliseconds = 25;
    // Between two looks at the clock; also what a file shows at once when it is opened.
    static constexpr size_t StepBytes = size_t{1} << 20;

    // The defaults suit files of any size; tests give small ones, so that a small file takes
    // many steps, one to a slice (0 milliseconds), as a large one does.
    struct Budget {
        size_t stepBytes = StepBytes;
        int milliseconds = SliceMilliseconds;
    };

    // One step: through up to about `bytes` more bytes. True while the work may go on within
    // this slice; false once it is done, or when it waits for what comes between the events
    // (a search that has caught up with the count).
    using Step = std::function<bool(size_t bytes)>;

    TimeSlices(Budget budget, Step step, QObject* parent = nullptr);

    // Slices, each of at least one step, from the next turn of the events until Stop().
    void Start() { timer_.start(); }
    void Stop() { timer_.stop(); }
    bool Running() const { return timer_.isActive(); }

  signals:
    // After each slice: the owner says what changed, and stops the slices once it is done.
    void Sliced();

  private:
    void Slice();

    const Budget budget_;
    const Step step_;
    QTimer timer_;
};
