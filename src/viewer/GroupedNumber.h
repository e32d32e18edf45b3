#pragma once

#include "shared/InterfaceLanguage.h"

#include <QString>
#include <cstdint>

// A count as people read it in the language in force: "102 400 003" in Russian (with
// no-break spaces, so it never splits), "102,400,003" in English.
QString GroupedNumber(int64_t number, const InterfaceLanguage& language);
// A count that may still be going on, marked "…" until it is done.
QString GroupedCount(int64_t number, bool done, const InterfaceLanguage& language);
