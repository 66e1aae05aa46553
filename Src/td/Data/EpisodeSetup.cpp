/*
 * loadSetupSheet reads the sheet, then logs and leaves the map untouched when the bytes come back
 * empty. Otherwise parseSetupSheet strips spaces from each line, splits it on ';' and stores lines
 * of exactly five fields under their first field.
 */
#include "td/Data/EpisodeSetup.h"

#include "Core/App/Log.h"
#include "td/Data/DataFiles.h"
#include "td/Data/TextSplitter.h"

#include <algorithm>

void parseSetupSheet(const std::string& bytes, EpisodeSetupMap& episodes)
{
    TextSplitter lines(bytes, '\n', false);
    std::string line;
    while (lines.next(line))
    {
        line.erase(std::remove(line.begin(), line.end(), ' '), line.end());
        TextSplitter fields(std::string(TextSplitter::trim(line)), ';', false);
        // A line with another field count, such as "1;10;10;0", is skipped silently.
        if (fields.count() != 5)
            continue;
        int id = 0;
        EpisodeSetup e;
        int alwaysOpen = 0;
        (void)fields.nextInt(id);
        if (id == -1)
            continue;
        (void)fields.nextInt(e.levelsNormal);
        (void)fields.nextInt(e.levelsHardcore);
        (void)fields.nextInt(e.starsRequired);
        (void)fields.nextInt(alwaysOpen);
        e.alwaysOpen = alwaysOpen != 0;
        // A repeated id replaces the earlier entry.
        episodes[id] = e;
    }
}

void loadSetupSheet(EpisodeSetupMap& episodes)
{
    const std::wstring path = L"td/setup_sheet.csv";
    const std::string bytes = td::readDataFile(path);
    if (bytes.empty())
    {
        CV_LOG_ERROR(L"Cannot read '%s'; no episodes are set up\n", path);
        return;
    }
    parseSetupSheet(bytes, episodes);
}
