#pragma once

#include <QFrame>
#include <array>
#include <cstdint>

class QLabel;

// The five panels along the bottom of the window: the game, M, N, the number of combinations
// and the last message. Fixed widths, so the texts never jump around. Every text is Russian
// whatever the interface language. A screen reader sees a status bar whose panels are texts,
// and hears each new message.
class StatusBar : public QFrame {
    Q_OBJECT

  public:
    enum Panel { GamePanel, MPanel, NPanel, CountPanel, MessagePanel };
    static constexpr int PanelCount = 5;

    // The last message: nothing, or what the last add or run came to.
    enum class Message { None, NumberAdded, Finished, Stopped };

    // The bar is as wide as the window, which never changes size.
    StatusBar(QWidget* parent, const QRect& geometry);

    void ShowGame(const QString& gameName);
    void ShowM(int32_t m);
    void ShowN(int32_t n);
    void ShowCount(int32_t count);
    void ShowMessage(Message message);

    QString Text(Panel panel) const;

  private:
    std::array<QLabel*, PanelCount> panels_{};
};
