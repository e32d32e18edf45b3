#pragma once

#include "app/TForm1.h"
#include "entry/StatusBar.h"
#include "support/FakePlatformServices.h"
#include "support/TempDir.h"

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
    QString Panel(int panel) const { return form->StatusBar1->Text(panel); }
};
