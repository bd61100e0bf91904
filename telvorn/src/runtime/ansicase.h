// Case of texts in the ANSI code page, which on this system is the Western
// code page 1252: the case mapping of the user's locale (the matching Western
// locale, whatever the environment says), or of the letters A to Z alone
// (Plain). The string list and the system utilities compare names with it,
// below the common functions that offer it to the rest of telvorn.
#pragma once

#include <string>
#include <string_view>

namespace telvorn {

std::string UpperCaseLoc(std::string_view S, bool Plain);
std::string LowerCaseLoc(std::string_view S, bool Plain);
char UpperCharLoc(char Ch);
// Equal lengths and equal characters after UpperCharLoc.
bool SameTextLoc(std::string_view A, std::string_view B);

}  // namespace telvorn
