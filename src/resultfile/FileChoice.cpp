#include "app/TForm1.h"
#include "shared/PlatformServices.h"
#include "viewer/ResultViewer.h"

#include <QFileInfo>

// Only names the file; the next run creates it. Whether the dialog was confirmed does not
// matter: a cancel keeps the last confirmed path, or falls back to "def_res.txt".
void TForm1::ChoiceSaveFile(QObject*) {
    services_.ExecuteSaveDialog(this, SaveDialog1);
    State.ResultFileName = SaveDialog1.FileName;
    if (State.ResultFileName.isEmpty())
        State.ResultFileName = QStringLiteral("def_res.txt");
}

// Shows the file in the program's own viewer, which reads Windows-1251 whatever the desktop
// does and opens a file of any size at once; the desktop's editor is a click away there.
// No name yet or no file brings no message, as the desktop's open never did.
void TForm1::OpenSavedFile(QObject*) {
    if (State.ResultFileName.isEmpty() || !QFileInfo::exists(State.ResultFileName))
        return;
    if (!Viewer)
        Viewer = new ResultViewer(services_, State.Language, this);
    Viewer->Open(State.ResultFileName);
}
