#pragma once

#include <cstdint>

// What a run reports while it writes, and how it is stopped. The run asks once every
// CheckEvery lines, never for each line, so the asking costs nothing that can be measured
// next to the open-write-close of every line.
class RunProgress {
  public:
    static constexpr int64_t CheckEvery = 4096;

    virtual ~RunProgress() = default;
    // The file has just been emptied; totalLines lines follow unless the run is stopped.
    virtual void Started(int64_t totalLines) { (void)totalLines; }
    // linesWritten complete lines are in the file; false stops the run right after them.
    virtual bool Continue(int64_t linesWritten) = 0;
};

// Nobody watching: the run always goes on to its end.
class RunToTheEnd : public RunProgress {
  public:
    bool Continue(int64_t) override { return true; }
};
