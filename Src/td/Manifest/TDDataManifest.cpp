/*
 * Defines the lists the manifest header declares, each built once in a function-local static and
 * returned by const reference, so every caller shares one instance and nothing is built until
 * first asked for. Most lists are literal tables whose order is the order callers see.
 * startupItems is assembled from fontNames and a fixed list of screens, and missingStartupFiles
 * walks that list against the file manager singleton each time it is called. levelFile and the two
 * id lists forward to values from td's game constants.
 */
#include "td/Manifest/TDDataManifest.h"

#include "Core/File/FileManager.h"
#include "Core/File/ImageContainer.h"
#include "Core/File/TextEncoding.h"

#include <cstdio>

namespace td::manifest {

// The first entry is empty, so a caller walking the list in order meets the bare name, with
// nothing appended, before any of the five extensions.
const std::vector<std::string>& imageExtensions()
{
    static const std::vector<std::string> v = {"", ".dds", ".jpg", ".gif", ".png", ".tga"};
    return v;
}

// hardcore only chooses between GameMode::Hardcore and GameMode::Normal; episode, level and the
// "xml" extension pass to td::levelPath unchanged, so any range check on them is that function's.
std::string levelFile(int episode, int level, bool hardcore)
{
    return td::levelPath(hardcore ? td::GameMode::Hardcore : td::GameMode::Normal, episode, level, "xml");
}

// The order here is also the order in which startupItems appends the font files, right after the
// strings table.
const std::vector<std::string>& fontNames()
{
    static const std::vector<std::string> v = {"main_32_1", "main_32_2", "main_42_1", "main_42_2", "main_42_3", "main_80"};
    return v;
}

// Bare file names only, with no folder part.
const std::vector<std::string>& musicFiles()
{
    static const std::vector<std::string> v = {"main_menu.ogg", "ingame.ogg", "ingame2.ogg", "ingame3.ogg"};
    return v;
}

// Eleven items in a fixed order: the strings table, then the six fonts, then the four layered
// screens.
const std::vector<StartupItem>& startupItems()
{
    // An immediately invoked lambda fills the static once, so the loops below run only on the
    // first call.
    static const std::vector<StartupItem> v = [] {
        std::vector<StartupItem> items = {{kStrings, false}};
        // Each font becomes a plain-file item, kFontFolder + name + ".fnt", for example
        // "td/data/fonts/main_32_1.fnt".
        for (const std::string& name : fontNames())
            items.push_back({std::string(kFontFolder) + name + ".fnt", false});
        // These four paths name layered images, so missingStartupFiles opens them as image
        // containers rather than testing for a single file.
        for (const char* screen : {"td/data/profiles", "td/main_menu", "td/data/mm", "td/episode_select"})
            items.push_back({screen, true});
        return items;
    }();
    return v;
}

// Nothing is cached: every call asks the file manager again, and the result keeps startupItems
// order, so an empty vector means every item was found.
std::vector<std::string> missingStartupFiles()
{
    file::FileManager& files = file::FileManager::instance();
    std::vector<std::string> missing;
    for (const StartupItem& item : startupItems())
    {
        // The file manager takes wide paths, while the returned list keeps the narrow form from
        // startupItems.
        const std::wstring path = toWide(item.path);
        bool present = false;
        if (item.layered)
        {
            const std::unique_ptr<file::ImageContainer> image = file::openImageContainer(files, path);
            // A container that opens but reports itself invalid counts as missing, the same as a
            // null result from openImageContainer.
            present = image && image->isValid();
        }
        else
        {
            // Plain items only need to exist; their contents are not read here.
            present = files.fileExists(path);
        }
        if (!present)
            missing.push_back(item.path);
    }
    return missing;
}

// Every name here also appears in knownSheetColumns.
const std::vector<std::string>& requiredSheetColumns()
{
    static const std::vector<std::string> v = {"psd", "img", "onFire", "onAmmo", "onHit"};
    return v;
}

// Names are compared as written, so the mixed case ("onFire", "explodeStr") is part of each name.
const std::vector<std::string>& knownSheetColumns()
{
    static const std::vector<std::string> v = {
        "parent", "type", "id", "strength", "cooldown", "health", "speed", "r", "special", "psd", "img",
        "haste_buff", "fire_dmg_only", "explodeStr", "explodeRadius", "debufftower", "poisonImmun", "regen",
        "raiseDead", "invisible", "invisibleArea", "blocktower", "healer", "commander", "summon", "carrier",
        "straight", "ice", "stone", "pierce", "aoe", "splash", "firesplash", "dot", "hold", "stun", "boostTower",
        "showInvisible", "air", "aimed", "rotating", "ammoid", "tierUpdates", "tierK", "tierCost", "cost",
        "require", "levelid", "level", "timeout", "fps", "teleportEnemy", "goldIncome", "stars", "dropChance",
        "fillColor", "onFire", "onAmmo", "onHit", "addons"};
    return v;
}

// The empty string in the result-window group is a key in its own right, as its comment says, and
// is kept in the list like any other.
const std::vector<std::string>& fixedStringKeys()
{
    static const std::vector<std::string> v = {
        // start-up and shell
        "game_caption", "HardcoreUnlockMessage", "HardcoreTitle", "HardcoreDescMessage", "profiles_maxcount",
        "profiles_error",
        // battle
        "towerUpgradeInfoRange", "towerUpgradeInfoDamage", "towerUpgradeInfoRof", "towerUpgradeInfoIncome",
        "convertCristallToMoneyDialogTitle", "convertCristallToMoneyDialogText", "game_nextwave", "game_incoming",
        "game_wave", "ingame_caption", "level_d",
        // result window ("" is the hardcore difficulty name)
        "gems", "game_best_score", "game_win", "game_lose", "diff_easy", "diff_normal", "diff_hard", "",
        "game_kill_score", "game_life_bonus", "game_total_score", "game_combo_bonus",
        // campaign
        "comingSoon", "unlockEpisodeText", "episodes_caption", "episodeSelectNew", "level_tab_0", "level_tab_1",
        "level_tab_2", "unlock_caption", "unlock_button",
        // shop
        "shop", "shop_tab_0", "shop_tab_1", "shop_tab_2",
        // tutorial
        "tutorial_skip_label", "tutorial_skip_caption", "tutorial_skip_message",
        // menus
        "greet_1", "greet_2", "unnamed_player", "profiles_caption", "profiles_select", "empty_profile",
        "profile_delete_caption", "profile_delete_message", "default_player", "profile_edit_caption",
        // options
        "options_OptionsTitle", "options_OptionsSounds", "options_OptionsGameType", "options_OptionsWindowType",
        "options_OptionsOk", "options_caption", "options_window_add", "options_fs", "IllegalResolutionMessage",
        "b1_ok"};
    return v;
}

// Tags that carry numbers are not listed here; only these ten fixed names are.
const std::vector<std::string>& fixedSoundTags()
{
    static const std::vector<std::string> v = {"simple", "buildTower", "upgradeTower", "sellTower", "buySpot",
                                               "teleportEnemy", "context_in", "context_out", "winSound", "loseSound"};
    return v;
}

// Sixteen fixed emitter names, matched exactly as written.
const std::vector<std::string>& fixedEmitters()
{
    static const std::vector<std::string> v = {"active", "active_btn", "active_lvl", "blik_6", "fog_01", "blik_1",
                                               "blik_2", "blik_4", "t_line", "portal_1", "blow_bub", "hammer",
                                               "mg_00", "damage_h", "build", "upgrade"};
    return v;
}

// Aggregate initialisation fills path, required and layers in that order; entries that give no
// fourth list leave menuButtons empty.
const std::vector<LayeredImage>& layeredImages()
{
    // "td/data/mm" lists "text/caption" and "text/message", the slots the tutorial check measures
    // the skip confirmation's caption and message against; "td/data/tutorial" is listed with no
    // layers, so no layer inside it is named here.
    static const std::vector<LayeredImage> v = {
        {"td/ui", true,
         {"button/pause_btn", "button/play_btn", "button/speed_btn", "button/options_btn", "button/pause_btn_ac",
          "button/play_btn_ac", "button/speed_btn_ac", "button/options_btn_ac", "text/mana", "text/waves",
          "text/coins", "text/crystals"}},
        {"td/data/sides", false, {"l", "r"}},
        {"td/main_menu", true,
         {"en", "text/greet"},
         {"play", "cloze", "options", "shop"}},
        {"td/data/profiles", true,
         {"text/caption", "text/select", "text/profile1", "text/profile2", "text/profile3", "text/profile4",
          "text/profile5"},
         {"p1", "p2", "p3", "p4", "p5", "create", "rename", "delete", "back", "confirm"}},
        {"td/data/mm", true,
         {"back", "input", "text/caption", "text/message", "button/b1_ok/label", "button/b1_normal",
          "button/b1_over"},
         {"cancel", "ok"}},
        {"td/episode_select", true,
         {"plates/lock", "plates/new", "button/back", "button/shop", "button/play", "button/arrow_left",
          "button/arrow_right", "text/caption", "text/stars", "text/levelName"}},
        {"td/level_select", true,
         {"skulls", "button/back", "button/upgrade", "button/locked_d", "button/unlocked_d", "text/episode",
          "text/gems", "plate/super", "plate/complete", "plate/incomplete", "plate/locked", "plate/new",
          "stars_plate/plate", "stars_plate/star", "tabs/up_button_ac", "tabs/up_button_in"}},
        {"td/shop", true,
         {"back_header", "back_footer", "button/back_ac", "button/return_ac", "button/down_in", "button/up_in",
          "text/caption", "text/gems", "tabs/up_button_ac", "tabs/up_button_in", "item_plate/Layer_1",
          "item_plate/stars/clear_star", "item_plate/buy_ac", "item_plate/buy_in", "item_plate/grem"}},
        {"td/data/ingame", true,
         {"main_menu_ico", "text/caption"},
         {"resume", "close", "restart", "mmenu", "options", "levels"}},
        {"td/ui_levelresult", true,
         {"back_win", "back_lose", "diffictly", "diffictly_lose", "victory_label", "defeat_label", "star0", "star1",
          "star2", "button/done", "button/close", "button/restart", "button/menu", "text/levelResult",
          "text/levelName", "text/gameName", "text/killScore", "text/goldBonus", "text/lifeBonus",
          "text/totalScore", "text/gems", "text/bestScore"}},
        {"td/data/message", true, {"button/ok", "text/caption", "text/button", "text/message"}},
        {"td/options", true,
         {"title", "main_options/options_title", "main_options/sounds_and_music", "main_options/game_type",
          "main_options/window_type", "buttons/menu/menu_in", "buttons/menu/menu_ac", "buttons/menu/menu_sh",
          "buttons/close/ok_in", "buttons/close/ok_ac", "buttons/close/close_caption", "buttons/cheat/cheat_in",
          "buttons/cheat/cheat_ac", "buttons/music_dec/b_in", "buttons/music_dec/b_ac", "buttons/music_inc/b_in",
          "buttons/music_inc/b_ac", "buttons/sound_dec/b_in", "buttons/sound_dec/b_ac", "buttons/sound_inc/b_in",
          "buttons/sound_inc/b_ac", "main_options/sound/sound_bar", "main_options/sound/sound_begunok",
          "main_options/sound/sound_back", "main_options/music/music_bar", "main_options/music/music_begunok",
          "main_options/music/music_back", "main_options/window/window_in", "main_options/window/window_nonselected",
          "main_options/window/window_ac", "main_options/window/window_sh", "main_options/fullscreen/main_menu_in",
          "main_options/fullscreen/fullscreen_nonselected", "main_options/fullscreen/fullscreen_ac",
          "main_options/fullscreen/main_menu_sh"}},
        {"td/data/tutorial", false, {}},
        {"td/data/tutorial/skip", false, {"button/b4_over", "button/b4_normal"}},
    };
    return v;
}

// Eight folders, returned in loading order.
const std::vector<std::string>& spriteFolders()
{
    static const std::vector<std::string> v = {"td/units/t1units", "td/units/t2units", "td/units/t3units",
                                               "td/towers/artillery", "td/towers/dart", "td/towers/cannon",
                                               "td/towers/support", "td/data/ui_parts"};
    return v;
}

// Frames are full layer names including their group, so "spots/s" names the "s" layer inside
// "spots" in the "td/spots" set.
const std::vector<NamedSet>& namedSets()
{
    static const std::vector<NamedSet> v = {
        {"td/ui",
         {"ui/wave_hint", "ui/money", "ui/immune", "ui/radius_boost", "ui/power_boost", "ui/radius", "ui/lvl2",
          "ui/lvl3", "ui/sell", "ui/buy", "ui/brush", "ui/power_buff", "ui/tower_01", "ui/tower_02", "ui/tower_03",
          "ui/tower_04", "ui/tower_05", "ui/tower_06", "ui/tower_07", "ui/tower_08", "ui/tower_09", "ui/tower_10",
          "ui/tower_11", "ui/tower_12", "ui/acid_01", "ui/beam_01", "ui/aoe_01", "ui/burn_01", "ui/dazed_01",
          "ui/hammer_01", "ui/money_01", "ui/portal_01", "ui/wing_01", "ui/might_01", "ui/might_02",
          "ui/context_money", "ui/context_gem"}},
        {"td/spots", {"spots/s", "spots/g", "spots/p"}},
        {"td/shadows", {"shadows/money_shadow", "shadows/wywern_shadow", "shadows/dragon_shadow"}},
    };
    return v;
}

// Only "td/tower3_1b" names a clip ("fire"); the other seven use "" and so are played from their
// root layers.
const std::vector<PathSet>& pathSets()
{
    static const std::vector<PathSet> v = {{"td/enemy_spot", ""}, {"td/spell_cast", ""},  {"td/mob_heal", ""},
                                           {"td/mob_dot", ""},    {"td/disabletower", ""}, {"td/tower_debuff", ""},
                                           {"td/crystall", ""},   {"td/tower3_1b", "fire"}};
    return v;
}

// Twenty-eight entries, counting the empty name between "s_point" and "base_point".
const std::vector<std::string>& spriteAnimations()
{
    static const std::vector<std::string> v = {
        "rotate", "f_00", "f_01", "f_02", "f_03", "f_04", "f_05", "f_06", "f_07", "f_08", "f_09", "f_10", "f_11",
        "f_12",   "f_13", "f_14", "f_15", "blast", "idle", "shot", "pivot", "fire", "s_point", "", "base_point",
        "walk",   "death", "special"};
    return v;
}

const std::vector<int>& hardwiredUnitIds()
{
    // Three ids taken from game constants, in portal, carried, skeleton order.
    static const std::vector<int> v = {td::kPortalUnitId, td::kCarriedUnitId, td::kSkeletonUnitId};
    return v;
}

const std::vector<int>& hardcoreAnnouncedIds()
{
    // The vector is copied from the constant array between std::begin and std::end, so its length
    // always follows the array's.
    static const std::vector<int> v(std::begin(td::kHardcoreAnnouncedIds), std::end(td::kHardcoreAnnouncedIds));
    return v;
}

} // namespace td::manifest
