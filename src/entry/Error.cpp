#include "app/TForm1.h"
#include "entry/ErrorMessages.h"
#include "shared/PlatformServices.h"

// Reports a user's mistake: the alert sound, then the modal warning. Changes no state;
// the caller ends its handler afterwards.
void TForm1::Error(unsigned code) {
    const QString text = ErrorMessage(code, State.Language, State.M);
    services_.MessageBeep();
    services_.ShowWarning(this, text);
}
