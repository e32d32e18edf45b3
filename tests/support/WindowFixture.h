#pragma once

#include "app/TForm1.h"
#include "entry/StatusBar.h"
#include "support/FakePlatformServices.h"
#include "support/TempDir.h"
#include "viewer/ResultView.h"
#include "viewer/ResultViewer.h"

#include <QButtonGroup>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <algorithm>
#include <memory>

// A fresh window in a fresh current directory, so the settings file and "def_res.txt"
// of one test are never seen by another. Write the settings file before Open() to test
// a start-up.
struct WindowFixture {
    TempDir folder{TempDir::Enter::Yes};
    FakePlatformServices services;
    std::unique_ptr<TForm1> form;

    TForm1& Open() {
        form = std::make_unique<TForm1>(services);
        return *form;
    }
    QString Panel(int panel) const {
        return form->StatusBar1->Text(static_cast<StatusBar::Panel>(panel));
    }
};

// What a user does and sees, in the words of the window.

// The numbers of the worked example, resultfile/fixtures/FiveOf36.txt under "5 из 36".
inline const QStringList SixNumbers{"3", "7", "12", "25", "31", "36"};

inline void ChooseGame(TForm1& form, int game) {
    form.GameButton(game)->click();
}

// The checked game button, 0 for none.
inline int CheckedGame(const TForm1& form) {
    return std::max(form.GameGroup->checkedId(), 0);
}

// Types each text into the input field and clicks Add.
inline void Type(TForm1& form, const QStringList& texts) {
    for (const QString& text : texts) {
        form.InputEdit->setText(text);
        form.AddButton->click();
    }
}

inline QStringList Entries(const TForm1& form) {
    QStringList entries;
    for (int i = 0; i < form.ListBox1->count(); ++i)
        entries << form.ListBox1->item(i)->text();
    return entries;
}

// The file the result viewer shows and its line count, as "<path>, <lines> lines"; empty
// when no viewer is open.
inline QString ShownFile(TForm1& form) {
    const ResultViewer* viewer = form.Viewer;
    if (!viewer || !viewer->isVisible())
        return QString();
    return QStringLiteral("%1, %2 lines").arg(viewer->Path()).arg(viewer->View()->LineCount());
}
