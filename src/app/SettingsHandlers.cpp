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
    // One read of the file for both settings.
    const ProfileSection ini =
        ProfileFile(SettingsFileName).ReadSection(Section, {"Language", "Gametype"});
    State.Language = ini.ReadString("Language", "Russian");
    // Putting a language button down from code raises no click, so the routine runs once.
    // Any other value leaves the Russian layout texts and both buttons up.
    if (State.Language == "Russian") {
        RussianLang();
        RusLangButton->setChecked(true);
    }
    if (State.Language == "English") {
        EnglishLang();
        EngLangButton->setChecked(true);
    }

    State.GameType = ini.ReadInteger("Gametype", 0);
    // Checking the saved game's button runs RadioButton1Click; ChoiceButtonClick then applies
    // the same game once more. Any other code selects nothing and is kept to be written back.
    if (State.GameType >= 1 && State.GameType <= 3) {
        GameButtons()[static_cast<size_t>(State.GameType - 1)]->setChecked(true);
        ChoiceButtonClick();
    }
}

// Both settings in one write, so a close that fails writes neither of them, and the next
// close tries both again.
void TForm1::FormClose(QObject*, CloseAction&) {
    const std::string gameType = std::to_string(State.GameType);
    ProfileFile(SettingsFileName)
        .WriteSection(Section, {{"Language", State.Language}, {"Gametype", gameType}});
}

bool TForm1::SettingsFolderIsGone() const {
    return ProfileFile(SettingsFileName).FolderIsGone();
}
