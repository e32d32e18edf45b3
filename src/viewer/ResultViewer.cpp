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
struct ViewerTexts {
    const char* openInEditor;
    const char* showInFolder;
    const char* lines; // %1 the number of lines
};
constexpr ViewerTexts Russian{"Открыть в текстовом редакторе", "Показать в папке", "Строк: %1"};
constexpr ViewerTexts English{"Open in text editor", "Show in folder", "Lines: %1"};
} // namespace

ResultViewer::ResultViewer(PlatformServices& services, QWidget* owner)
    : QWidget(owner, Qt::Window), services_(services) {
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
    ApplyLanguage(false);
}

ResultViewer* ResultViewer::Of(QWidget* owner) {
    return owner->findChild<ResultViewer*>(QString(), Qt::FindDirectChildrenOnly);
}

void ResultViewer::ReloadIn(QWidget* owner) {
    if (ResultViewer* viewer = Of(owner))
        viewer->Reload();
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

void ResultViewer::ApplyLanguage(bool english) {
    english_ = english;
    const ViewerTexts& texts = english ? English : Russian;
    const std::pair<QAction*, const char*> actions[] = {{openInEditor_, texts.openInEditor},
                                                        {showInFolder_, texts.showInFolder}};
    for (const auto& [action, text] : actions) {
        action->setText(QString::fromUtf8(text));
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
    const QString text = QString::fromUtf8((english_ ? English : Russian).lines).arg(count);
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
