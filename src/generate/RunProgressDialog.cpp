#include "generate/RunProgressDialog.h"

#include "shared/AppTitle.h"
#include "shared/OffTheTaskBar.h"
#include "shared/OverTheWindow.h"
#include "shared/OwnSize.h"

#include <QFileInfo>
#include <QLabel>
#include <QProgressDialog>
#include <QStyle>
#include <algorithm>
#include <climits>

namespace {
constexpr Bilingual Written{"Записано %1 из %2 комбинаций", "Written %1 of %2 combinations"};
constexpr Bilingual Stop{"Прервать", "Stop"};

// The bar counts in int; no run writes more lines than that.
int BarValue(int64_t lines) {
    return static_cast<int>(std::min<int64_t>(lines, INT_MAX));
}
} // namespace

RunProgressDialog::RunProgressDialog(QWidget* window, const QString& filePath,
                                     const InterfaceLanguage& language)
    : window_(window), fileName_(QFileInfo(filePath).fileName()), written_(Written.In(language)),
      stop_(Stop.In(language)) {}

RunProgressDialog::~RunProgressDialog() = default;

void RunProgressDialog::Started(int64_t totalLines) {
    totalLines_ = totalLines;
    dialog_ = std::make_unique<QProgressDialog>(window_);
    dialog_->setObjectName(QStringLiteral("RunProgress"));
    dialog_->setWindowTitle(AppTitle());
    dialog_->setWindowModality(Qt::WindowModal);
    OverTheWindow::Keep(dialog_.get(), window_);
    OwnSize::Keep(dialog_.get());
    OffTheTaskBar::Keep(dialog_.get());
    dialog_->setCancelButtonText(stop_);
    dialog_->setAutoReset(false);
    dialog_->setAutoClose(false);
    // The Stop button and the close button cancel by themselves; Escape only rejects.
    QObject::connect(dialog_.get(), &QDialog::rejected, dialog_.get(), &QProgressDialog::cancel);
    dialog_->setMinimumDuration(ShowAfterMilliseconds);
    dialog_->setRange(0, BarValue(totalLines));
    // Of one size, that of its widest text, the count at its end: the dialog never grows
    // while it counts, so it stays centred over the window, and like the window and the
    // boxes it offers no maximise.
    // The dialog's own setLabelText resizes the dialog to fit, which a window manager that
    // holds it maximised or fullscreen takes as leaving that state where it stands: fluxbox
    // then leaves it in the screen's corner. The count goes straight to the label instead.
    label_ = new QLabel(dialog_.get());
    label_->setAlignment(Qt::Alignment(dialog_->style()->styleHint(
        QStyle::SH_ProgressDialog_TextLabelAlignment, nullptr, dialog_.get())));
    dialog_->setLabel(label_);
    label_->setText(Label(totalLines));
    dialog_->setFixedSize(dialog_->sizeHint());
    label_->setText(Label(0));
    dialog_->setValue(0); // starts the dialog's own clock
    sinceUpdate_.start();
}

bool RunProgressDialog::Continue(int64_t linesWritten) {
    if (sinceUpdate_.elapsed() < UpdateEveryMilliseconds)
        return true;
    sinceUpdate_.start();
    label_->setText(Label(linesWritten));
    // Shows the dialog once the run has lasted long enough; once shown, it paints and lets
    // the desktop's events through, the Stop button's among them.
    dialog_->setValue(BarValue(linesWritten));
    return !dialog_->wasCanceled();
}

QString RunProgressDialog::Label(int64_t linesWritten) const {
    return written_.arg(linesWritten).arg(totalLines_) + u'\n' + fileName_;
}
