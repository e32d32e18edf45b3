#include "entry/StatusBar.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QLabel>

namespace {
struct PanelLayout {
    int left;
    int width; // 0: the rest of the bar
    Qt::Alignment alignment;
};

// The game panel reads left to right whatever the system's reading order.
constexpr PanelLayout Panels[StatusBar::PanelCount] = {
    {0, 100, Qt::AlignLeft | Qt::AlignAbsolute},
    {100, 50, Qt::AlignHCenter},
    {150, 50, Qt::AlignHCenter},
    {200, 50, Qt::AlignLeft},
    {250, 0, Qt::AlignLeft},
};

QString MessageText(StatusBar::Message message) {
    switch (message) {
    case StatusBar::Message::NumberAdded:
        return QStringLiteral("Число внесено в список...");
    case StatusBar::Message::Finished:
        return QStringLiteral("Закончено...");
    case StatusBar::Message::Stopped:
        return QStringLiteral("Прервано...");
    case StatusBar::Message::None:
        break;
    }
    return {};
}

// Qt knows a status bar only by its own class; this one is a frame of labels, which a screen
// reader's "read the status bar" would not find without the role.
QAccessibleInterface* StatusBarAccessible(const QString& className, QObject* object) {
    if (className == QLatin1String(StatusBar::staticMetaObject.className()))
        return new QAccessibleWidget(static_cast<QWidget*>(object), QAccessible::StatusBar);
    return nullptr;
}
} // namespace

StatusBar::StatusBar(QWidget* parent, const QRect& geometry) : QFrame(parent) {
    static const bool roleKnown = (QAccessible::installFactory(StatusBarAccessible), true);
    Q_UNUSED(roleKnown);
    setGeometry(geometry);
    for (int i = 0; i < PanelCount; ++i) {
        const PanelLayout& layout = Panels[i];
        const int width = layout.width > 0 ? layout.width : geometry.width() - layout.left;
        auto* panel = new QLabel(this);
        panel->setGeometry(layout.left, 0, width, geometry.height());
        panel->setObjectName(QStringLiteral("Panel%1").arg(i));
        panel->setFrameShape(QFrame::Panel);
        panel->setFrameShadow(QFrame::Sunken);
        panel->setAlignment(layout.alignment | Qt::AlignVCenter);
        // Two pixels inside the frame, as the panels of the layout have, rather than Qt's
        // half an "x": the longest game name needs the room.
        panel->setIndent(2);
        panels_[static_cast<size_t>(i)] = panel;
    }
}

void StatusBar::ShowGame(const QString& gameName) {
    panels_[GamePanel]->setText(QStringLiteral("Тип игры : ") + gameName);
}

void StatusBar::ShowM(int32_t m) {
    panels_[MPanel]->setText(QStringLiteral("M = %1").arg(m));
}

void StatusBar::ShowN(int32_t n) {
    panels_[NPanel]->setText(QStringLiteral("N = %1").arg(n));
}

void StatusBar::ShowCount(int32_t count) {
    panels_[CountPanel]->setText(QString::number(count));
}

// A label tells a screen reader of a new text only when the text differs, but each number
// added is news even when the message reads the same as before.
void StatusBar::ShowMessage(Message message) {
    QLabel* panel = panels_[MessagePanel];
    const QString text = MessageText(message);
    const bool same = panel->text() == text;
    panel->setText(text);
    if (same && !text.isEmpty()) {
        QAccessibleEvent news(panel, QAccessible::NameChanged);
        QAccessible::updateAccessibility(&news);
    }
}

QString StatusBar::Text(Panel panel) const {
    return panels_.at(panel)->text();
}
