/*
 * Parses the sound sheet into rows and builds the tag registry from them. load turns each row into
 * an entry, creates a Sound for each row that names a file, and indexes the first such row per tag
 * in mByTag. play loads the sheet on first use, looks the tag up, applies the current effect
 * volume and starts the Sound. An unknown tag is logged once, and mUnknownLogged remembers which
 * tags were already reported.
 */
#include "td/Sound/SoundTags.h"

#include "Core/App/Log.h"
#include "Core/File/FileManager.h"
#include "Core/File/TextEncoding.h"
#include "Core/Sound/SoundSystem.h"
#include "td/Data/TextSplitter.h"

#include <algorithm>
#include <chrono>
#include <cstdio>

namespace rook {
namespace {

/// A line as the sheet's readers see it: every space removed, and the line break's CR dropped.
std::string cleanLine(std::string line)
{
    // Spaces are removed everywhere, inside names too: "boom ; a b.wav" becomes "boom;ab.wav".
    line.erase(std::remove(line.begin(), line.end(), ' '), line.end());
    while (!line.empty() && (line.back() == '\r' || line.back() == '\n'))
        line.pop_back();
    return line;
}

} // namespace

std::vector<SoundSheetRow> parseSoundSheet(std::string text)
{
    std::vector<SoundSheetRow> rows;
    TextSplitter lines(std::move(text), '\n', true);
    std::string line;
    while (lines.next(line))
    {
        TextSplitter fields(cleanLine(line), ';', false);
        SoundSheetRow row;
        int unused = 0;
        fields.next(row.tag);
        fields.next(row.file);
        fields.nextFloat(row.volume);
        fields.nextInt(row.group);
        // The fifth field is read so the row's fields are consumed, then discarded.
        fields.nextInt(unused);
        // Blank lines give an empty tag, so they are dropped by the same test as '#' comment
        // lines.
        if (!row.tag.empty() && row.tag[0] != '#')
            rows.push_back(std::move(row));
    }
    return rows;
}

SoundTags::~SoundTags() = default;

std::vector<base::SingletoneBase*> SoundTags::getDependencies()
{
    if (sound::SoundSystem* system = sound::SoundSystem::instancePtr())
        return {system};
    return {};
}

bool SoundTags::load(const std::wstring& path)
{
    const auto start = std::chrono::steady_clock::now();
    // mByTag holds raw pointers owned by mEntries, so both are cleared together.
    mByTag.clear();
    mEntries.clear(); // each Sound releases its sample; an unshared sample is unloaded
    // Set before reading, so loadOnce never retries, even when the sheet is missing and gives no
    // rows.
    mLoaded = true;

    sound::SoundSystem& system = sound::SoundSystem::instance();
    int silent = 0;
    for (SoundSheetRow& row : parseSoundSheet(file::readTextFile(path)))
    {
        auto entry = std::make_unique<SoundTagEntry>();
        entry->tag = toWide(row.tag, TextEncoding::Utf8);
        entry->file = toWide(row.file, TextEncoding::Utf8);
        entry->volume = row.volume;
        entry->group = row.group;
        if (!row.file.empty())
        {
            entry->sound = system.createSound(std::string(kSoundFolder) + row.file);
            // The check runs only when the system has a device, so without one no row is counted
            // or logged as silent.
            if (system.hasDevice() && !entry->sound->hasSample())
            {
                ++silent;
                CV_LOG_ERROR(L"Sound tag '%s': '%s%s' is missing or damaged; the tag stays silent\n", row.tag, kSoundFolder,
                             row.file);
            }
            // emplace keeps an existing key, so a later duplicate tag stays in mEntries but is
            // never found. A row without a file is never indexed, so playing its tag is logged as
            // unknown.
            mByTag.emplace(entry->tag, entry.get()); // the first row with a file wins
        }
        mEntries.push_back(std::move(entry));
    }
    mLoadMilliseconds = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    CV_LOG(L"Sound tags: %d rows from '%s', %d silent, loaded in %.1f ms\n", mEntries.size(), path, silent, mLoadMilliseconds);
    return true;
}

void SoundTags::loadOnce()
{
    // The result is dropped because load always returns true.
    if (!mLoaded)
        static_cast<void>(load(toWide(kSheet, TextEncoding::Utf8)));
}

SoundTagEntry* SoundTags::find(const std::wstring& tag) const
{
    auto it = mByTag.find(tag);
    return it == mByTag.end() ? nullptr : it->second;
}

bool SoundTags::play(const std::wstring& tag)
{
    loadOnce();
    SoundTagEntry* entry = find(tag);
    if (!entry)
    {
        // insert reports true only the first time a tag is seen, which limits the log to once per
        // tag.
        if (mUnknownLogged.insert(tag).second)
            CV_LOG(L"Sound tag '%s' is not in the sound sheet; it plays nothing\n", tag);
        return false;
    }
    // The effect volume may have changed since the last play of this tag.
    entry->sound->setVolume(sound::SoundSystem::instance().soundVolume());
    entry->sound->play();
    return true;
}

bool SoundTags::play(const std::string& tag) { return play(toWide(tag, TextEncoding::Utf8)); }

bool SoundTags::play(const char* format, int id)
{
    char buffer[128];
    // For example, "tower%dshot" with 3 gives "tower3shot". Longer results are cut to 127
    // characters.
    std::snprintf(buffer, sizeof buffer, format, id);
    return play(std::string(buffer));
}

} // namespace rook
