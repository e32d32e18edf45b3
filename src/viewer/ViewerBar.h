#pragma once

#include "shared/InterfaceLanguage.h"

#include <QWidget>

class QHBoxLayout;
class QLabel;
class QLineEdit;
class QToolButton;
class ResultView;

// What the bars at the bottom of the viewer have in common: a field, a line saying how it
// went and a close button. Enter acts on the field (Shift+Enter the other way, where a bar has
// one); Escape closes the bar, only the bar, and gives the focus back to the lines. Editing the
// field or closing the bar stops what the bar had asked of the lines.
class ViewerBar : public QWidget {
    Q_OBJECT

  public:
    // Shows the bar with the focus in its field, the text there selected.
    void Open();
    void Close();
    // The field, where the window's own key commands have to be let through.
    QLineEdit* Field() const { return field_; }

  protected:
    // The object names of the parts every bar has, for tests and the accessibility tree.
    struct Names {
        const char* bar;
        const char* field;
        const char* feedback;
        const char* close;
    };

    ViewerBar(ResultView* view, const InterfaceLanguage& language, const Names& names,
              QWidget* parent);

    // Enter in the field; `backwards` with Shift held.
    virtual void Enter(bool backwards) = 0;
    // What the bar asked of the lines no longer stands: stop it and say nothing.
    virtual void Stop() = 0;
    // Every text the bar shows, in the language in force; the bar's constructor calls it once
    // its parts exist, and a language switch calls it again.
    virtual void ApplyTexts() = 0;

    // A text-only button that takes no focus: the keys do the same from the field.
    QToolButton* AddButton(const char* name);
    static void SetTexts(QToolButton* button, const QString& text, const QString& tip);
    void ShowFeedback(const QString& text);

    void changeEvent(QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

    ResultView* view_;
    const InterfaceLanguage& language_;
    QHBoxLayout* layout_ = nullptr; // field, feedback, close; a bar inserts its own parts
    QLineEdit* field_ = nullptr;
    QToolButton* close_ = nullptr;
    QLabel* feedback_ = nullptr;
};
