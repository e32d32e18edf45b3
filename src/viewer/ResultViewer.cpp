#include "viewer/ResultViewer.h"

#include "shared/AppTitle.h"
#include "shared/OverTheWindow.h"
#include "shared/PlatformServices.h"
#include "viewer/FindBar.h"
#include "viewer/GoToLineBar.h"
#include "viewer/GroupedNumber.h"
#include "viewer/ResultView.h"

#include <QAction>
#include <QCloseEvent>
#include <QFileInfo>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QStatusBar>
#include <QToolBar>
#include <QVBoxLayout>
#include <QWindow>

namespace {
constexpr Bilingual Find{"Найти", "Find"};
constexpr Bilingual GoToLine{"Перейти к строке", "Go to line"};
constexpr Bilingual OpenInEditor{"Открыть в текстовом редакторе", "Open in text editor"};
constexpr Bilingual ShowInFolder{"Показать в папке", "Show in folder"};
constexpr Bilingual FindNext{"Найти следующее", "Find next"};
constexpr Bilingual FindPrevious{"Найти предыдущее", "Find previous"};
constexpr Bilingual LineCount{"Строк: %1", "Lines: %1"};      // %1 the number of lines
constexpr Bilingual Selected{"Выделено: %1", "Selected: %1"}; // %1 the lines selected
constexpr Bilingual Copied{"Скопировано строк: %1", "Lines copied: %1"};
// %1 the most MiB the clipboard is given (ResultView::MaxCopyBytes)
constexpr Bilingual TooLarge{"Не скопировано: больше %1 МиБ буфер обмена не примет",
                             "Not copied: over %1 MiB is too much for the clipboard"};
constexpr Bilingual FileChanged{"Не скопировано: файл изменился, выделите строки снова",
                                "Not copied: the file changed; select the lines again"};
// %1 the lines the file holds, %2 the lines of the whole file
constexpr Bilingual Stopped{"Запуск прерван, файл неполон: строк %1 из %2",
                            "The run was stopped; the file is incomplete: %1 of %2 lines"};
constexpr Bilingual Failed{"Запуск не удался, файл неполон: строк %1 из %2",
                           "The run failed; the file is incomplete: %1 of %2 lines"};

// The name of an action and its keys, as a tooltip shows them: "Find (Ctrl+F)".
QString WithKeys(const QString& text, const QList<QKeySequence>& keys) {
    QStringList names;
    for (const QKeySequence& key : keys)
        names << key.toString(QKeySequence::NativeText);
    return text + QStringLiteral(" (") + names.join(QStringLiteral(", ")) + u')';
}
} // namespace

ResultViewer::ResultViewer(PlatformServices& services, const InterfaceLanguage& language,
                           QWidget* owner, const WatchedLines::Sizes& sizes)
    : QWidget(owner, Qt::Window), services_(services), language_(language) {
    setObjectName(QStringLiteral("ResultViewer"));
    resize(640, 480);
    OverTheWindow::Keep(this, owner);

    toolBar_ = new QToolBar(this);
    toolBar_->setObjectName(QStringLiteral("ViewerToolBar"));
    toolBar_->setToolButtonStyle(Qt::ToolButtonTextOnly);
    lines_ = new WatchedLines(sizes, this);
    view_ = new ResultView(*lines_, this);
    view_->setObjectName(QStringLiteral("ResultView"));
    setFocusProxy(view_);
    findBar_ = new FindBar(view_, language_, this);
    goToBar_ = new GoToLineBar(view_, language_, this);
    CreateActions();
    for (ViewerBar* bar : std::initializer_list<ViewerBar*>{findBar_, goToBar_})
        bar->Field()->installEventFilter(this);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(toolBar_);
    layout->addWidget(view_, 1);
    layout->addWidget(findBar_);
    layout->addWidget(goToBar_);
    CreateStatusBar();

    // The viewer goes when its main window is closed; a minimised one is hidden only by the
    // window system, which is no reason to close.
    owner->installEventFilter(this);
    ApplyTexts();
}

// Every command has a key, which works wherever the focus is in the window; the tool bar
// takes no focus, so the keys are the way there from the keyboard.
void ResultViewer::CreateActions() {
    const auto action = [this](const char* name, const QList<QKeySequence>& keys, auto handler) {
        auto* made = new QAction(this);
        made->setObjectName(QString::fromLatin1(name));
        made->setShortcuts(keys);
        connect(made, &QAction::triggered, this, handler);
        addAction(made);
        return made;
    };
    find_ = action("FindAction", {QKeySequence(Qt::CTRL | Qt::Key_F)}, [this] {
        goToBar_->Close();
        findBar_->Open();
    });
    findNext_ =
        action("FindNextAction", {QKeySequence(Qt::Key_F3)}, [this] { findBar_->FindNext(); });
    findPrevious_ = action("FindPreviousAction", {QKeySequence(Qt::SHIFT | Qt::Key_F3)},
                           [this] { findBar_->FindPrevious(); });
    goToLine_ = action("GoToLineAction", {QKeySequence(Qt::CTRL | Qt::Key_G)}, [this] {
        findBar_->Close();
        goToBar_->Open();
    });
    openInEditor_ = action("OpenInEditorAction", {QKeySequence(Qt::CTRL | Qt::Key_E)},
                           [this] { services_.OpenDocument(path_); });
    // Ctrl+Shift+O: "open" the place of the file. Neither the viewer, nor its fields, nor
    // the main window, nor the desktops' own keys use it.
    showInFolder_ = action("ShowInFolderAction", {QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_O)},
                           [this] { services_.ShowInFolder(path_); });
    for (QAction* shown : {find_, goToLine_, openInEditor_, showInFolder_})
        toolBar_->addAction(shown);
    const std::pair<QAction*, const char*> buttons[] = {{find_, "FindButton"},
                                                        {goToLine_, "GoToLineButton"},
                                                        {openInEditor_, "OpenInEditorButton"},
                                                        {showInFolder_, "ShowInFolderButton"}};
    for (const auto& [shown, name] : buttons)
        toolBar_->widgetForAction(shown)->setObjectName(QString::fromLatin1(name));
}

void ResultViewer::CreateStatusBar() {
    auto* statusBar = new QStatusBar(this);
    statusBar->setObjectName(QStringLiteral("ViewerStatusBar"));
    statusBar->setSizeGripEnabled(false);
    const auto label = [statusBar](const char* name) {
        auto* made = new QLabel(statusBar);
        made->setObjectName(QString::fromLatin1(name));
        statusBar->addWidget(made);
        return made;
    };
    lineCount_ = label("LineCountLabel");
    selection_ = label("SelectionLabel");
    incomplete_ = label("IncompleteLabel");
    message_ = label("MessageLabel");
    layout()->addWidget(statusBar);

    connect(lines_, &WatchedLines::CountChanged, this, [this] {
        ShowLineCount();
        ShowIncomplete();
    });
    connect(view_, &ResultView::SelectionChanged, this, [this] {
        ShowSelection();
        lastCopy_ = {}; // the message was about another selection
        ShowLastCopy();
    });
    connect(view_, &ResultView::Copied, this, [this](int64_t lines) {
        lastCopy_ = lines;
        ShowLastCopy();
    });
    connect(view_, &ResultView::CopyRefused, this, [this](ResultView::CopyRefusal why) {
        services_.MessageBeep();
        lastCopy_ = why;
        ShowLastCopy();
    });
}

void ResultViewer::Open(const QString& path) {
    path_ = path;
    setWindowTitle(QFileInfo(path).fileName() + QStringLiteral(" - ") + AppTitle());
    view_->setAccessibleName(QFileInfo(path).fileName());
    lines_->Open(path);
    lastCopy_ = {};
    ApplyTexts();
    BringToFront();
}

void ResultViewer::BringToFront() {
    if (isMinimized())
        showNormal();
    show();
    raise();
    activateWindow();
    view_->setFocus();
}

void ResultViewer::RunStarted(const QString& path) {
    if (path == unfinishedPath_)
        unfinishedPath_.clear();
    if (Shows(path))
        lines_->KeepPlace(true);
    ShowIncomplete();
}

void ResultViewer::RunEnded(const QString& path, RunEnd end, int64_t lines) {
    if (end != RunEnd::Finished) {
        unfinishedPath_ = path;
        unfinishedBy_ = end;
        wholeLines_ = lines;
    }
    if (!Shows(path))
        return;
    lines_->KeepPlace(false);
    ShowIncomplete();
    if (end == RunEnd::Finished)
        BringToFront();
}

void ResultViewer::changeEvent(QEvent* event) {
    if (event->type() == QEvent::LanguageChange)
        ApplyTexts();
    QWidget::changeEvent(event);
}

void ResultViewer::ApplyTexts() {
    const std::pair<QAction*, Bilingual> actions[] = {
        {find_, Find},         {findNext_, FindNext},         {findPrevious_, FindPrevious},
        {goToLine_, GoToLine}, {openInEditor_, OpenInEditor}, {showInFolder_, ShowInFolder}};
    for (const auto& [action, text] : actions) {
        action->setText(text.In(language_));
        action->setToolTip(WithKeys(action->text(), action->shortcuts()));
        // What a screen reader says for the button, in the language in force.
        if (QWidget* button = toolBar_->widgetForAction(action))
            button->setAccessibleName(action->text());
    }
    ShowLineCount();
    ShowSelection();
    ShowIncomplete();
    ShowLastCopy();
}

void ResultViewer::ShowLastCopy() {
    if (const auto* lines = std::get_if<int64_t>(&lastCopy_))
        message_->setText(Copied.In(language_).arg(GroupedNumber(*lines, language_)));
    else if (const auto* why = std::get_if<ResultView::CopyRefusal>(&lastCopy_))
        message_->setText(*why == ResultView::CopyRefusal::TooLarge
                              ? TooLarge.In(language_).arg(ResultView::MaxCopyBytes >> 20)
                              : FileChanged.In(language_));
    else
        message_->clear();
}

void ResultViewer::ShowLineCount() {
    const QString text = LineCount.In(language_).arg(
        GroupedCount(lines_->LineCount(), lines_->Counted(), language_));
    lineCount_->setText(text);
    view_->setAccessibleDescription(text);
}

void ResultViewer::ShowSelection() {
    const int64_t lines = view_->SelectionLast() - view_->SelectionFirst() + 1;
    selection_->setText(lines_->LineCount() == 0
                            ? QString()
                            : Selected.In(language_).arg(GroupedNumber(lines, language_)));
}

void ResultViewer::ShowIncomplete() {
    if (unfinishedPath_.isEmpty() || unfinishedPath_ != path_) {
        incomplete_->clear();
        return;
    }
    const Bilingual& text = unfinishedBy_ == RunEnd::Failed ? Failed : Stopped;
    incomplete_->setText(
        text.In(language_).arg(GroupedCount(lines_->LineCount(), lines_->Counted(), language_),
                               GroupedNumber(wholeLines_, language_)));
}

void ResultViewer::keyPressEvent(QKeyEvent* event) {
    // Escape from the lines; the bars take their own Escape first.
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
        close();
        return;
    }
    QWidget::keyPressEvent(event);
}

// The main window's run shows its progress in a window modal to the main window, which Qt
// extends to every window that stands in for the main window's own: the viewer too, while it
// is the main window's transient. Standing alone, the viewer stays usable during a run.
void ResultViewer::showEvent(QShowEvent* event) {
    if (QWindow* window = windowHandle())
        window->setTransientParent(nullptr);
    QWidget::showEvent(event);
}

void ResultViewer::closeEvent(QCloseEvent* event) {
    findBar_->Close();
    goToBar_->Close();
    lines_->Close(); // a closed viewer holds neither the file nor its index
    event->accept();
}

bool ResultViewer::eventFilter(QObject* watched, QEvent* event) {
    if (watched == parent() && event->type() == QEvent::Hide && !event->spontaneous())
        close();
    // A line edit under X11 takes some keys for itself as Emacs does (Ctrl+E goes to the end
    // of the text): the viewer's own commands come first, so their keys work from the bars'
    // fields as well.
    if (event->type() == QEvent::ShortcutOverride && watched != parent()) {
        const QKeySequence pressed(static_cast<QKeyEvent*>(event)->keyCombination());
        for (const QAction* command : actions())
            if (command->shortcuts().contains(pressed))
                return true; // not accepted: the shortcut goes to the command
    }
    return QWidget::eventFilter(watched, event);
}
