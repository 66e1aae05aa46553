/*
 * Loads an effect library into the singleton particle system and makes emitter instances from it.
 * LoadLibrary reads the file through the file manager, checks its size and passes the text to
 * LoadLibraryText. LoadLibraryText parses the text, copies the library's texture names and loads
 * one image per name into a slot vector that runs parallel to those names. CreateEmitter turns
 * each stream's texture name into a slot index, and the emitter later fetches its image through
 * texture(slot). Release empties the templates and both vectors, so every later texture lookup
 * returns null.
 */
#include "Core/Render/Particles/ParticleSystem.h"

#include "Core/App/Log.h"
#include "Core/File/FileManager.h"
#include "Core/File/TextEncoding.h"
#include "Core/Resource/Image.h"

#include <algorithm>

namespace render {
namespace {

/// A library is a few tens of kilobytes; anything this large is not one.
constexpr std::size_t kMaxLibraryBytes = 16u << 20;

} // namespace

ParticleSystem::ParticleSystem() = default;
ParticleSystem::~ParticleSystem() = default;

CVResultEnum ParticleSystem::LoadLibrary(const std::wstring& name, TextureFactory* render)
{
    file::FileManager& fm = file::FileManager::instance();
    std::wstring path = mFolder + name;
    std::string text;
    // The name is tried exactly as given first, and the extension is appended only if that read
    // fails: "fx2" reads folder + "fx2" before folder + "fx2" + kEffectLibraryExtension.
    if (fm.readFile(path, text) != CV_OK)
    {
        path += ::toWide(std::string(kEffectLibraryExtension));
        if (fm.readFile(path, text) != CV_OK)
        {
            // Releasing on failure means a failed load never leaves the previous library's
            // templates and textures in place.
            Release();
            CV_LOG_ERROR(L"Effect library '%s' cannot be read; no particle effects will play\n", mFolder + name);
            return CV_FAIL;
        }
    }
    // kMaxLibraryBytes is 16 << 20 bytes (16 MiB), and the check runs on the text after the whole
    // file has been read.
    if (text.size() > kMaxLibraryBytes)
    {
        Release();
        CV_LOG_ERROR(L"Effect library '%s' is larger than %d bytes; no particle effects will play\n", path,
                     static_cast<int>(kMaxLibraryBytes));
        return CV_FAIL;
    }
    return LoadLibraryText(text, path, render);
}

CVResultEnum ParticleSystem::LoadLibraryText(const std::string& text, const std::wstring& nameForLog,
                                             TextureFactory* render)
{
    // Release runs before parsing, so a parse failure also leaves the system with no templates and
    // no textures.
    Release();
    EffectLibrary library;
    if (parseEffectLibrary(text, nameForLog, library) != CV_OK)
        return CV_FAIL;
    mLibrary = std::move(library);
    mTextureNames = mLibrary.textures;
    // resize gives one empty slot per name, so slot indices line up with mTextureNames even when a
    // texture fails to load.
    mTextures.resize(mTextureNames.size());
    for (std::size_t i = 0; i < mTextureNames.size(); ++i)
    {
        // With no factory, every load is skipped, every slot stays null and texture() returns null
        // for each of them.
        if (render == nullptr)
            continue;
        const std::wstring path = mFolder + ::toWide(mTextureNames[i]);
        if (resource::loadImage(render, path, nullptr, mTextures[i]) != CV_OK || !mTextures[i])
        {
            CV_LOG_ERROR(L"Effect library '%s': texture '%s' cannot be loaded; its particles are not drawn\n",
                         nameForLog, path);
            // reset clears anything a failed or empty load left behind, so the slot reads as null
            // rather than as a partial image.
            mTextures[i].reset();
        }
    }
    CV_LOG(L"Effect library '%s': %d emitters, %d textures\n", nameForLog, static_cast<int>(mLibrary.emitters.size()),
           static_cast<int>(mTextureNames.size()));
    return CV_OK;
}

std::unique_ptr<ParticleEmitter> ParticleSystem::CreateEmitter(const std::string& name) const
{
    const auto it = mLibrary.emitters.find(name);
    if (it == mLibrary.emitters.end())
        return nullptr;
    std::vector<int> slots;
    for (const ParticleStream& s : it->second->streams)
    {
        // lower_bound assumes mTextureNames is sorted. A stream whose texture is not in the list
        // gets slot -1, which texture() maps to null.
        const auto t = std::lower_bound(mTextureNames.begin(), mTextureNames.end(), s.texture);
        slots.push_back(t != mTextureNames.end() && *t == s.texture ? static_cast<int>(t - mTextureNames.begin())
                                                                    : -1);
    }
    auto e = std::make_unique<ParticleEmitter>(it->second, std::move(slots), this);
    // Mode 0 leaves the emitter's own setting alone, 1 passes true, and any other value (for
    // example 2) passes false.
    if (mInterpolationMode != 0)
        e->SetInterpolation(mInterpolationMode == 1);
    e->SetLoopMode(mLoopMode);
    return e;
}

std::vector<std::string> ParticleSystem::emitterNames() const
{
    std::vector<std::string> names;
    for (const auto& [name, t] : mLibrary.emitters)
        names.push_back(name);
    return names;
}

const Image* ParticleSystem::texture(int slot) const
{
    if (slot < 0 || static_cast<std::size_t>(slot) >= mTextures.size())
        return nullptr;
    return mTextures[static_cast<std::size_t>(slot)].get();
}

void ParticleSystem::Release()
{
    mLibrary = EffectLibrary();
    mTextureNames.clear();
    mTextures.clear();
}

} // namespace render
