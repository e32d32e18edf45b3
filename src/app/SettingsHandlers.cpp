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
    State.Language = InterfaceLanguage(
        ini.ReadString("Language", InterfaceLanguage(InterfaceLanguage::Russian).Text()));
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

    State.GameType = ini.ReadInteger("Gametype", 0);
    // Checking the saved game's button runs RadioButton1Click; ChoiceButtonClick then applies
    // the same game once more. Any other code selects nothing and is kept to be written back.
    if (QRadioButton* saved = GameButton(State.GameType)) {
        saved->setChecked(true);
        ChoiceButtonClick();
    }
    if (ini.ReadFailed())
        unreadSettings_ = SettingsAtStart{State.Language.Text(), State.GameType};
}

// Both settings in one write, so a close that fails writes neither of them, and the next
// close tries both again. After a start that could not read the file, only a setting the user
// changed is written, and with none changed the file is left alone.
void TForm1::FormClose(QObject*, CloseAction&) {
    const std::string gameType = std::to_string(State.GameType);
    std::vector<profile::Setting> settings;
    if (!unreadSettings_ || State.Language.Text() != unreadSettings_->language)
        settings.emplace_back("Language", State.Language.Text());
    if (!unreadSettings_ || State.GameType != unreadSettings_->gameType)
        settings.emplace_back("Gametype", gameType);
    if (!settings.empty())
        ProfileFile(SettingsFileName).WriteSection(Section, settings);
}

bool TForm1::SettingsFolderIsGone() const {
    return ProfileFile(SettingsFileName).FolderIsGone();
}
