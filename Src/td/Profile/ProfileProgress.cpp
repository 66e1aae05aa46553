/*
 * Reads and writes the current profile's element in the document held by file::Profiles, which
 * mCurrent points at. Each accessor finds a named child of that element through child(). Many
 * getters create the child with a default on first read and write a clamped value back when the
 * stored one is out of range, logging it. Setters change an attribute and call save(), which
 * writes only while autoSave is on; commit() always writes. switchTo, renameCurrent and
 * resetCurrent reread mCurrent from mProfiles.current() after changing the profiles, and
 * ensureStructure adds the base elements.
 */
#include "td/Profile/ProfileProgress.h"

#include "Core/App/Log.h"
#include "Core/File/XmlReader.h"
#include "td/Data/DataFiles.h"
#include "td/Profile/Profiles.h"

#include <tinyxml2.h>

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace {

// A new profile plays normal; a stored 0 still means easy.
constexpr int kDefaultMode = td::modeIndex(td::GameMode::Normal);

using tinyxml2::XMLElement;

/// The first child with that name whose int attribute key equals value.
XMLElement* findKeyed(XMLElement* parent, const char* name, const char* key, int value)
{
    // A linear scan in document order: when records repeat a key, the first one wins and later
    // ones are never read or changed.
    for (XMLElement* c = parent->FirstChildElement(name); c; c = c->NextSiblingElement(name))
        if (xml::intAttr(c, key) == value)
            return c;
    return nullptr;
}

// A missing "v" reads 1.0. NaN or infinity becomes 1, and a finite value outside 0..1 is clamped
// (1.5 gives 1, -0.2 gives 0). The fixed value is written back, so the same bad value is not
// logged on the next read.
float clampVolume(XMLElement* e, const char* what)
{
    float v = xml::floatAttr(e, "v", 1.0f);
    if (!std::isfinite(v) || v < 0.0f || v > 1.0f)
    {
        float fixed = std::isfinite(v) ? std::clamp(v, 0.0f, 1.0f) : 1.0f;
        CV_LOG_ERROR(L"profile: %s volume %g is out of range; %g is used\n", td::widen(what),
                     static_cast<double>(v), static_cast<double>(fixed));
        e->SetAttribute("v", fixed);
        v = fixed;
    }
    return v;
}

} // namespace

ProfileProgress::ProfileProgress(file::Profiles& profiles) : mProfiles(profiles)
{
    // ensureStructure then adds "levels" and "towers" if absent and stamps the version, so later
    // lookups of "levels" find an element.
    mCurrent = mProfiles.current();
    ensureStructure();
}

// The result of save is dropped; unlike save(), this writes whatever autoSave says.
void ProfileProgress::commit() { (void)mProfiles.save(); }

void ProfileProgress::save(bool urgent)
{
    // A failed write is logged once by the profiles; the document in memory keeps the change.
    if (autoSave)
        (void)mProfiles.save(urgent ? file::Profiles::SaveWhen::Now : file::Profiles::SaveWhen::Soon);
}

// Only the first child with that name is used; with create, a missing one is appended at the end
// of the profile element, otherwise null is returned.
XMLElement* ProfileProgress::child(const char* name, bool create)
{
    XMLElement* e = mCurrent->FirstChildElement(name);
    if (!e && create)
    {
        e = mProfiles.document().NewElement(name);
        mCurrent->InsertEndChild(e);
    }
    return e;
}

// ---- Level results ----

XMLElement* ProfileProgress::levelRecord(int episode, int level, int mode)
{
    // Records match on level, episode and mode together. A missing record is created here, so even
    // a read through levelResult adds a record holding only those three attributes to the
    // document.
    XMLElement* levels = child("levels", true);
    for (XMLElement* c = levels->FirstChildElement(); c; c = c->NextSiblingElement())
        if (xml::intAttr(c, "n") == level && xml::intAttr(c, "episode") == episode && xml::intAttr(c, "mode") == mode)
            return c;
    XMLElement* r = mProfiles.document().NewElement("level");
    r->SetAttribute("n", level);
    r->SetAttribute("episode", episode);
    r->SetAttribute("mode", mode);
    levels->InsertEndChild(r);
    return r;
}

StoredLevelResult ProfileProgress::levelResult(int episode, int level, int mode)
{
    XMLElement* r = levelRecord(episode, level, mode);
    StoredLevelResult s;
    s.result.kills = xml::intAttr(r, "kills");
    s.result.combo = xml::intAttr(r, "combo");
    s.result.healthBonus = xml::intAttr(r, "healthBonus");
    s.result.gems = xml::intAttr(r, "gems");
    // Out-of-range stored values are corrected in the returned copy only: stars land in 0..3 and a
    // negative high reads 0, while the element keeps what it had.
    s.result.stars = std::clamp(xml::intAttr(r, "stars"), 0, 3);
    s.result.mode = mode;
    s.high = std::max(0, xml::intAttr(r, "high"));
    return s;
}

void ProfileProgress::saveLevelResult(int episode, int level, int mode, const LevelResult& result)
{
    XMLElement* r = levelRecord(episode, level, mode);
    r->SetAttribute("combo", result.combo);
    r->SetAttribute("kills", result.kills);
    r->SetAttribute("healthBonus", result.healthBonus);
    r->SetAttribute("gems", result.gems);
    // The sum is taken in long long so two large ints cannot overflow. For example, stored high
    // 120 with kills 80 and healthBonus 30 gives a run of 110, and high stays 120. A result above
    // INT_MAX is capped before it is stored.
    const long long run = static_cast<long long>(result.kills) + result.healthBonus;
    const long long high = std::max<long long>(xml::intAttr(r, "high"), run);
    r->SetAttribute("high", static_cast<int>(std::min<long long>(high, 2147483647LL)));
    // Stars never go down: a stored 2 and a new run of 1 keeps 2, and the result is clamped to
    // 0..3.
    r->SetAttribute("stars", std::clamp(std::max(xml::intAttr(r, "stars"), result.stars), 0, 3));
    mCurrent->SetAttribute("lastEpisode", episode);
    // The result is saved for itself, not as a side effect of adding gems.
    if (result.gems != 0)
    {
        XMLElement* g = child("gems", true);
        // The sum is taken in long long and clamped to 0..kMaxGems, so 999999990 plus 20 stores
        // 999999999, and a negative gems value can lower the amount but not below 0.
        const long long sum = static_cast<long long>(xml::intAttr(g, "amount")) + result.gems;
        g->SetAttribute("amount", static_cast<int>(std::clamp<long long>(sum, 0, kMaxGems)));
    }
    save(true);
}

int ProfileProgress::firstUnstarredLevel(int episode, int mode, int levelCount)
{
    // Each check goes through levelResult and so adds any missing record. With levels 0 and 1
    // starred and 2 not, the answer is 2; with every level starred and levelCount 5 it is 4; a
    // levelCount of 0 gives 0.
    for (int i = 0; i < levelCount; ++i)
        if (levelResult(episode, i, mode).result.stars == 0)
            return i;
    return std::max(0, levelCount - 1);
}

int ProfileProgress::totalStars(int episode)
{
    int sum = 0;
    // Every record counts, one per mode, so a level starred in two modes adds both; reading never
    // creates "levels".
    if (XMLElement* levels = child("levels", false))
        for (XMLElement* c = levels->FirstChildElement(); c; c = c->NextSiblingElement())
            if (episode == -1 || xml::intAttr(c, "episode") == episode)
                sum += std::clamp(xml::intAttr(c, "stars"), 0, 3);
    return sum;
}

std::map<std::tuple<int, int, int>, int> ProfileProgress::levelStars()
{
    std::map<std::tuple<int, int, int>, int> out;
    if (XMLElement* levels = child("levels", false))
        for (XMLElement* c = levels->FirstChildElement(); c; c = c->NextSiblingElement())
        {
            // operator[] starts a new key at 0, and duplicate records for one key keep the larger
            // clamped star count.
            int& stars = out[{xml::intAttr(c, "episode"), xml::intAttr(c, "n"), xml::intAttr(c, "mode")}];
            stars = std::max(stars, std::clamp(xml::intAttr(c, "stars"), 0, 3));
        }
    return out;
}

int ProfileProgress::lastEpisode()
{
    // Negative stored values read as 0.
    return std::max(0, xml::intAttr(mCurrent, "lastEpisode"));
}

void ProfileProgress::dropUnknownLevels(const std::function<bool(int, int, int)>& levelExists)
{
    XMLElement* levels = child("levels", false);
    if (!levels || !levelExists)
        return;
    for (XMLElement* c = levels->FirstChildElement(); c;)
    {
        // The next sibling is taken before the delete, because DeleteChild frees c. Nothing is
        // saved here, so the removal stays in memory until a later save.
        XMLElement* next = c->NextSiblingElement();
        const int ep = xml::intAttr(c, "episode"), n = xml::intAttr(c, "n"), m = xml::intAttr(c, "mode");
        if (!levelExists(ep, n, m))
        {
            CV_LOG_ERROR(L"profile: a result for level %d of episode %d (mode %d), which does not exist, is ignored\n",
                         n + 1, ep + 1, m);
            levels->DeleteChild(c);
        }
        c = next;
    }
}

// ---- Gems ----

int ProfileProgress::gems()
{
    // The created element is not saved; neither is a corrected amount below.
    XMLElement* g = child("gems", false);
    if (!g)
    {
        // A new profile starts with no gems.
        g = child("gems", true);
        g->SetAttribute("amount", 0);
    }
    int v = xml::intAttr(g, "amount");
    if (v < 0)
    {
        CV_LOG_ERROR(L"profile: gem amount %d is negative; 0 is used\n", v);
        g->SetAttribute("amount", 0);
        v = 0;
    }
    if (v > kMaxGems)
    {
        CV_LOG_ERROR(L"profile: gem amount %d is more than a profile holds; %d is used\n", v, kMaxGems);
        g->SetAttribute("amount", kMaxGems);
        v = kMaxGems;
    }
    return v;
}

void ProfileProgress::setGems(int amount)
{
    child("gems", true)->SetAttribute("amount", std::clamp(amount, 0, kMaxGems));
    save();
}

void ProfileProgress::addGems(int delta)
{
    XMLElement* g = child("gems", false);
    // A negative stored amount counts as 0 (stored -5 plus 10 gives 10). An amount above the cap
    // is not lowered first, but the final clamp to 0..kMaxGems covers it.
    const long long now = g ? std::max(0, xml::intAttr(g, "amount")) : 0;
    child("gems", true)->SetAttribute("amount", static_cast<int>(std::clamp<long long>(now + delta, 0, kMaxGems)));
    save();
}

// ---- Settings ----

float ProfileProgress::volume(const char* element)
{
    XMLElement* e = child(element, false);
    if (!e)
    {
        // The element and its 1.0 default are created but not saved until some later save.
        e = child(element, true);
        e->SetAttribute("v", 1.0f);
    }
    return clampVolume(e, element);
}

void ProfileProgress::setVolume(const char* element, float v)
{
    // The same rule as a read: NaN or infinity stores 1, and a finite value is clamped to 0..1.
    child(element, true)->SetAttribute("v", std::isfinite(v) ? std::clamp(v, 0.0f, 1.0f) : 1.0f);
    save();
}

float ProfileProgress::soundVolume() { return volume("sound"); }
void ProfileProgress::setSoundVolume(float v) { setVolume("sound", v); }
float ProfileProgress::musicVolume() { return volume("music"); }
void ProfileProgress::setMusicVolume(float v) { setVolume("music", v); }

td::GameMode ProfileProgress::mode()
{
    XMLElement* e = child("mode", false);
    if (!e)
    {
        e = child("mode", true);
        e->SetAttribute("v", kDefaultMode);
    }
    int v = xml::intAttr(e, "v");
    // Valid stored values run from 0 up to the hard mode's index. Anything else, hardcore's index
    // included, is rewritten to normal.
    if (v < 0 || v > td::modeIndex(td::GameMode::Hard))
    {
        CV_LOG_ERROR(L"profile: mode %d is not easy, normal or hard; normal is used\n", v);
        e->SetAttribute("v", kDefaultMode);
        v = kDefaultMode;
    }
    return td::gameModeFrom(v);
}

void ProfileProgress::setMode(td::GameMode m)
{
    // The menus choose easy, normal or hard; hardcore belongs to a level, not to the profile.
    child("mode", true)->SetAttribute("v", td::isHardcore(m) ? kDefaultMode : td::modeIndex(m));
    save();
}

bool ProfileProgress::fullScreen()
{
    // Reading creates "fs", so hasFullScreenSetting only tells a fresh profile apart if it is
    // asked before the first fullScreen call.
    XMLElement* e = child("fs", false);
    if (!e)
    {
        e = child("fs", true);
        e->SetAttribute("v", true);
    }
    return xml::boolAttr(e, "v", true);
}

bool ProfileProgress::hasFullScreenSetting() { return child("fs", false) != nullptr; }

void ProfileProgress::setFullScreen(bool on)
{
    child("fs", true)->SetAttribute("v", on);
    save();
}

// ---- Tutorial ----

bool ProfileProgress::tutorialAvailable()
{
    XMLElement* t = child("tutorial", false);
    // Unlike the step and param reads, this one creates nothing; an absent element or attribute
    // reads as available.
    return t ? xml::boolAttr(t, "avail", true) : true;
}

void ProfileProgress::setTutorialAvailable(bool on)
{
    child("tutorial", true)->SetAttribute("avail", on);
    save();
}

int ProfileProgress::tutorialStepState(int id)
{
    // The first read of a step creates "tutorial" (available) and the step with state 0, and
    // saves.
    XMLElement* t = child("tutorial", false);
    if (!t)
    {
        t = child("tutorial", true);
        t->SetAttribute("avail", true);
    }
    if (XMLElement* s = findKeyed(t, "step", "id", id))
        return xml::intAttr(s, "state");
    XMLElement* s = mProfiles.document().NewElement("step");
    s->SetAttribute("id", id);
    s->SetAttribute("state", 0);
    t->InsertEndChild(s);
    save();
    return 0;
}

void ProfileProgress::setTutorialStepState(int id, int state)
{
    // The getter runs first so the step is sure to exist; without it, findKeyed below could return
    // null.
    tutorialStepState(id);
    findKeyed(child("tutorial", true), "step", "id", id)->SetAttribute("state", state);
    save();
}

int ProfileProgress::param(const std::string& name)
{
    XMLElement* t = child("tutorial", false);
    if (!t)
    {
        t = child("tutorial", true);
        t->SetAttribute("avail", true);
    }
    // Params share the "tutorial" element with steps and are matched by name; a missing one is
    // created with 0 and saved.
    for (XMLElement* p = t->FirstChildElement("param"); p; p = p->NextSiblingElement("param"))
        if (xml::strAttr(p, "name") == name)
            return xml::intAttr(p, "v");
    XMLElement* p = mProfiles.document().NewElement("param");
    p->SetAttribute("name", name.c_str());
    p->SetAttribute("v", 0);
    t->InsertEndChild(p);
    save();
    return 0;
}

void ProfileProgress::setParam(const std::string& name, int value)
{
    param(name);
    XMLElement* t = child("tutorial", true);
    // Every param carrying this name is set, not only the first one that param() reads.
    for (XMLElement* p = t->FirstChildElement("param"); p; p = p->NextSiblingElement("param"))
        if (xml::strAttr(p, "name") == name)
            p->SetAttribute("v", value);
    save();
}

// ---- Visits and events ----

namespace {

std::string visitName(int episode, td::GameMode mode)
{
    char buf[40];
    // For example, episode 2 in a mode with letter 'n' gives "episode2n"; 40 bytes hold any int
    // and the letter.
    std::snprintf(buf, sizeof buf, "episode%d%c", episode, td::modeLetter(mode));
    return buf;
}

} // namespace

int ProfileProgress::episodeVisited(int episode, td::GameMode mode)
{
    XMLElement* e = child("episodeVisited", false);
    // Without the element the answer is 0; a missing attribute reads as xml::intAttr's default.
    return e ? xml::intAttr(e, visitName(episode, mode).c_str()) : 0;
}

void ProfileProgress::setEpisodeVisited(int episode, td::GameMode mode, int value)
{
    child("episodeVisited", true)->SetAttribute(visitName(episode, mode).c_str(), value);
    save();
}

bool ProfileProgress::eventSeen(int n)
{
    XMLElement* e = child("episodeVisited", false);
    // Events are "event<n>" attributes on the same "episodeVisited" element as the visit counts.
    return e && xml::boolAttr(e, ("event" + std::to_string(n)).c_str());
}

void ProfileProgress::setEventSeen(int n)
{
    child("episodeVisited", true)->SetAttribute(("event" + std::to_string(n)).c_str(), true);
    save();
}

bool ProfileProgress::announced(int id)
{
    XMLElement* e = child("announced", false);
    return e && xml::boolAttr(e, ("id" + std::to_string(id)).c_str());
}

void ProfileProgress::setAnnounced(const std::vector<int>& ids)
{
    // An empty list neither creates "announced" nor saves.
    if (ids.empty())
        return;
    XMLElement* e = child("announced", true);
    for (int id : ids)
        e->SetAttribute(("id" + std::to_string(id)).c_str(), true);
    save();
}

std::vector<int> ProfileProgress::notAnnounced(const std::vector<int>& ids)
{
    std::vector<int> fresh;
    for (int id : ids)
        if (!announced(id))
            fresh.push_back(id);
    return fresh;
}

// ---- Spots ----

void ProfileProgress::ownSpot(const std::string& name, int episode, int level, td::GameMode battleMode)
{
    // The owned check compares only whether the modes are hardcore, so a spot already owned from
    // another non-hardcore mode is not added again.
    if (isSpotOwned(name, episode, level, battleMode))
        return;
    XMLElement* s = mProfiles.document().NewElement("spot");
    s->SetAttribute("name", name.c_str());
    s->SetAttribute("episode", episode);
    s->SetAttribute("level", level);
    s->SetAttribute("mode", td::modeIndex(battleMode));
    child("owned", true)->InsertEndChild(s);
    save();
}

bool ProfileProgress::isSpotOwned(const std::string& name, int episode, int level, td::GameMode battleMode)
{
    return ownedSpots(episode, level, battleMode).count(name) != 0;
}

std::set<std::string> ProfileProgress::ownedSpots(int episode, int level, td::GameMode battleMode)
{
    std::set<std::string> out;
    XMLElement* owned = child("owned", false);
    if (!owned)
        return out;
    const bool hard = td::isHardcore(battleMode);
    for (XMLElement* s = owned->FirstChildElement("spot"); s; s = s->NextSiblingElement("spot"))
    {
        if (xml::intAttr(s, "episode") != episode || xml::intAttr(s, "level") != level)
            continue;
        // Only hardcore-ness is compared: a spot bought in easy is owned in normal and hard but
        // not in hardcore, whatever exact mode was stored.
        if (td::isHardcore(td::gameModeFrom(xml::intAttr(s, "mode"))) == hard)
            out.insert(xml::strAttr(s, "name"));
    }
    return out;
}

// ---- Upgrades ----

void ProfileProgress::ensureUpgrades(const std::vector<int>& ids)
{
    // When "upgrades" already exists, ids missing from it are not added; setUpgradeLevel creates
    // such records later.
    if (child("upgrades", false))
        return;
    XMLElement* ups = child("upgrades", true);
    for (int id : ids)
    {
        XMLElement* u = mProfiles.document().NewElement("upgrade");
        u->SetAttribute("id", id);
        u->SetAttribute("level", -1);
        ups->InsertEndChild(u);
    }
    save();
}

int ProfileProgress::upgradeLevel(int id)
{
    XMLElement* ups = child("upgrades", false);
    XMLElement* u = ups ? findKeyed(ups, "upgrade", "id", id) : nullptr;
    // Levels below -1 read -1; no upper limit is applied here, unlike boughtLevels.
    return u ? std::max(-1, xml::intAttr(u, "level", -1)) : -1;
}

void ProfileProgress::setUpgradeLevel(int id, int level)
{
    XMLElement* ups = child("upgrades", true);
    XMLElement* u = findKeyed(ups, "upgrade", "id", id);
    if (!u)
    {
        u = mProfiles.document().NewElement("upgrade");
        u->SetAttribute("id", id);
        ups->InsertEndChild(u);
    }
    // Levels below -1 are stored as -1.
    u->SetAttribute("level", std::max(-1, level));
    save();
}

std::map<int, int> ProfileProgress::boughtLevels(const std::function<int(int)>& maxLevel)
{
    std::map<int, int> out;
    XMLElement* ups = child("upgrades", false);
    if (!ups)
        return out;
    for (XMLElement* u = ups->FirstChildElement("upgrade"); u; u = u->NextSiblingElement("upgrade"))
    {
        const int id = xml::intAttr(u, "id");
        int level = xml::intAttr(u, "level", -1);
        if (level < -1)
        {
            CV_LOG_ERROR(L"profile: upgrade %d has level %d; it reads as not bought\n", id, level);
            level = -1;
        }
        // An empty maxLevel skips this limit. Fixed levels go only into the map and are not
        // written back, so the log repeats on each call.
        if (maxLevel && level > maxLevel(id))
        {
            CV_LOG_ERROR(L"profile: upgrade %d has level %d, past its last step; the last step is used\n", id, level);
            level = maxLevel(id);
        }
        // emplace keeps the first record when an id repeats.
        out.emplace(id, level);
    }
    return out;
}

// ---- Profiles ----

std::vector<std::wstring> ProfileProgress::shownNames() const
{
    std::vector<std::wstring> names = mProfiles.listNames();
    // Profiles past the limit stay in the file; they are only left out of the list.
    if (names.size() > static_cast<size_t>(td::kMaxProfilesShown))
        names.resize(static_cast<size_t>(td::kMaxProfilesShown));
    return names;
}

bool ProfileProgress::canCreateProfile() const
{
    // All stored profiles count, including those that shownNames leaves out.
    return mProfiles.listNames().size() < static_cast<size_t>(td::kMaxProfilesShown);
}

void ProfileProgress::switchTo(const std::wstring& name)
{
    // mCurrent has to be reread after select, since the current element changes with the
    // selection.
    mProfiles.select(name);
    mCurrent = mProfiles.current();
    save();
    if (onProfileSwitched)
        onProfileSwitched();
}

bool ProfileProgress::createProfile(const std::wstring& name)
{
    const std::vector<std::wstring> names = mProfiles.listNames();
    const bool exists = std::find(names.begin(), names.end(), name) != names.end();
    // An existing name is switched to even when the list is full; only a new name needs room.
    if (!exists && !canCreateProfile())
        return false;
    // onProfileSwitched fires inside switchTo, before ensureStructure adds the base elements to a
    // new profile.
    switchTo(name);
    ensureStructure();
    save();
    return true;
}

void ProfileProgress::renameCurrent(const std::wstring& name)
{
    // The renamed profile is selected again and mCurrent reread from it.
    mProfiles.rename(name);
    mProfiles.select(name);
    mCurrent = mProfiles.current();
    save();
}

void ProfileProgress::deleteChosen()
{
    // Deletes the profile marked in the list, never an empty name.
    if (chosenName.empty())
        return;
    mProfiles.remove(chosenName);
    chosenName.clear();
    // Switches to whichever profile mProfiles reports as current after the removal, which also
    // fires onProfileSwitched.
    switchTo(mProfiles.currentName());
}

void ProfileProgress::resetCurrent()
{
    mProfiles.remove(mProfiles.currentName());
    // mCurrent is reread from whatever mProfiles.current() yields after the removal, and
    // ensureStructure rebuilds the base elements on it.
    mCurrent = mProfiles.current();
    ensureStructure();
    save();
    if (onProfileSwitched)
        onProfileSwitched();
}

void ProfileProgress::ensureStructure()
{
    child("levels", true);
    child("towers", true);
    // The version attribute is rewritten on every call, so any stored version is replaced by 4.
    mCurrent->SetAttribute("version", 4);
}
