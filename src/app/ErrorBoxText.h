#pragma once

#include <QString>

// The text of the default error box: the failure's message, with a full stop added when its
// last character sorts after "." (a message ending in "." or a character below it gets none).
inline QString ErrorBoxText(const QString& message) {
    if (!message.isEmpty() && message.back() > u'.')
        return message + u'.';
    return message;
}
