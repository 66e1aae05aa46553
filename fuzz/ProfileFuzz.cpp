// profiles.xml: any bytes must load (or be refused) and every read of the current profile must
// answer without faults; nothing is written.

#include "td/Profile/ProfileProgress.h"
#include "td/Profile/Profiles.h"

#include <cstddef>
#include <cstdint>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    file::Profiles profiles;
    // Set before loading, together with autoSave on the progress below, so that the writes made by
    // the calls that follow stay in memory.
    profiles.readOnly = true;
    profiles.loadText(std::string(reinterpret_cast<const char*>(data), size));
    ProfileProgress progress(profiles);
    progress.autoSave = false;
    (void)progress.gems();
    (void)progress.soundVolume();
    (void)progress.musicVolume();
    (void)progress.mode();
    (void)progress.fullScreen();
    (void)progress.tutorialAvailable();
    (void)progress.tutorialStepState(3);
    (void)progress.param("dropChanceOverride");
    (void)progress.totalStars(-1);
    (void)progress.firstUnstarredLevel(0, 1, 7);
    (void)progress.boughtLevels([](int) { return 2; });
    (void)progress.ownedSpots(0, 0, td::GameMode::Normal);
    // The predicate accepts episodes 0 to 2 and levels 0 to 7 and ignores its third argument.
    progress.dropUnknownLevels([](int e, int l, int) { return e >= 0 && e < 3 && l >= 0 && l < 8; });
    // Runs after the drop, so the save works on whatever records the drop left.
    progress.saveLevelResult(0, 1, 1, LevelResult{10, 3, 2500, 3, 0, 1});
    (void)profiles.listNames();
    (void)profiles.text();
    return 0;
}
