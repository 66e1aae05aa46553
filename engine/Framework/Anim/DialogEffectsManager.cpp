/*
 * Builds dialog effects from configuration. Configure turns each child of "Data" into a
 * DialogEffectsData through the creator registered for its element name, and binds each child of
 * "Dialogs", by its element name, to an effects name. CreateEffects looks up a dialog's binding,
 * then its data, and asks the data for a new effects task. effectsFor wraps that for the dialog
 * factory and turns every failure into no effects. For "Anim" data, the shared preloaded
 * animations load either in Load or, when deferred, on the first CreateEffects.
 */
#include "Framework/Anim/DialogEffectsManager.h"

#include "Core/App/Log.h"
#include "Core/File/PathUtil.h"
#include "Core/File/TextEncoding.h"
#include "Core/File/XmlReader.h"
#include "Framework/Anim/DialogAnimEffects.h"

#include <tinyxml2.h>

namespace widget {

CVResultEnum DialogAnimEffectsData::Load(const tinyxml2::XMLElement& element, render::TextureFactory* render)
{
    const char* show = element.Attribute("show_anim_data");
    const char* hide = element.Attribute("hide_anim_data");
    if (!show || !hide)
    {
        CV_LOG_ERROR(L"DialogEffects: effects '%s' need both \"show_anim_data\" and \"hide_anim_data\"\n",
                     xml::strAttr(&element, "name"));
        return CV_FAIL;
    }
    mShowPath = toWide(show);
    mHidePath = toWide(hide);
    // Only the presence of the attribute counts: any value, even "0", turns preloading on.
    mPreload = element.Attribute("preload") != nullptr;
    if (!mPreload || preloadDeferred())
        return CV_OK;
    return loadShared(render);
}

CVResultEnum DialogAnimEffectsData::loadShared(render::TextureFactory* render)
{
    if (!mSharedTried)
    {
        // Set before loading so that a failed load is not tried again; later calls only report the
        // stored handles.
        mSharedTried = true;
        mShow = animation::loadAnimData(mShowPath, render);
        mHide = animation::loadAnimData(mHidePath, render);
    }
    return mShow && mHide ? CV_OK : CV_FAIL;
}

CVResultEnum DialogAnimEffectsData::CreateEffects(Dialog& dialog, render::TextureFactory* render, DialogEffects*& out)
{
    out = nullptr;
    // Deferred preloading: the first dialog loads the shared animations (tried once; Init below
    // refuses the effects when they are missing).
    if (mPreload)
        (void)loadShared(render);
    auto effects = std::make_unique<DialogAnimEffects>();
    CV_RETURN_IF_FAILED(effects->Init(dialog, *this, render));
    // Ownership passes to the caller only after Init succeeds; on failure the unique_ptr destroys
    // the effects and out stays null.
    out = effects.release();
    return CV_OK;
}

DialogEffectsManager::DialogEffectsManager()
{
    // The element name "Anim" in the Data list selects DialogAnimEffectsData.
    mCreators.emplace("Anim", std::make_unique<DialogEffectsDataCreator<DialogAnimEffectsData>>());
}

DialogEffectsManager::~DialogEffectsManager() = default;

void DialogEffectsManager::clear()
{
    // The registered creators stay, so Configure can run again afterwards.
    mData.clear();
    mBindings.clear();
}

const DialogEffectsData* DialogEffectsManager::data(const std::string& name) const
{
    auto it = mData.find(name);
    return it == mData.end() ? nullptr : it->second.get();
}

CVResultEnum DialogEffectsManager::Configure(const tinyxml2::XMLElement& element)
{
    if (const tinyxml2::XMLElement* list = element.FirstChildElement("Data"))
    {
        for (const tinyxml2::XMLElement* e = list->FirstChildElement(); e; e = e->NextSiblingElement())
        {
            auto creator = mCreators.find(e->Name());
            if (creator == mCreators.end())
            {
                CV_LOG_ERROR(L"DialogEffects: unknown kind '%s'\n", e->Name());
                return CV_FAIL;
            }
            const char* name = e->Attribute("name");
            if (!name)
            {
                CV_LOG_ERROR(L"DialogEffects: a '%s' without \"name\"\n", e->Name());
                return CV_FAIL;
            }
            // The duplicate check runs before any data is created, so the first definition of the
            // name stays in mData.
            if (mData.count(name))
            {
                CV_LOG_ERROR(L"DialogEffects: effects '%s' are named twice\n", name);
                return CV_FAIL;
            }
            std::unique_ptr<DialogEffectsData> data = creator->second->Create();
            // Set before Load, which reads preloadDeferred; the flag is taken when Configure runs,
            // so setPreloadDeferred has to be called before Configure.
            data->deferPreload(mPreloadDeferred);
            if (data->Load(*e, mRender) != CV_OK)
            {
                CV_LOG_ERROR(L"DialogEffects: effects '%s' do not load\n", name);
                return CV_FAIL;
            }
            mData.emplace(name, std::move(data));
        }
    }
    if (const tinyxml2::XMLElement* list = element.FirstChildElement("Dialogs"))
    {
        for (const tinyxml2::XMLElement* e = list->FirstChildElement(); e; e = e->NextSiblingElement())
        {
            const char* effects = e->Attribute("effects");
            if (!effects)
            {
                CV_LOG_ERROR(L"DialogEffects: dialog '%s' without \"effects\"\n", e->Name());
                return CV_FAIL;
            }
            // The effects name is not checked against the Data here; an unknown name is reported
            // when the dialog's effects are made.
            if (!mBindings.emplace(e->Name(), effects).second)
            {
                CV_LOG_ERROR(L"DialogEffects: dialog '%s' is bound twice\n", e->Name());
                return CV_FAIL;
            }
        }
    }
    return CV_OK;
}

CVResultEnum DialogEffectsManager::CreateEffects(Dialog& dialog, DialogEffects*& out)
{
    out = nullptr;
    auto binding = mBindings.find(dialog.name());
    if (binding == mBindings.end())
        return CV_OK;
    auto data = mData.find(binding->second);
    if (data == mData.end())
    {
        CV_LOG_ERROR(L"DialogEffects: dialog '%s' is bound to effects '%s', which are not defined\n", dialog.name(),
                     binding->second);
        return CV_FAIL;
    }
    if (data->second->CreateEffects(dialog, mRender, out) != CV_OK)
    {
        CV_LOG_ERROR(L"DialogEffects: effects '%s' for dialog '%s' cannot be made\n", binding->second, dialog.name());
        return CV_FAIL;
    }
    return CV_OK;
}

CVResultEnum DialogEffectsManager::effectsFor(Dialog& dialog, DialogEffects*& out)
{
    // A dialog whose effects fail still opens: it shows and hides at once.
    if (instance().CreateEffects(dialog, out) != CV_OK)
        out = nullptr;
    return CV_OK;
}

} // namespace widget
