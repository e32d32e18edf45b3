#include "entry/StatusBar.h"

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
} // namespace

StatusBar::StatusBar(QWidget* parent, const QRect& geometry) : QFrame(parent) {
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

void StatusBar::ShowMessage(Message message) {
    panels_[MessagePanel]->setText(MessageText(message));
}

QString StatusBar::Text(Panel panel) const {
    return panels_.at(panel)->text();
}
