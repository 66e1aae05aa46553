#pragma once
// A sound sample resource: an audio file (WAV or Ogg) read through the file manager and decoded
// whole into memory by the sound system's back end, shared by name through the resource manager.
// The name is tried as given, then with ".ogg" and ".wav".

#include "Core/Resource/Resource.h"
#include "Core/Sound/AudioBackend.h"

#include <string>

namespace resource {

class ResourceSound final : public Resource
{
public:
    ResourceSound() = default;
    ~ResourceSound() override;

    CVResultEnum release() override;

    /// The decoded sample; 0 when unloaded, missing or undecodable.
    sound::SampleId sampleId() const { return mSample; }
    /// Why the last load gave no sample ("" when it gave one).
    const std::wstring& loadError() const { return mLoadError; }

protected:
    /// Missing file: CV_FAIL (logged). A file that does not decode loads with sample 0 (logged).
    CVResultEnum onLoad() override;
    CVResultEnum onUnload() override;

private:
    sound::SampleId mSample = 0;
    std::wstring mLoadError;
};

} // namespace resource
