#include "app/PlatformServices.h"
#include "app/TForm1.h"

// Only names the file; the next run creates it. Whether the dialog was confirmed does not
// matter: a cancel keeps the last confirmed path, or falls back to "def_res.txt".
void TForm1::ChoiceSaveFile(QObject*) {
    services_.ExecuteSaveDialog(this, SaveDialog1);
    State.ResultFileName = SaveDialog1.FileName;
    if (State.ResultFileName.isEmpty())
        State.ResultFileName = QStringLiteral("def_res.txt");
}

// The outcome is not looked at: a missing file or viewer brings no message.
void TForm1::OpenSavedFile(QObject*) { services_.OpenDocument(State.ResultFileName); }
