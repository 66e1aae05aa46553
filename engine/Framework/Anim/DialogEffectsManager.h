#pragma once
// Which dialog plays which show and hide animation: the "DialogEffects" element of
// "data/game.xml", read once at start-up.
//
//   <DialogEffects>
//     <Data>
//       <Anim name="drop" show_anim_data="data/anims/drop_in.anim" hide_anim_data="data/anims/slide_out.anim" preload="1"/>
//     </Data>
//     <Dialogs>
//       <Options effects="drop"/>
//     </Dialogs>
//   </DialogEffects>
//
// Animations marked "preload" load while the configuration is read, or with setPreloadDeferred
// when the first dialog using them shows. The manager makes the effects task for a dialog by its
// name. Every problem (an unknown kind, a
// missing attribute, a duplicate name, an animation that does not load) is logged; a dialog
// whose effects cannot be made shows and hides without animation.
//
//   widget::DialogEffectsManager::instance().setRender(render);
//   (void)widget::DialogEffectsManager::instance().Configure(element);   // logged
//   widget::Dialog::setEffectsFactory(&widget::DialogEffectsManager::effectsFor);

#include "Core/App/ResultCode.h"
#include "Core/App/Singletone.h"
#include "Framework/Anim/AnimData.h"

#include <map>
#include <memory>
#include <string>

namespace render {
class TextureFactory;
}
namespace tinyxml2 {
class XMLElement;
}

namespace widget {

class Dialog;
class DialogEffects;

/// One configured effect of some kind.
class DialogEffectsData
{
public:
    virtual ~DialogEffectsData() = default;
    virtual CVResultEnum Load(const tinyxml2::XMLElement& element, render::TextureFactory* render) = 0;
    /// A new effects task for the dialog, or a failure (nothing made).
    virtual CVResultEnum CreateEffects(Dialog& dialog, render::TextureFactory* render, DialogEffects*& out) = 0;

    /// Data marked for preloading load when the first dialog uses them rather than in Load.
    void deferPreload(bool defer) { mPreloadDeferred = defer; }
    bool preloadDeferred() const { return mPreloadDeferred; }

private:
    bool mPreloadDeferred = false;
};

class DialogEffectsDataCreatorBase
{
public:
    virtual ~DialogEffectsDataCreatorBase() = default;
    virtual std::unique_ptr<DialogEffectsData> Create() const = 0;
};

template <class T> class DialogEffectsDataCreator final : public DialogEffectsDataCreatorBase
{
public:
    std::unique_ptr<DialogEffectsData> Create() const override { return std::make_unique<T>(); }
};

/// Kind "Anim": a show and a hide animation file.
class DialogAnimEffectsData final : public DialogEffectsData
{
public:
    CVResultEnum Load(const tinyxml2::XMLElement& element, render::TextureFactory* render) override;
    CVResultEnum CreateEffects(Dialog& dialog, render::TextureFactory* render, DialogEffects*& out) override;

    const std::wstring& showPath() const { return mShowPath; }
    const std::wstring& hidePath() const { return mHidePath; }
    bool preload() const { return mPreload; }
    const animation::AnimDataHandle& showAnim() const { return mShow; }
    const animation::AnimDataHandle& hideAnim() const { return mHide; }

private:
    /// Loads the shared show and hide animations once; CV_FAIL when one does not load.
    CVResultEnum loadShared(render::TextureFactory* render);

    std::wstring mShowPath;
    std::wstring mHidePath;
    bool mPreload = false;
    bool mSharedTried = false;
    animation::AnimDataHandle mShow;
    animation::AnimDataHandle mHide;
};

class DialogEffectsManager final : public base::Singletone<DialogEffectsManager>
{
public:
    DialogEffectsManager();
    ~DialogEffectsManager() override;

    /// Reads the "DialogEffects" element; CV_FAIL (logged) at the first problem. What was read
    /// before it stays.
    CVResultEnum Configure(const tinyxml2::XMLElement& element);
    /// The effects for a dialog: none (and CV_OK) without a binding; CV_FAIL (logged) when the
    /// bound effects cannot be made.
    CVResultEnum CreateEffects(Dialog& dialog, DialogEffects*& out);
    /// The dialog factory: the dialog's effects, or none when they cannot be made.
    static CVResultEnum effectsFor(Dialog& dialog, DialogEffects*& out);

    void setRender(render::TextureFactory* render) { mRender = render; }
    /// With true, effects configured afterwards load their preloaded animations when the first
    /// dialog shows them (a program's start-up then reads none it does not show yet); a load
    /// that fails then is logged and that dialog shows without animation.
    void setPreloadDeferred(bool deferred) { mPreloadDeferred = deferred; }
    /// Forgets the data and bindings (the creators stay).
    void clear();
    const std::map<std::string, std::string>& bindings() const { return mBindings; }
    const DialogEffectsData* data(const std::string& name) const;

private:
    std::map<std::string, std::unique_ptr<DialogEffectsDataCreatorBase>> mCreators;
    std::map<std::string, std::unique_ptr<DialogEffectsData>> mData;
    std::map<std::string, std::string> mBindings;
    render::TextureFactory* mRender = nullptr;
    bool mPreloadDeferred = false;
};

} // namespace widget
