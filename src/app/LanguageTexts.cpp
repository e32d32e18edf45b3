/*
 * Finds a component's Russian layout text in the language table by its name and property.
 */
#include "app/LanguageTexts.h"

#include <cstring>

const char* LayoutText(const char* objectName, LanguageText::Property property) {
    for (const LanguageText& text : LanguageTexts)
        if (text.property == property && std::strcmp(text.objectName, objectName) == 0)
            return text.text.russian;
    // A component and property pair with no entry in the table gets an empty text.
    return "";
}
