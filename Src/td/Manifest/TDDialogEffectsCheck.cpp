/*
 * Checks the dialog show and hide animations configured in data/game.xml. checkDialogEffects
 * parses Game/DialogEffects, validates each Anim entry under Data (a unique name plus both a show
 * and a hide path) and hands each path to checkAnimation. That function loads the animation file,
 * requires exactly one driving entry, loads the mesh library named after that entry's object from
 * the same folder, finds the mesh named after the entry's layer and checks its texture under
 * images/; show animations must also end at the rest pose. Then the Dialogs children are checked
 * for bindings to defined effects and for duplicates, and each dialog in kAnimatedDialogs left
 * unbound draws a warning.
 */
#include "td/Manifest/TDDialogEffectsCheck.h"

#include "Framework/Anim/AnimFile.h"
#include "Framework/Anim/MeshLibraryFile.h"
#include "td/Manifest/TDDataCheckContext.h"
#include "td/Manifest/TDDataManifest.h"

#include <tinyxml2.h>

#include <cmath>
#include <set>

namespace td::datacheck {

namespace {

constexpr const char* kConfig = "data/game.xml";

// Keeps the trailing slash so a file name can be appended directly: "anims/show.anim" gives
// "anims/"; a path with no slash gives "".
std::string folderOf(const std::string& path)
{
    const std::size_t slash = path.find_last_of('/');
    return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

// Goes through the context's text reader and copies its characters into bytes; on failure out is
// left as it was.
bool readBytes(Context& c, const std::string& rel, std::vector<std::uint8_t>& out)
{
    std::string text;
    if (!c.readText(rel, text))
        return false;
    out.assign(text.begin(), text.end());
    return true;
}

/// The rest pose a show animation must end in: the animation overwrites the dialog's transform.
void checkRestPose(Context& c, const std::string& path, const animation::AnimEntry& e, float end)
{
    // Evaluates one channel of the entry at the animation's end time.
    auto at = [&](int channel) { return animation::evaluate(e.channels[static_cast<std::size_t>(channel)], end); };
    bool rest = true;
    // Tolerances differ by channel: position within 0.5 units of 0, rotation and scale within
    // 0.001 of 0 and 1, dissolve at or below 0. A final scale of 0.9995 passes; 0.998 fails.
    for (int ch : {animation::ChannelPositionX, animation::ChannelPositionY, animation::ChannelPositionZ})
        rest = rest && std::fabs(at(ch)) < 0.5f;
    for (int ch : {animation::ChannelRotationX, animation::ChannelRotationY, animation::ChannelRotationZ})
        rest = rest && std::fabs(at(ch)) < 0.001f;
    for (int ch : {animation::ChannelScaleX, animation::ChannelScaleY, animation::ChannelScaleZ})
        rest = rest && std::fabs(at(ch) - 1.0f) < 0.001f;
    rest = rest && at(animation::ChannelDissolve) <= 0.0f;
    if (!rest)
        c.error(path, "a show animation must end at the rest pose (position 0, rotation 0, scale 1, dissolve 0)");
}

// Returns at the first failure, because each later step needs the data the step before it loaded.
void checkAnimation(Context& c, const std::string& path, bool show)
{
    std::vector<std::uint8_t> bytes;
    if (!readBytes(c, path, bytes))
        return c.error(path, "animation file missing");
    animation::AnimFileData anim;
    std::string why;
    if (!animation::readAnimFile(bytes, anim, why))
        return c.error(path, "animation file damaged: " + why);
    const animation::AnimEntry* driving = nullptr;
    int count = 0;
    // driving ends as the last entry that is not skipped; it is used only once the count shows
    // there is exactly one.
    for (const animation::AnimEntry& e : anim.entries)
        if (!e.skipped())
        {
            driving = &e;
            ++count;
        }
    if (count != 1)
        return c.error(path, "drives " + std::to_string(count) + " layers; a dialog effect needs exactly one");
    // The library sits next to the animation: an entry whose object is "dlg" in "anims/show.anim"
    // leads to "anims/dlg.lib". bytes is reused and overwritten by this read.
    const std::string libPath = folderOf(path) + driving->object + ".lib";
    lightwave::MeshLibraryFileData lib;
    if (!readBytes(c, libPath, bytes))
        return c.error(libPath, "mesh library missing");
    if (!lightwave::readMeshLibraryFile(bytes, lib, why))
        return c.error(libPath, "mesh library damaged: " + why);
    const lightwave::MeshRecord* mesh = nullptr;
    // If several meshes share the layer's name, the last one is kept.
    for (const lightwave::MeshRecord& m : lib.meshes)
        if (m.name == driving->layer)
            mesh = &m;
    if (!mesh)
        return c.error(libPath, "no mesh '" + driving->layer + "' (named by " + path + ")");
    // An empty texture name means the mesh is not textured, so no file is looked for.
    if (!mesh->texture.empty() && !c.fileExists(folderOf(libPath) + "images/" + mesh->texture))
        c.error(folderOf(libPath) + "images/" + mesh->texture, "mesh texture missing");
    if (show)
        checkRestPose(c, path, *driving, anim.end);
}

} // namespace

void checkDialogEffects(Context& c)
{
    std::string text;
    if (!c.readText(kConfig, text))
        return c.warning(kConfig, "missing: dialogs show and hide without animation");
    tinyxml2::XMLDocument doc;
    if (doc.Parse(text.data(), text.size()) != tinyxml2::XML_SUCCESS)
        return c.error(kConfig, "not well-formed XML");
    const tinyxml2::XMLElement* game = doc.FirstChildElement("Game");
    const tinyxml2::XMLElement* section = game ? game->FirstChildElement("DialogEffects") : nullptr;
    if (!section)
        return c.warning(kConfig, "no \"DialogEffects\": dialogs show and hide without animation");

    // All of Data is read before Dialogs, so a dialog may be bound to effects defined anywhere in
    // the file.
    std::set<std::string> effects;
    if (const tinyxml2::XMLElement* data = section->FirstChildElement("Data"))
        for (const tinyxml2::XMLElement* e = data->FirstChildElement(); e; e = e->NextSiblingElement())
        {
            const char* name = e->Attribute("name");
            if (std::string(e->Name()) != "Anim")
            {
                c.error(kConfig, std::string("unknown effects kind '") + e->Name() + "'");
                continue;
            }
            // The name enters the set before its animation paths are checked, so an entry that
            // then fails still counts as defined for the bindings below.
            if (!name || !effects.insert(name).second)
            {
                c.error(kConfig, name ? std::string("effects '") + name + "' named twice" : "effects without a name");
                continue;
            }
            const char* showPath = e->Attribute("show_anim_data");
            const char* hidePath = e->Attribute("hide_anim_data");
            if (!showPath || !hidePath)
            {
                c.error(kConfig, std::string("effects '") + name + "' need a show and a hide animation");
                continue;
            }
            checkAnimation(c, showPath, true);
            checkAnimation(c, hidePath, false);
        }

    std::set<std::string> bound;
    if (const tinyxml2::XMLElement* dialogs = section->FirstChildElement("Dialogs"))
        for (const tinyxml2::XMLElement* d = dialogs->FirstChildElement(); d; d = d->NextSiblingElement())
        {
            // Dialogs are identified by their element name, and the effects they use by their
            // "effects" attribute.
            const char* name = d->Attribute("effects");
            if (!name || !effects.count(name))
                c.error(kConfig, std::string("dialog '") + d->Name() + "' is bound to undefined effects");
            if (!bound.insert(d->Name()).second)
                c.error(kConfig, std::string("dialog '") + d->Name() + "' is bound twice");
        }
    // Only a warning, since an unbound dialog still shows and hides, just without animation.
    for (const char* dialog : manifest::kAnimatedDialogs)
        if (!bound.count(dialog))
            c.warning(kConfig, std::string("dialog '") + dialog + "' has no show and hide animation");
}

} // namespace td::datacheck
