#include "app/ProfileFile.h"
#include "app/TForm1.h"

#include <QRadioButton>
#include <QToolButton>

namespace {
// Relative to the current directory at each access, not once at start-up.
constexpr const char* SettingsFileName = "./tarvelix.ini";
constexpr const char* Section = "Default";
} // namespace

void TForm1::FormCreate(QObject*) {
    const ProfileFile ini(SettingsFileName);
    State.Language = InterfaceLanguage(ini.ReadString(
        Section, "Language", InterfaceLanguage(InterfaceLanguage::Russian).Text()));
    // Putting a language button down from code raises no click, so the routine runs once.
    // Any other value leaves the Russian layout texts and both buttons up.
    switch (State.Language.Which()) {
    case InterfaceLanguage::Russian:
        RussianLang();
        RusLangButton->setChecked(true);
        break;
    case InterfaceLanguage::English:
        EnglishLang();
        EngLangButton->setChecked(true);
        break;
    case InterfaceLanguage::Unrecognised:
        break;
    }

    State.GameType = ini.ReadInteger(Section, "Gametype", 0);
    // Checking the saved game's button runs RadioButton1Click; ChoiceButtonClick then applies
    // the same game once more. Any other code selects nothing and is kept to be written back.
    if (QRadioButton* saved = GameButton(State.GameType)) {
        saved->setChecked(true);
        ChoiceButtonClick();
    }
}

void TForm1::FormClose(QObject*, CloseAction&) {
    ProfileFile ini(SettingsFileName);
    ini.WriteString(Section, "Language", State.Language.Text());
    ini.WriteInteger(Section, "Gametype", State.GameType);
}

bool TForm1::SettingsFolderIsGone() const { return ProfileFile(SettingsFileName).FolderIsGone(); }
