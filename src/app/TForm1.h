#pragma once

// TForm1 is the program's one window. It owns every control of the layout, the generator
// state and the save dialog's settings; its handlers are thin and call the core library.
// The handlers live beside the subsystem they belong to:
//   app/TForm1Layout.cpp        the controls, their positions, texts and images
//   app/Languages.cpp           RussianLang, EnglishLang and the two language buttons
//   app/SettingsHandlers.cpp    FormCreate and FormClose, the settings file
//   entry/GameSelection.cpp     RadioButton1Click, ChoiceButtonClick, Update_N
//   entry/NumberListHandlers.cpp  add, delete, clear and fill the list
//   entry/Error.cpp             Error, the warning for a user's mistake
//   generate/Run.cpp            Run, the start button
//   resultfile/FileChoice.cpp   ChoiceSaveFile, OpenSavedFile
// Every event reaches its handler through Handle(), the one place where a failure that a
// handler does not catch (a file that cannot be written, a number too large to convert)
// becomes the default error box. User mistakes never throw: they go through Error.

#include "entry/GeneratorState.h"
#include "shared/SaveDialog.h"

#include <QWidget>
#include <cstdint>
#include <optional>
#include <string>

class PlatformServices;
class QAbstractButton;
class QButtonGroup;
class QGroupBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QRadioButton;
class QToolButton;
class ResultViewer;
class StatusBar;

class TForm1 : public QWidget {
    Q_OBJECT

  public:
    // Builds the layout, then runs FormCreate, which reads the settings file.
    explicit TForm1(PlatformServices& services, QWidget* parent = nullptr);

    enum class CloseAction { Free };

    // Event handlers; each takes the control that raised the event.
    void FormCreate(QObject* sender);
    void FormClose(QObject* sender, CloseAction& action);
    void RadioButton1Click(QObject* sender);
    void InputEditClick(QObject* sender);
    void ListBox1Click(QObject* sender);
    void AddButtonClick(QObject* sender);
    void DeleteButtonClick(QObject* sender);
    void ChoiceSaveFile(QObject* sender);
    void OpenSavedFile(QObject* sender);
    void Run(QObject* sender);
    void ClearListBox(QObject* sender);
    void FullGrid(QObject* sender);
    void RusLangButtonClick(QObject* sender);
    void EngLangButtonClick(QObject* sender);
    void ToolButton8Click(QObject* sender);

    // The button of a game code, RadioButton1 to RadioButton3; nullptr for any other code.
    QRadioButton* GameButton(int code) const;

    // Working routines.
    void ChoiceButtonClick();
    void Update_N();
    void Error(unsigned code);
    void RussianLang();
    void EnglishLang();

    GeneratorState State;
    SaveDialog SaveDialog1;

    // The components, in the order of the layout.
    QGroupBox* GroupBox1 = nullptr;
    QRadioButton* RadioButton1 = nullptr;
    QRadioButton* RadioButton2 = nullptr;
    QRadioButton* RadioButton3 = nullptr;
    QLineEdit* InputEdit = nullptr;
    QListWidget* ListBox1 = nullptr;
    StatusBar* StatusBar1 = nullptr;
    QLabel* StaticText1 = nullptr;
    QLabel* StaticText2 = nullptr;
    QWidget* CoolBar1 = nullptr;
    QWidget* ToolBar1 = nullptr;
    QToolButton* ToolButton1 = nullptr;
    QToolButton* ToolButton2 = nullptr;
    QWidget* ToolButton3 = nullptr; // divider
    QToolButton* ToolButton4 = nullptr;
    QToolButton* ToolButton5 = nullptr;
    QToolButton* ToolButton6 = nullptr;
    QWidget* ToolButton7 = nullptr; // divider
    QToolButton* ToolButton8 = nullptr;
    QPushButton* DeleteButton = nullptr;
    QPushButton* AddButton = nullptr;
    QToolButton* RusLangButton = nullptr;
    QToolButton* EngLangButton = nullptr;
    QWidget* ToolButton11 = nullptr; // divider

    // RadioButton1 to RadioButton3 with their game codes as ids: checkedId() is the game
    // selected, -1 for none.
    QButtonGroup* GameGroup = nullptr;

    // The result viewer, made when a file is first shown; it lives as long as the window.
    ResultViewer* Viewer = nullptr;

  protected:
    void showEvent(QShowEvent* event) override;
    void moveEvent(QMoveEvent* event) override;
    void changeEvent(QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    void CreateLayout();
    void CreateToolBar();
    void CreateToolBarKeys();
    void CreateGameBox();
    void CreateNumberEntry();
    void BindEvents();
    void OnClick(QAbstractButton* button, void (TForm1::*handler)(QObject*));
    void ApplyLanguage(InterfaceLanguage::Kind language);
    void ApplyTexts();
    void SelectGame(bool isGameSwitch);
    bool SettingsFolderIsGone() const;
    void FocusFirstControl();
    void KeepOnScreen();

    template <class Handler> void Handle(Handler&& handler);

    // The settings FormCreate started with when it could not read the settings file. The
    // close then writes only those the user changed, so the values the file holds, which the
    // program never saw, are not replaced by its defaults.
    struct SettingsAtStart {
        std::string language;
        int32_t gameType = 0;
    };
    std::optional<SettingsAtStart> unreadSettings_;

    PlatformServices& services_;
    bool running_ = false;      // a run is writing; the window ignores closing meanwhile
    bool placedByUser_ = false; // the window has been active, so any move since is the user's
};

void FitCaption(QRadioButton* button);
