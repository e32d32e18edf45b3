#pragma once

#include <QString>
#include <string>

// The interface language, as the settings file and the language buttons give it. The program
// decides by which language it is; the text itself is kept as read, so a value it does not
// recognise (a hand-edited "english") goes back into the settings file unchanged.
class InterfaceLanguage {
  public:
    enum Kind { Unrecognised, Russian, English };

    InterfaceLanguage() = default; // empty until the settings are read
    explicit InterfaceLanguage(std::string text);
    explicit InterfaceLanguage(Kind kind);

    Kind Which() const { return kind_; }
    bool IsEnglish() const { return kind_ == English; }
    // The text as read or as the language buttons set it: "Russian" or "English".
    const std::string& Text() const { return text_; }

  private:
    std::string text_;
    Kind kind_ = Unrecognised;
};

// A text of the interface in both languages. Every window keeps its texts in tables of these
// and shows the one of the language in force. A language the program does not recognise
// shows the Russian texts, as the main window then keeps the Russian texts of its layout.
//
// The windows follow a switch the way Qt's own do: TForm1 sets the language, then sends
// QEvent::LanguageChange, which reaches every window it owns, and each applies its texts
// again in changeEvent.
struct Bilingual {
    const char* russian; // UTF-8
    const char* english;

    QString In(const InterfaceLanguage& language) const {
        return QString::fromUtf8(language.IsEnglish() ? english : russian);
    }
};
