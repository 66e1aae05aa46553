/*
 * Builds and recognises the tutorial's event names. levelStartEvent formats the start name of a
 * level. isGameEvent accepts either a name from the fixed list or one of two numbered patterns. It
 * parses those patterns with small helpers that advance a shared position and fail without
 * matching the rest.
 */
#include "td/Tutorial/TutorialEvents.h"

#include <algorithm>

namespace {

/// Reads a positive decimal number without leading zeros at pos; advances pos. False when none.
bool number(const std::string& s, size_t& pos)
{
    const size_t start = pos;
    // Reads at most six digits. In "wave_vanish_1234567" the seventh digit is left, so the
    // end-of-name check fails. "07" and "0" fail on the leading zero.
    while (pos < s.size() && s[pos] >= '0' && s[pos] <= '9' && pos - start < 6)
        ++pos;
    return pos > start && s[start] != '0';
}

bool literal(const std::string& s, size_t& pos, const char* text)
{
    const std::string t(text);
    if (s.compare(pos, t.size(), t) != 0)
        return false;
    pos += t.size();
    return true;
}

} // namespace

namespace tutorial {

std::string levelStartEvent(int episode, int level)
{
    // Episode 0 and level 0 give "level_1_1_start".
    return "level_" + std::to_string(episode + 1) + "_" + std::to_string(level + 1) + "_start";
}

const std::vector<std::string>& fixedEvents()
{
    // Built once, on the first call.
    static const std::vector<std::string> events = {
        "game_play",        "unlock_window_close", "shop_open",        "shop_state_changed",
        "shop_upgrade_bought", "tower_select",     "tower_select_3",   "tower_built",
        "buildspot_bought", "tower_upgraded",      "wave_forced",      "wave_1_spawned_0",
        "wave_1_spawned_2", "wave_1_spawned_10",   "gem_dropped",      "gem_collected",
        "spell_casted",
    };
    return events;
}

bool isGameEvent(const std::string& name)
{
    const auto& fixed = fixedEvents();
    if (std::find(fixed.begin(), fixed.end(), name) != fixed.end())
        return true;
    size_t pos = 0;
    if (literal(name, pos, "level_"))
        return number(name, pos) && literal(name, pos, "_") && number(name, pos) && literal(name, pos, "_start") &&
               pos == name.size();
    pos = 0;
    return literal(name, pos, "wave_vanish_") && number(name, pos) && pos == name.size();
}

} // namespace tutorial
