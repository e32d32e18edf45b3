#pragma once

#include "generate/RunProgress.h"

#include <QElapsedTimer>
#include <QString>
#include <memory>

class QProgressDialog;
class QWidget;

// The progress of a run that lasts: a modal QProgressDialog over the window with the lines
// written and the total, as numbers and as a bar, and the file's name. Qt shows it only once
// the run has gone on for about a second, so a short run shows nothing at all.
//
// The run stays on the user-interface thread. Once the dialog shows, each update lets the
// program paint and answer the desktop, and being modal the dialog keeps every click and key
// away from the window. Its Stop button, Escape and its own close button stop the run after
// the line in hand.
class RunProgressDialog : public RunProgress {
  public:
    static constexpr int ShowAfterMilliseconds = 1000;
    // Often enough to look live and answer at once. Updating at every check, every 4096
    // lines, cost the run about a third of its time in painting.
    static constexpr int UpdateEveryMilliseconds = 100;

    RunProgressDialog(QWidget* window, const QString& filePath, bool english);
    ~RunProgressDialog() override;

    void Started(int64_t totalLines) override;
    bool Continue(int64_t linesWritten) override;

    struct Texts; // the dialog's texts in one interface language

  private:
    QString Label(int64_t linesWritten) const;

    QWidget* window_;
    QString fileName_;
    const Texts* texts_;
    int64_t totalLines_ = 0;
    QElapsedTimer sinceUpdate_;
    std::unique_ptr<QProgressDialog> dialog_;
};
