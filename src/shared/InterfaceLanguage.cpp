#include "shared/InterfaceLanguage.h"

#include <utility>

namespace {
// The whole text, case-sensitively: "english" is no language the program knows.
constexpr const char* RussianText = "Russian";
constexpr const char* EnglishText = "English";
} // namespace

InterfaceLanguage::InterfaceLanguage(std::string text) : text_(std::move(text)) {
    if (text_ == RussianText)
        kind_ = Russian;
    else if (text_ == EnglishText)
        kind_ = English;
}

InterfaceLanguage::InterfaceLanguage(Kind kind)
    : text_(kind == English   ? EnglishText
            : kind == Russian ? RussianText
                              : ""),
      kind_(kind) {}
