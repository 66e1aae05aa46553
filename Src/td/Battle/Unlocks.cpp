/*
 * Parses the unlock table into a map keyed by (episode, level) and answers which ids a level
 * allows. parse rebuilds the map from scratch, so load may be called again. ids returns a shared
 * empty list for pairs with no line, and idAvailable builds on ids.
 */
#include "td/Battle/Unlocks.h"

#include "Core/File/FileManager.h"
#include "td/Data/DataFiles.h"
#include "td/Data/TextSplitter.h"

#include <algorithm>

void UnlockTable::parse(const std::string& bytes)
{
    mLists.clear();
    TextSplitter lines(bytes, '\n', true);
    std::string line;
    while (lines.next(line))
    {
        line.erase(std::remove(line.begin(), line.end(), ' '), line.end());
        TextSplitter fields(line, ';', false);
        int episode = 0, level = 0;
        std::string list;
        // Lines whose first two fields do not read as integers, such as a header or a blank line,
        // are skipped.
        if (!fields.nextInt(episode) || !fields.nextInt(level))
            continue;
        fields.next(list);
        std::vector<int> ids;
        TextSplitter items(list, ',', true);
        std::string item;
        while (items.next(item))
        {
            // An item that is only a carriage return is skipped rather than read as a number. A
            // line "0;1;\r" ends up this way once the '\n' split leaves the '\r' behind.
            if (item == "\r")
                continue;
            ids.push_back(TextSplitter::toInt(item));
        }
        // A repeated pair replaces the earlier list. An empty list is still stored, so that level
        // allows no id outside hardcore.
        mLists[{episode, level}] = std::move(ids);
    }
}

void UnlockTable::load()
{
    parse(file::readTextFile(td::widen(td::kUnlocks)));
}

const std::vector<int>& UnlockTable::ids(int episode, int level) const
{
    // Static, so the returned reference stays valid after the call.
    static const std::vector<int> kNone;
    auto it = mLists.find({episode, level});
    return it == mLists.end() ? kNone : it->second;
}

bool UnlockTable::idAvailable(int id, int episode, int level, td::GameMode mode) const
{
    if (td::isHardcore(mode))
        return true;
    const std::vector<int>& list = ids(episode, level);
    return std::find(list.begin(), list.end(), id) != list.end() ||
           std::find(list.begin(), list.end(), -1) != list.end();
}
