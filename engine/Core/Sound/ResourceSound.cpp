/*
 * Loads a sound resource. It opens the name through the file manager as given, then with .ogg and
 * .wav, reads the whole file into memory and hands the bytes to the sound system's back end to
 * decode into a sample id; unloading frees that id. Only a missing file fails the load. An
 * unreadable file, a machine without a device and undecodable bytes still load, with sample 0 and
 * a reason in mLoadError.
 */
#include "Core/Sound/ResourceSound.h"

#include "Core/App/Log.h"
#include "Core/File/FileManager.h"
#include "Core/File/Stream.h"
#include "Core/Resource/ResourceManager.h"
#include "Core/Sound/SoundSystem.h"

#include <vector>

namespace resource {

ResourceSound::~ResourceSound() = default;

CVResultEnum ResourceSound::release() { return ResourceManager::releaseResource(this); }

CVResultEnum ResourceSound::onLoad()
{
    // Reset first so that a reload which stops early leaves no id or reason from the previous
    // load.
    mSample = 0;
    mLoadError.clear();
    std::unique_ptr<file::FileInfo> info = file::FileManager::instance().open(resourceName(), {L"", L".ogg", L".wav"});
    std::unique_ptr<base::Stream> stream = info ? info->openStream() : nullptr;
    if (!stream)
    {
        mLoadError = L"file not found";
        CV_LOG_ERROR(L"Sound file '%s' was not found\n", resourceName());
        return CV_FAIL;
    }
    std::vector<std::uint8_t> bytes;
    if (base::readWhole(*stream, bytes) != CV_OK)
    {
        mLoadError = L"file cannot be read";
        CV_LOG_ERROR(L"Sound file '%s' cannot be read\n", resourceName());
        return CV_OK;
    }
    sound::SoundSystem* system = sound::SoundSystem::instancePtr();
    if (!system || !system->hasDevice())
    {
        mLoadError = L"no audio device";
        return CV_OK; // silent machine: nothing to decode into, and that was logged once already
    }
    // The bytes only need to live for this call; the back end decodes them into its own chunk.
    mSample = system->backend().loadSample(bytes.data(), bytes.size());
    if (mSample == 0)
    {
        mLoadError = L"not a playable WAV or Ogg file";
        CV_LOG_ERROR(L"Sound file '%s' cannot be decoded (%d bytes)\n", resourceName(), bytes.size());
    }
    return CV_OK;
}

CVResultEnum ResourceSound::onUnload()
{
    // Without a live sound system nothing is freed here, but the id is still dropped below.
    if (mSample != 0)
        if (sound::SoundSystem* system = sound::SoundSystem::instancePtr())
            system->backend().freeSample(mSample);
    mSample = 0;
    return CV_OK;
}

} // namespace resource
