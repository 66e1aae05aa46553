#include "Core/Sound/SoundSystem.h"

#include "Core/App/Log.h"
#include "Core/File/FileManager.h"
#include "Core/File/Stream.h"
#include "Core/File/TextEncoding.h"
#include "Core/Resource/ResourceManager.h"
#include "Core/Sound/ResourceSound.h"
#include "Core/Sound/Sound.h"

#include <algorithm>

namespace sound {

SoundSystem::SoundSystem() : SoundSystem(createDeviceAudioBackend()) {}

SoundSystem::SoundSystem(std::unique_ptr<AudioBackend> backend) : mBackend(std::move(backend))
{
    if (!mBackend)
        mBackend = createNullAudioBackend();
    mBackend->setMusicEndHook(&SoundSystem::onMusicEnd, this);
    adoptInstance(this);
}

SoundSystem::~SoundSystem()
{
    stopMusic();
    mBackend->setMusicEndHook(nullptr, nullptr);
    // The Sounds belong to their creators; they must not reach back into a system that is gone.
    for (Sound* s : mActiveSounds)
        s->mSystem = nullptr;
    mActiveSounds.clear();
}

std::vector<base::SingletoneBase*> SoundSystem::getDependencies()
{
    return {&resource::ResourceManager::instance()};
}

void SoundSystem::pump()
{
    if (SoundSystem* system = instancePtr())
        system->update();
}

void SoundSystem::onMusicEnd(void* self)
{
    // Audio thread: record which playback ended; the main thread acts on it in update().
    auto* system = static_cast<SoundSystem*>(self);
    const std::uint32_t playback = system->mPlayback.load();
    if (playback != 0)
        system->mEndedPlayback.store(playback);
}

void SoundSystem::update()
{
    const std::uint32_t ended = mEndedPlayback.exchange(0);
    if (ended == 0 || ended != mPlayback.load())
        return; // nothing ended, or a playback that was stopped or replaced since
    mPlayback.store(0);
    if (mFading || mEndSyncArmed)
        onMusicSync();
}

void SoundSystem::onMusicSync()
{
    playMusic("");
    const std::string next = mPendingTrack;
    playMusic(next);
}

MusicState SoundSystem::musicState() const
{
    if (!mBackend->hasMusic())
        return MusicState::Silent;
    if (!mBackend->isMusicActive())
        return MusicState::Ended;
    return mFading ? MusicState::Fading : MusicState::Playing;
}

void SoundSystem::stopMusic()
{
    // The library reports a halt as an end too; clearing the playback first makes that report void.
    mPlayback.store(0);
    mBackend->closeMusic();
    mFading = false;
    mEndSyncArmed = false;
    mCurrentTrack.clear();
}

void SoundSystem::startPlayback()
{
    // A playlist of this one track loops it without the gap of reopening the file.
    const bool loop = mPlaylist.size() == 1 && mPlaylist[0] == mCurrentTrack;
    mPlayback.store(++mPlaybackSerial == 0 ? ++mPlaybackSerial : mPlaybackSerial);
    mBackend->setMusicVolume(mMusicVolume);
    mBackend->playMusic(loop);
}

void SoundSystem::playMusic(const std::string& name)
{
    if (name == mCurrentTrack)
    {
        if (mBackend->hasMusic() && mBackend->isMusicActive())
            return;
        if (name.empty())
            return;
        if (mBackend->hasMusic())
        {
            startPlayback(); // an ended track starts again from its beginning
            return;
        }
    }
    else if (mBackend->hasMusic())
    {
        if (mBackend->isMusicActive() && !name.empty())
        {
            // The old track fades out and keeps its name until the fade ends. A request during a
            // running fade only changes the track that follows it.
            if (!mFading)
                mBackend->fadeOutMusic(kFadeMilliseconds);
            mFading = true;
            mPendingTrack = name;
            return;
        }
        stopMusic();
    }
    if (name.empty())
    {
        mCurrentTrack.clear();
        return;
    }
    if (!mBackend->isOpen())
        return;

    std::unique_ptr<file::FileInfo> info = file::FileManager::instance().open(toWide(name, TextEncoding::Utf8));
    std::unique_ptr<base::Stream> source = info ? info->openStream() : nullptr;
    if (!source)
    {
        CV_LOG_ERROR(L"Music track '%s' was not found\n", name);
        return;
    }
    if (!mBackend->openMusic(std::move(source)))
    {
        CV_LOG_ERROR(L"Music track '%s' cannot be decoded\n", name);
        return;
    }
    mCurrentTrack = name;
    mFading = false;
    startPlayback();
    mEndSyncArmed = !mPlaylist.empty();
    if (!mPlaylist.empty())
    {
        auto it = std::find(mPlaylist.begin(), mPlaylist.end(), name);
        if (it == mPlaylist.end() || ++it == mPlaylist.end())
            it = mPlaylist.begin();
        mPendingTrack = *it;
    }
}

void SoundSystem::setPlaylist(const std::vector<std::string>& names)
{
    mPlaylist = names;
    if (!mPlaylist.empty())
        playMusic(mPlaylist.front());
}

void SoundSystem::playSingle(const std::string& name)
{
    mPlaylist.clear();
    playMusic(name);
}

void SoundSystem::setMusicVolume(float volume)
{
    mMusicVolume = std::clamp(volume, 0.0f, 1.0f);
    if (mBackend->hasMusic())
        mBackend->setMusicVolume(mMusicVolume);
}

void SoundSystem::setSoundVolume(float volume)
{
    mSoundVolume = std::clamp(volume, 0.0f, 1.0f);
    for (Sound* s : mActiveSounds)
        s->setVolume(mSoundVolume);
}

std::unique_ptr<Sound> SoundSystem::createSound(const std::string& name)
{
    auto handle = resource::ResourceManager::getResource<resource::ResourceSound>(toWide(name, TextEncoding::Utf8));
    if (handle && !handle->isLoaded())
        static_cast<void>(handle->Load()); // a missing file is logged; the Sound stays silent
    auto result = std::make_unique<Sound>(*this, std::move(handle));
    result->setVolume(mSoundVolume);
    return result;
}

void SoundSystem::addSound(Sound* sound) { mActiveSounds.push_back(sound); }

void SoundSystem::removeSound(Sound* sound)
{
    auto it = std::find(mActiveSounds.begin(), mActiveSounds.end(), sound);
    if (it != mActiveSounds.end())
        mActiveSounds.erase(it);
}

void SoundSystem::pause() { mBackend->pause(); }
void SoundSystem::resume() { mBackend->resume(); }

} // namespace sound
