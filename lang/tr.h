// The lookup of a source text in the current language's catalogue.
#pragma once

#include <initializer_list>
#include <string>
#include <string_view>

#include "lang/language.h"

// Marks a text for extraction where it is only named (a table of texts);
// the code that shows it passes it through lang::Tr.
#define N_(text) text

namespace lang {

// Makes a language current for the whole program; the default is CsAscii.
void SetLanguage(Language language);
Language CurrentLanguage();

// The text the screen shows for a source text: the source text itself in
// CsAscii or where the catalogue has no translation; in En a code page 437
// text, like the source's; in Cs UTF-8 (see TextIsUtf8). The view stays valid
// until the language changes.
std::string_view Tr(std::string_view source);
// The same for a text that has a context, where one source text needs two
// translations.
std::string_view TrIn(std::string_view context, std::string_view source);

// A translated text with its "%s" filled in by the values, in order; a
// translation may move a value within its text but not before another.
std::string Fill(std::string_view pattern, std::initializer_list<std::string_view> values);

// Whether Tr's texts are UTF-8 rather than code page 437.
bool TextIsUtf8();

// A text from Tr for a line on standard error: UTF-8 for
// Cs where the messages' stream takes UTF-8 (SetMessagesUtf8), else without
// its accents; unchanged in the other languages.
std::string ForMessage(std::string_view text);
// Whether the standard streams take UTF-8 (the locale's character set says
// so); assumed until a program says otherwise.
void SetMessagesUtf8(bool utf8);

// A text from Tr in the printer's characters: code page 852 for Cs (a
// character it lacks loses its accent), unchanged otherwise.
std::string ForPrinter(std::string_view text);
// What a report sends after its initialisation so that the printer prints
// ForPrinter's characters: for Cs, code page 852 assigned to table 1 and
// selected, and codes 128 to 159 printed as characters; nothing otherwise.
std::string_view PrinterCharacterTable();

}  // namespace lang
