#include "generate/RunProgressDialog.h"

#include "app/AppTitle.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QProgressDialog>
#include <algorithm>
#include <climits>

struct RunProgressDialog::Texts {
    const char* written; // %1 lines written, %2 the total
    const char* stop;
};

namespace {
constexpr RunProgressDialog::Texts Russian{"Записано %1 из %2 комбинаций", "Прервать"};
constexpr RunProgressDialog::Texts English{"Written %1 of %2 combinations", "Stop"};
} // namespace

RunProgressDialog::RunProgressDialog(QWidget* window, int64_t totalLines, const QString& filePath,
                                     bool english)
    : window_(window), totalLines_(totalLines), fileName_(QFileInfo(filePath).fileName()),
      texts_(english ? &English : &Russian) {
    clock_.start();
}

RunProgressDialog::~RunProgressDialog() = default;

bool RunProgressDialog::Continue(int64_t linesWritten) {
    const qint64 now = clock_.elapsed();
    if (!dialog_) {
        if (now < ShowAfterMilliseconds)
            return true;
        Show();
    } else if (now - lastUpdate_ < UpdateEveryMilliseconds) {
        return true;
    }
    lastUpdate_ = now;
    dialog_->setLabelText(Label(linesWritten));
    dialog_->setValue(static_cast<int>(std::min<int64_t>(linesWritten, INT_MAX)));
    QCoreApplication::processEvents();
    return !stopAsked_;
}

void RunProgressDialog::Show() {
    dialog_ = std::make_unique<QProgressDialog>(window_);
    dialog_->setObjectName(QStringLiteral("RunProgress"));
    dialog_->setWindowTitle(AppTitle());
    dialog_->setWindowModality(Qt::WindowModal);
    dialog_->setCancelButtonText(QString::fromUtf8(texts_->stop));
    dialog_->setAutoReset(false);
    dialog_->setAutoClose(false);
    dialog_->setMinimumDuration(0);
    dialog_->setRange(0, static_cast<int>(std::min<int64_t>(totalLines_, INT_MAX)));
    // The Stop button and the close button cancel; Escape rejects.
    const auto askToStop = [this] { stopAsked_ = true; };
    QObject::connect(dialog_.get(), &QProgressDialog::canceled, dialog_.get(), askToStop);
    QObject::connect(dialog_.get(), &QDialog::rejected, dialog_.get(), askToStop);
    dialog_->setLabelText(Label(0));
    dialog_->show();
}

QString RunProgressDialog::Label(int64_t linesWritten) const {
    return QString::fromUtf8(texts_->written).arg(linesWritten).arg(totalLines_) + u'\n' +
           fileName_;
}
