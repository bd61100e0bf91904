/*
 * Answers registry-style queries from a per-user settings file. They all go through find_setting,
 * which opens and reads the file afresh on each call, so nothing is cached and an edit shows at
 * the next query. A file that is missing or cannot be opened reads as one without keys.
 */
#include "zqregkey.h"

#include <charconv>
#include <fstream>
#include <optional>

#include "CommonFunc.h"
#include "rtl.h"
#include "winext.h"
#include "zqUtil.h"

namespace telvorn {

std::string RegSettingsFileName()
{
    std::string dir = GetEnvDef("XDG_CONFIG_HOME", "");
    if (dir.empty()) {
        const std::string home = GetEnvDef("HOME", "");
        if (home.empty()) return {};
        dir = home + "/.config";
    }
    return NormDirPath(dir) + "telvorn/settings.ini";
}

namespace {

// Looks up a key (and, when Name is given, a value in it) in the settings
// file: nullopt when the key or value is absent, else the value text.
std::optional<std::string> find_setting(TRegRoot Root, const std::string& Key, const std::string* Name)
{
    if (Root != TRegRoot::CurrentUser) return std::nullopt;
    std::ifstream in(RegSettingsFileName());
    std::string line;
    bool in_key = false;
    while (std::getline(in, line)) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        const std::string t = Trim(line);
        if (t.size() >= 2 && t.front() == '[' && t.back() == ']') {
            // A later section with the same key is searched as well, and the first matching line
            // in the file wins.
            in_key = SameTextLoc(Trim(std::string_view(t).substr(1, t.size() - 2)), Key);
            if (in_key && Name == nullptr) return std::string();
            continue;
        }
        if (!in_key || Name == nullptr) continue;
        const TNameVal nv = SplitNameValue(t, '=', {}, true, true);
        // A line without "=" never counts as a value, whatever SplitNameValue makes of it.
        if (t.find('=') != std::string::npos && SameTextLoc(nv.Name, *Name)) return nv.Value;
    }
    return std::nullopt;
}

}  // namespace

bool RegKeyExists(TRegRoot Root, const std::string& Key, int, int)
{
    return find_setting(Root, Key, nullptr).has_value();
}

bool RegValueExists(TRegRoot Root, const std::string& Key, const std::string& Name, int View, int Access)
{
    // RegKeyExists takes Access before View, the reverse of this function.
    return RegKeyExists(Root, Key, Access, View) && find_setting(Root, Key, &Name).has_value();
}

bool RegReadBool(TRegRoot Root, const std::string& Key, const std::string& Name, int, int, bool Default)
{
    const auto value = find_setting(Root, Key, &Name);
    if (!value) return Default;
    long long n = 0;
    const auto [end, ec] = std::from_chars(value->data(), value->data() + value->size(), n);
    // The whole text has to be the number: "-1" gives true, while "0x1" stops at the x and gives
    // Default, as does a number too large for long long.
    if (ec != std::errc() || end != value->data() + value->size()) return Default;
    return n != 0;
}

}  // namespace telvorn
