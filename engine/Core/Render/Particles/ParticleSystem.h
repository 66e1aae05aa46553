#pragma once
// The particle system: loads the effect library once, keeps one template per emitter name and the
// particle textures, and makes emitter instances.
//
//   auto& ps = render::ParticleSystem::instance();
//   ps.SetEffectFolder(L"td/fx/");
//   ps.LoadLibrary(L"fx2", &render);          // reads td/fx/fx2, else td/fx/fx2.fxl
//   std::unique_ptr<render::ParticleEmitter> e = ps.CreateEmitter("build");   // null if unknown
//   ...
//   ps.Release();                              // before the renderer goes
//
// Emitters keep a pointer to the system that made them and find their textures through it; a
// released system leaves them drawing nothing.

#include "Core/App/ResultCode.h"
#include "Core/App/Singletone.h"
#include "Core/Render/Particles/EffectLibrary.h"
#include "Core/Render/Particles/ParticleEmitter.h"

#include <memory>
#include <string>
#include <vector>

namespace render {

class Image;
class TextureFactory;

class ParticleSystem : public base::Singletone<ParticleSystem>
{
public:
    ParticleSystem();
    ~ParticleSystem() override;

    /// Prefix of the library path and of the texture files ("td/fx/" in the game).
    void SetEffectFolder(const std::wstring& folder) { mFolder = folder; }
    const std::wstring& effectFolder() const { return mFolder; }

    /// Reads effect folder + name (as given, else with kEffectLibraryExtension appended) through
    /// the file manager, replaces the loaded templates with the library's and loads its textures
    /// with render (none: no textures, the particles are not drawn). A missing or unusable file
    /// leaves no templates, logs why and returns CV_FAIL; a missing texture is logged and its
    /// particles are not drawn.
    CVResultEnum LoadLibrary(const std::wstring& name, TextureFactory* render);
    /// The same from a library text already in memory.
    CVResultEnum LoadLibraryText(const std::string& text, const std::wstring& nameForLog, TextureFactory* render);

    /// A new stopped instance of the named template, or null for an unknown name.
    std::unique_ptr<ParticleEmitter> CreateEmitter(const std::string& name) const;
    const EmitterTemplate* findTemplate(const std::string& name) const { return mLibrary.find(name); }
    /// Every template name, sorted.
    std::vector<std::string> emitterNames() const;

    /// The texture of a slot, or null (no such slot, not loaded, or released).
    const Image* texture(int slot) const;

    /// 0 keeps the emitters' own setting (interpolation on), 1 switches interpolation on, any
    /// other value off; applies to emitters created afterwards.
    void SetInterpolationMode(int mode) { mInterpolationMode = mode; }
    /// Loop mode given to every emitter created afterwards (ParticleEmitter::SetLoopMode).
    void SetLoopMode(int mode) { mLoopMode = mode; }

    /// Forgets the templates and releases the textures.
    void Release();

private:
    std::wstring mFolder;
    EffectLibrary mLibrary;
    std::vector<std::string> mTextureNames;
    std::vector<std::unique_ptr<Image>> mTextures; // by slot, parallel to mTextureNames
    int mInterpolationMode = 1;
    int mLoopMode = 0;
};

} // namespace render
