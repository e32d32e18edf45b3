#include "app/LanguageTexts.h"
#include "app/TForm1.h"

#include <QAbstractButton>
#include <QCoreApplication>
#include <QEvent>
#include <QGroupBox>
#include <QLabel>
#include <QRadioButton>
#include <QToolButton>

void TForm1::RussianLang() {
    ApplyLanguage(InterfaceLanguage::Russian);
}

void TForm1::EnglishLang() {
    ApplyLanguage(InterfaceLanguage::English);
}

void TForm1::RusLangButtonClick(QObject*) {
    RussianLang();
}

void TForm1::EngLangButtonClick(QObject*) {
    EnglishLang();
}

// Sets Language, then tells every window of the program: this one applies its texts in
// changeEvent, and so does every window it owns.
void TForm1::ApplyLanguage(InterfaceLanguage::Kind language) {
    State.Language = InterfaceLanguage(language);
    QEvent change(QEvent::LanguageChange);
    QCoreApplication::sendEvent(this, &change);
}

// The texts of the table, in its order. Setting a caption raises no click, so the checked
// game button stays checked and its handler does not run.
void TForm1::ApplyTexts() {
    for (const LanguageText& entry : LanguageTexts) {
        const QString text = entry.text.In(State.Language);
        const QString name = QLatin1String(entry.objectName);
        QWidget* control = name == objectName() ? this : findChild<QWidget*>(name);
        if (entry.property == LanguageText::Hint) {
            control->setToolTip(text);
            // A screen reader names a picture-only button by its hint.
            if (qobject_cast<QToolButton*>(control))
                control->setAccessibleName(text);
        } else if (control == this) {
            control->setWindowTitle(text);
        } else if (auto* box = qobject_cast<QGroupBox*>(control)) {
            box->setTitle(text);
        } else if (auto* game = qobject_cast<QRadioButton*>(control)) {
            game->setText(text);
            FitCaption(game);
        } else if (auto* button = qobject_cast<QAbstractButton*>(control)) {
            button->setText(text);
        } else if (auto* label = qobject_cast<QLabel*>(control)) {
            label->setText(text);
            label->adjustSize(); // keeps its left and top, fits the new caption
            if (QWidget* field = label->buddy())
                field->setAccessibleName(text); // a screen reader names the field by it
        }
    }
}
