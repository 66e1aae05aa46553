#pragma once
// The game plays effects by tag, never by file: the sound sheet "td/sounds_sheet.csv" maps each
// tag to a file under "td/data/sound/". The registry reads the sheet once, decodes every sample
// then (so a battle never waits for audio), keeps one Sound with a channel of its own per row and
// plays a tag at the sound system's current effect volume.
//
//   rook::SoundTags::instance().loadOnce();                  // start-up: reads the sheet once
//   rook::SoundTags::instance().play("buildTower");
//   rook::SoundTags::instance().play("tower%dshot", tierId); // numbered tags: decimal row id
//   rook::SoundTags::instance().play("enemy%ddie", unit.tierId());
//
// Playing a tag again restarts its effect instead of layering a second copy; different tags mix.
// A tag the sheet does not list plays nothing and is logged once. A row whose file is missing or
// does not decode is logged (tag and file) at load and stays silent. Main thread only.
//
// Sheet lines: tag;file;volume;group;unused. Spaces are removed, a tag beginning with '#' makes
// the line a comment, a line ending in CR/LF is read like one ending in LF.

#include "Core/App/Singletone.h"
#include "Core/Sound/Sound.h"

#include <memory>
#include <set>
#include <string>
#include <unordered_map>
#include <vector>

namespace rook {

/// A row of the sound sheet as written.
struct SoundSheetRow
{
    std::string tag;
    std::string file;
    float volume = 0.0f;
    int group = 0;
};

/// The rows of a sound sheet's text in order: spaces removed, CR/LF line ends read like LF,
/// empty lines and lines whose tag begins with '#' skipped.
std::vector<SoundSheetRow> parseSoundSheet(std::string text);

/// One registry entry.
struct SoundTagEntry
{
    std::wstring tag;
    std::wstring file;  // under "td/data/sound/", with its extension; may be empty
    float volume = 0.0f; // kept, not used for playback
    int group = 0;       // kept, no behaviour depends on it
    std::unique_ptr<sound::Sound> sound; // none when file is empty
};

class SoundTags final : public base::Singletone<SoundTags>
{
public:
    static constexpr const char* kSheet = "td/sounds_sheet.csv";
    static constexpr const char* kSoundFolder = "td/data/sound/";

    SoundTags() = default;
    ~SoundTags() override;

    /// The sound system (and through it the resource manager) outlives the registry.
    std::vector<base::SingletoneBase*> getDependencies() override;

    /// Replaces every entry with the rows of the sheet at path and loads their samples. A missing
    /// sheet gives no entries. Always true.
    bool load(const std::wstring& path);
    /// Loads kSheet unless a load has happened already.
    void loadOnce();
    bool isLoaded() const { return mLoaded; }

    /// Plays the tag's effect at the current effect volume. True when a row with a file was found.
    bool play(const std::wstring& tag);
    bool play(const std::string& tag);
    bool play(const char* tag) { return play(std::string(tag)); }
    /// Formats a numbered tag such as "tower%dshot" with a row id, then plays it.
    bool play(const char* format, int id);

    const std::vector<std::unique_ptr<SoundTagEntry>>& entries() const { return mEntries; }
    /// The entry that play(tag) would start, or null.
    SoundTagEntry* find(const std::wstring& tag) const;
    /// Milliseconds the last load took (sheet and every sample).
    double lastLoadMilliseconds() const { return mLoadMilliseconds; }

private:
    std::vector<std::unique_ptr<SoundTagEntry>> mEntries;
    std::unordered_map<std::wstring, SoundTagEntry*> mByTag; // first row with a file per tag
    std::set<std::wstring> mUnknownLogged;
    bool mLoaded = false;
    double mLoadMilliseconds = 0.0;
};

} // namespace rook
