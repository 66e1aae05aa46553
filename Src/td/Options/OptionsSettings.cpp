/*
 * Applies volume and display settings at once and keeps them in the current profile. Each setter
 * updates the sound system where that applies, then stores into the profile through store, which
 * only marks a write as pending. flush performs at most one save for any number of pending
 * changes. restoreSettings replays a profile onto a starting game.
 */
#include "td/Options/OptionsSettings.h"

#include "Core/App/Log.h"
#include "Core/Sound/SoundSystem.h"
#include "td/Profile/ProfileProgress.h"

#include <algorithm>
#include <cmath>

namespace {

// Non-finite input falls back to full volume; otherwise values are clamped. For example, 1.3 gives
// 1, -0.2 gives 0, and NaN gives 1.
float clampVolume(float v) { return std::isfinite(v) ? std::clamp(v, 0.0f, 1.0f) : 1.0f; }

} // namespace

void OptionsSettings::store(const std::function<void(ProfileProgress&)>& set)
{
    if (!mProgress)
        return;
    // autoSave is switched off around the setter so it cannot write the profile itself; the
    // caller's previous flag is restored afterwards, whatever it was.
    const bool autoSave = mProgress->autoSave;
    mProgress->autoSave = false;
    set(*mProgress);
    mProgress->autoSave = autoSave;
    mPending = true;
}

void OptionsSettings::setMusicVolume(float volume)
{
    volume = clampVolume(volume);
    sound::SoundSystem::instance().setMusicVolume(volume);
    store([volume](ProfileProgress& p) { p.setMusicVolume(volume); });
}

void OptionsSettings::setSoundVolume(float volume)
{
    volume = clampVolume(volume);
    sound::SoundSystem::instance().setSoundVolume(volume);
    store([volume](ProfileProgress& p) { p.setSoundVolume(volume); });
}

void OptionsSettings::setFullScreen(bool on)
{
    // A display mode change is written immediately instead of waiting for the next frame's flush.
    store([on](ProfileProgress& p) { p.setFullScreen(on); });
    flush();
}

void OptionsSettings::flush()
{
    if (!mPending || !mProgress)
        return;
    mPending = false;
    ++mSaves;
    mProgress->saveNow();
}

void restoreSettings(ProfileProgress& progress, bool windowed, const std::function<CVResultEnum()>& switchMode)
{
    sound::SoundSystem& sound = sound::SoundSystem::instance();
    sound.setMusicVolume(progress.musicVolume());
    sound.setSoundVolume(progress.soundVolume());
    // A fresh profile has no display mode: the game keeps the one it started in.
    if (!progress.hasFullScreenSetting() || progress.fullScreen() != windowed || !switchMode)
        return;
    if (switchMode() != CV_OK)
        CV_LOG_ERROR(L"The profile's display mode could not be restored\n");
}
