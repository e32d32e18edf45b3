#pragma once

#include "shared/InterfaceLanguage.h"

// The main window's texts that follow the interface language, in the order they are applied.
// Every Russian text is the text of the window layout, so applying Russian restores it.
struct LanguageText {
    const char* objectName; // the component, "Form1" for the window itself
    enum Property { Caption, Hint } property;
    Bilingual text;
};

inline constexpr LanguageText LanguageTexts[] = {
    {"Form1", LanguageText::Caption, {"Tarvelix", "Tarvelix"}},
    {"ToolButton1",
     LanguageText::Hint,
     {"Выбор файла, в который будут записаны результаты", "Choice result filename"}},
    {"ToolButton2",
     LanguageText::Hint,
     {"Открыть файл с результатами для просмотра", "Open result file for viewing"}},
    {"ToolButton4", LanguageText::Hint, {"Начать процесс", "Start process"}},
    {"ToolButton5", LanguageText::Hint, {"Очистка списка введенных чисел", "Clear set of digits"}},
    {"ToolButton6",
     LanguageText::Hint,
     {"Формирование полного ряда чисел", "Generate full set of digits"}},
    {"ToolButton8", LanguageText::Hint, {"Выход", "Exit"}},
    {"GroupBox1", LanguageText::Caption, {" Выберите тип игры ", " Choice game type "}},
    {"RadioButton1", LanguageText::Caption, {"5 из 36", "5 of 36"}},
    {"RadioButton2", LanguageText::Caption, {"6 из 40", "6 of 40"}},
    {"RadioButton3", LanguageText::Caption, {"Пик 5", "Peak 5"}},
    {"AddButton", LanguageText::Caption, {"Добавить", "Add"}},
    {"DeleteButton", LanguageText::Caption, {"Удалить", "Delete"}},
    {"StaticText1", LanguageText::Caption, {"Поле ввода:", "Input field:"}},
    {"StaticText2", LanguageText::Caption, {"Введены числа:", "Added digits:"}},
    {"InputEdit", LanguageText::Hint, {"Поле для ввода чисел", "Digits input filed"}},
    {"ListBox1",
     LanguageText::Hint,
     {"Поле, содержащее ранее введенные числа", "Field with earlier added digits"}},
};

// The Russian layout text of a component's caption or hint, so the layout and the language
// switch read from one table.
const char* LayoutText(const char* objectName, LanguageText::Property property);
