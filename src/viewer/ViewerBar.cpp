#include "viewer/ViewerBar.h"

#include "viewer/ResultView.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QToolButton>

ViewerBar::ViewerBar(ResultView* view, const InterfaceLanguage& language, const Names& names,
                     QWidget* parent)
    : QWidget(parent), view_(view), language_(language) {
    setObjectName(QString::fromLatin1(names.bar));
    field_ = new QLineEdit(this);
    field_->setObjectName(QString::fromLatin1(names.field));
    feedback_ = new QLabel(this);
    feedback_->setObjectName(QString::fromLatin1(names.feedback));
    close_ = AddButton(names.close);

    layout_ = new QHBoxLayout(this);
    layout_->setContentsMargins(4, 2, 4, 2);
    layout_->addWidget(field_);
    layout_->addWidget(feedback_, 1);
    layout_->addWidget(close_);

    connect(close_, &QToolButton::clicked, this, &ViewerBar::Close);
    connect(field_, &QLineEdit::textEdited, this, [this] { Stop(); });
    setFocusProxy(field_);
    hide();
}

QToolButton* ViewerBar::AddButton(const char* name) {
    auto* button = new QToolButton(this);
    button->setObjectName(QString::fromLatin1(name));
    button->setFocusPolicy(Qt::NoFocus);
    button->setToolButtonStyle(Qt::ToolButtonTextOnly);
    return button;
}

void ViewerBar::SetTexts(QToolButton* button, const QString& text, const QString& tip) {
    button->setText(text);
    button->setToolTip(tip);
    button->setAccessibleName(text);
}

void ViewerBar::ShowFeedback(const QString& text) {
    feedback_->setText(text);
    feedback_->setAccessibleName(text);
}

void ViewerBar::Open() {
    show();
    field_->setFocus(Qt::ShortcutFocusReason);
    field_->selectAll();
}

void ViewerBar::Close() {
    Stop();
    hide();
    view_->setFocus(Qt::OtherFocusReason);
}

void ViewerBar::changeEvent(QEvent* event) {
    if (event->type() == QEvent::LanguageChange)
        ApplyTexts();
    QWidget::changeEvent(event);
}

void ViewerBar::keyPressEvent(QKeyEvent* event) {
    switch (event->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        Enter(event->modifiers() & Qt::ShiftModifier);
        return;
    case Qt::Key_Escape:
        Close();
        return;
    default:
        QWidget::keyPressEvent(event);
    }
}
