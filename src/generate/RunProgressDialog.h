#pragma once

#include "generate/RunProgress.h"
#include "shared/InterfaceLanguage.h"

#include <QElapsedTimer>
#include <QString>
#include <memory>

class QLabel;
class QProgressDialog;
class QWidget;

// The progress of a run that lasts: a modal QProgressDialog over the window with the lines
// written and the total, as numbers and as a bar, and the file's name. Qt shows it only once
// the run has gone on for about a second, so a short run shows nothing at all.
//
// The run stays on the user-interface thread. Once the dialog shows, each update lets the
// program paint and answer the desktop, and being modal the dialog keeps every click and key
// away from the window. Its Stop button, Escape and its own close button stop the run after
// the line in hand. Its texts are those of the language in force when the run starts: the
// language cannot change while it shows, as the main window takes no input meanwhile.
class RunProgressDialog : public RunProgress {
  public:
    static constexpr int ShowAfterMilliseconds = 1000;
    // Often enough to look live and answer at once. Updating at every check, every 4096
    // lines, cost the run about a third of its time in painting.
    static constexpr int UpdateEveryMilliseconds = 100;

    RunProgressDialog(QWidget* window, const QString& filePath, const InterfaceLanguage& language);
    ~RunProgressDialog() override;

    void Started(int64_t totalLines) override;
    bool Continue(int64_t linesWritten) override;

  private:
    QString Label(int64_t linesWritten) const;

    QWidget* window_;
    QString fileName_;
    QString written_; // %1 lines written of %2
    QString stop_;
    int64_t totalLines_ = 0;
    QElapsedTimer sinceUpdate_;
    std::unique_ptr<QProgressDialog> dialog_;
    QLabel* label_ = nullptr; // the dialog's, which owns it
};
