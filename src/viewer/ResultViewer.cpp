#include "viewer/ResultViewer.h"

#include "shared/AppTitle.h"
#include "shared/OverTheWindow.h"
#include "shared/PlatformServices.h"
#include "viewer/ResultView.h"

#include <QAction>
#include <QCloseEvent>
#include <QFileInfo>
#include <QLabel>
#include <QStatusBar>
#include <QToolBar>
#include <QVBoxLayout>

namespace {
constexpr Bilingual OpenInEditor{"Открыть в текстовом редакторе", "Open in text editor"};
constexpr Bilingual ShowInFolder{"Показать в папке", "Show in folder"};
constexpr Bilingual Lines{"Строк: %1", "Lines: %1"}; // %1 the number of lines
} // namespace

ResultViewer::ResultViewer(PlatformServices& services, const InterfaceLanguage& language,
                           QWidget* owner)
    : QWidget(owner, Qt::Window), services_(services), language_(language) {
    setObjectName(QStringLiteral("ResultViewer"));
    resize(640, 480);
    OverTheWindow::Keep(this, owner);

    toolBar_ = new QToolBar(this);
    QToolBar* toolBar = toolBar_;
    toolBar->setObjectName(QStringLiteral("ViewerToolBar"));
    toolBar->setToolButtonStyle(Qt::ToolButtonTextOnly);
    openInEditor_ = toolBar->addAction(QString(), this, [this] { services_.OpenDocument(path_); });
    openInEditor_->setObjectName(QStringLiteral("OpenInEditorAction"));
    openInEditor_->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_E));
    showInFolder_ = toolBar->addAction(QString(), this, [this] { services_.ShowInFolder(path_); });
    showInFolder_->setObjectName(QStringLiteral("ShowInFolderAction"));
    toolBar->widgetForAction(openInEditor_)->setObjectName(QStringLiteral("OpenInEditorButton"));
    toolBar->widgetForAction(showInFolder_)->setObjectName(QStringLiteral("ShowInFolderButton"));

    view_ = new ResultView(this);
    view_->setObjectName(QStringLiteral("ResultView"));
    setFocusProxy(view_);

    auto* statusBar = new QStatusBar(this);
    statusBar->setObjectName(QStringLiteral("ViewerStatusBar"));
    statusBar->setSizeGripEnabled(false);
    lineCount_ = new QLabel(statusBar);
    lineCount_->setObjectName(QStringLiteral("LineCountLabel"));
    statusBar->addWidget(lineCount_);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(toolBar);
    layout->addWidget(view_, 1);
    layout->addWidget(statusBar);

    auto* closeKey = new QAction(this);
    closeKey->setObjectName(QStringLiteral("CloseViewerAction"));
    closeKey->setShortcut(QKeySequence(Qt::Key_Escape));
    connect(closeKey, &QAction::triggered, this, &QWidget::close);
    addAction(closeKey);

    connect(view_, &ResultView::LineCountChanged, this, &ResultViewer::ShowLineCount);
    connect(view_, &ResultView::CopyRefused, this, [this] { services_.MessageBeep(); });
    // The viewer goes when its main window is closed; a minimised one is hidden only by the
    // window system, which is no reason to close.
    owner->installEventFilter(this);
    ApplyTexts();
}

void ResultViewer::Open(const QString& path) {
    path_ = path;
    setWindowTitle(QFileInfo(path).fileName() + QStringLiteral(" - ") + AppTitle());
    view_->setAccessibleName(QFileInfo(path).fileName());
    view_->Open(path);
    if (isMinimized())
        showNormal();
    show();
    raise();
    activateWindow();
    view_->setFocus();
}

void ResultViewer::Reload() {
    if (isVisible())
        view_->Open(path_);
}

void ResultViewer::changeEvent(QEvent* event) {
    if (event->type() == QEvent::LanguageChange)
        ApplyTexts();
    QWidget::changeEvent(event);
}

void ResultViewer::ApplyTexts() {
    const std::pair<QAction*, Bilingual> actions[] = {{openInEditor_, OpenInEditor},
                                                      {showInFolder_, ShowInFolder}};
    for (const auto& [action, text] : actions) {
        action->setText(text.In(language_));
        // What a screen reader says for the button, in the language in force.
        toolBar_->widgetForAction(action)->setAccessibleName(action->text());
    }
    ShowLineCount();
}

// The count so far, marked as unfinished while it goes on.
void ResultViewer::ShowLineCount() {
    QString count = QString::number(view_->LineCount());
    if (!view_->Counted())
        count += QChar(0x2026);
    const QString text = Lines.In(language_).arg(count);
    lineCount_->setText(text);
    view_->setAccessibleDescription(text);
}

void ResultViewer::closeEvent(QCloseEvent* event) {
    view_->Close(); // a closed viewer holds neither the file nor its index
    event->accept();
}

bool ResultViewer::eventFilter(QObject* watched, QEvent* event) {
    if (watched == parent() && event->type() == QEvent::Hide && !event->spontaneous())
        close();
    return QWidget::eventFilter(watched, event);
}
