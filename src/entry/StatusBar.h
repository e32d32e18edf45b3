#pragma once

#include <QFrame>
#include <array>

class QLabel;

// The five panels along the bottom of the window: 0 the game, 1 M, 2 N, 3 the number of
// combinations, 4 the last message. Fixed widths, so the texts never jump around.
class StatusBar : public QFrame {
public:
    static constexpr int PanelCount = 5;

    // The bar is as wide as the window, which never changes size.
    StatusBar(QWidget* parent, const QRect& geometry);
    void SetText(int panel, const QString& text);
    QString Text(int panel) const;

private:
    std::array<QLabel*, PanelCount> panels_{};
};
