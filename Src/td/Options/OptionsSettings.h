#pragma once
// The settings the options dialog changes, applied at once and kept in the current profile:
// music and effect volumes go to the sound system immediately and into the profile, which is
// written at most once per frame (flush) however many slider steps a frame brings; the display
// mode is stored when it changes. restoreSettings gives a starting game the profile's volumes
// and, when the profile has stored one, its display mode.
//
//   OptionsSettings settings(&progress);
//   settings.setMusicVolume(0.5f);      // heard at once
//   settings.flush();                   // profiles.xml written once

#include "Core/App/ResultCode.h"

#include <functional>

class ProfileProgress;

class OptionsSettings
{
public:
    /// progress may be null: the settings then only reach the sound system.
    explicit OptionsSettings(ProfileProgress* progress) : mProgress(progress) {}
    ~OptionsSettings() { flush(); }
    OptionsSettings(const OptionsSettings&) = delete;
    OptionsSettings& operator=(const OptionsSettings&) = delete;

    void setMusicVolume(float volume);
    void setSoundVolume(float volume);
    void setFullScreen(bool on);
    /// Writes the profile when something changed since the last write.
    void flush();

    bool pending() const { return mPending; }
    /// How many times the profile was written.
    int saves() const { return mSaves; }

private:
    /// Runs a profile setter without its own save and marks the profile for the next flush.
    void store(const std::function<void(ProfileProgress&)>& set);

    ProfileProgress* mProgress;
    bool mPending = false;
    int mSaves = 0;
};

/// Applies the profile's volumes to the sound system and, when the profile stored a display mode
/// that differs from windowed, calls switchMode once.
void restoreSettings(ProfileProgress& progress, bool windowed, const std::function<CVResultEnum()>& switchMode);
