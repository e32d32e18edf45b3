#pragma once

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
