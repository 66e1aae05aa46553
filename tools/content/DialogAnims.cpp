/*
 * Reads an XML description of dialog animations and writes the game files it implies. Each Object
 * becomes a mesh library of textured quads, plus one painted panel PNG per mesh. Each Anim becomes
 * an animation entry built from its channels; the entry is encoded, decoded again with the game's
 * reader as a check, and written out. Last comes data/game.xml, which binds each dialog to its
 * show and hide animations. Failures are printed to stderr and folded into one result, so later
 * objects and animations are still written after an earlier one fails.
 */
#include "DialogAnims.h"

#include "Paint.h"
#include "Framework/Anim/AnimFile.h"
#include "Framework/Anim/MeshLibraryFile.h"

#include <tinyxml2.h>

#include <cstdio>
#include <map>
#include <string>

namespace gen {

namespace {

using animation::AnimEntry;
using animation::Envelope;
using animation::Key;

// Maps source channel names to channel indices. The name "scale" is not listed here because
// readAnim expands it itself.
const std::map<std::string, int> kChannels = {
    {"position_x", animation::ChannelPositionX}, {"position_y", animation::ChannelPositionY},
    {"position_z", animation::ChannelPositionZ}, {"rotation_y", animation::ChannelRotationY},
    {"rotation_x", animation::ChannelRotationX}, {"rotation_z", animation::ChannelRotationZ},
    {"scale_x", animation::ChannelScaleX},       {"scale_y", animation::ChannelScaleY},
    {"scale_z", animation::ChannelScaleZ},       {"dissolve", animation::ChannelDissolve},
};

bool fail(const char* what, const std::string& name)
{
    // Always returns false, so callers can report and fail in one statement.
    std::fprintf(stderr, "fenrow-content: dialog animations: %s '%s'\n", what, name.c_str());
    return false;
}

bool writeBytes(const fs::path& file, const std::vector<std::uint8_t>& bytes)
{
    return writeText(file, std::string(bytes.begin(), bytes.end()));
}

/// A channel that holds value from the start on.
Envelope rest(float value)
{
    Envelope e;
    Key k;
    k.value = value;
    k.shape = animation::ShapeLinear;
    e.keys.push_back(k);
    return e;
}

Envelope readChannel(const tinyxml2::XMLElement& c)
{
    Envelope e;
    // Missing pre and post default to constant behaviour. Missing key shapes default to TCB, and
    // missing numeric attributes read as 0.
    e.pre = c.IntAttribute("pre", animation::BehaviourConstant);
    e.post = c.IntAttribute("post", animation::BehaviourConstant);
    for (const tinyxml2::XMLElement* k = c.FirstChildElement("Key"); k; k = k->NextSiblingElement("Key"))
    {
        Key key;
        key.time = k->FloatAttribute("t");
        key.value = k->FloatAttribute("v");
        key.shape = k->IntAttribute("shape", animation::ShapeTcb);
        key.p0 = k->FloatAttribute("p0");
        key.p1 = k->FloatAttribute("p1");
        key.p2 = k->FloatAttribute("p2");
        key.p3 = k->FloatAttribute("p3");
        e.keys.push_back(key);
    }
    return e;
}

/// The position channel that keeps pivot fixed while scale changes: pivot × (1 − scale), keyed
/// like scale (the curve is linear in the key values, so it stays exact between keys).
Envelope pivotChannel(const Envelope& scale, float pivot)
{
    // Copying the scale envelope keeps its times, shapes and pre/post behaviour; only the values
    // change. With pivot 100, a scale key of 0.5 becomes 50.
    Envelope e = scale;
    for (Key& k : e.keys)
        k.value = pivot * (1.0f - k.value);
    return e;
}

bool readAnim(const tinyxml2::XMLElement& a, animation::AnimFileData& out)
{
    // Absent attributes come back null, so each one falls back to an empty string.
    out.scene = a.Attribute("scene") ? a.Attribute("scene") : "";
    out.start = a.FloatAttribute("start");
    out.end = a.FloatAttribute("end");
    AnimEntry entry;
    entry.name = out.scene;
    entry.object = a.Attribute("object") ? a.Attribute("object") : "";
    entry.layer = a.Attribute("layer") ? a.Attribute("layer") : "";
    for (int c = 0; c < animation::ChannelCount; ++c)
    {
        // Scale channels rest at 1 and all other channels rest at 0, so a channel the source
        // leaves out has no effect.
        const bool scale = c >= animation::ChannelScaleX && c <= animation::ChannelScaleZ;
        entry.channels[static_cast<std::size_t>(c)] = rest(scale ? 1.0f : 0.0f);
    }
    for (const tinyxml2::XMLElement* c = a.FirstChildElement("Channel"); c; c = c->NextSiblingElement("Channel"))
    {
        const std::string name = c->Attribute("name") ? c->Attribute("name") : "";
        const Envelope e = readChannel(*c);
        // One "scale" channel drives both X and Y, while Z keeps its resting 1.
        if (name == "scale")
        {
            entry.channels[animation::ChannelScaleX] = e;
            entry.channels[animation::ChannelScaleY] = e;
            continue;
        }
        auto it = kChannels.find(name);
        // An unknown name rejects the whole Anim; the caller then marks the run as failed and
        // skips it.
        if (it == kChannels.end())
            return fail("unknown channel", name);
        entry.channels[static_cast<std::size_t>(it->second)] = e;
    }
    // This runs after every Channel has been read, so it uses the final scale envelopes and
    // replaces any position_x or position_y read above. Only pivot_x is tested; a missing pivot_y
    // reads as 0.
    if (a.Attribute("pivot_x"))
    {
        entry.channels[animation::ChannelPositionX] =
            pivotChannel(entry.channels[animation::ChannelScaleX], a.FloatAttribute("pivot_x"));
        entry.channels[animation::ChannelPositionY] =
            pivotChannel(entry.channels[animation::ChannelScaleY], a.FloatAttribute("pivot_y"));
    }
    // An exported scene carries its camera as an entry of its own, which drives nothing.
    if (a.BoolAttribute("camera"))
    {
        // The camera entry is pushed ahead of the animated entry.
        AnimEntry camera;
        camera.name = "camera";
        camera.object = "screen_res";
        camera.layer = "null";
        out.entries.push_back(camera);
    }
    out.entries.push_back(entry);
    return true;
}

Surface drawPanel(int w, int h, const std::string& kind)
{
    Surface s(w, h);
    // Insets the panel 2 px from each edge. Any kind other than "wood" is painted as parchment.
    panel(s.cr(), 2, 2, w - 4, h - 4, kind == "wood" ? PanelKind::Wood : PanelKind::Parchment, 16);
    return s;
}

bool writeObject(const fs::path& folder, const tinyxml2::XMLElement& o)
{
    const std::string name = o.Attribute("name") ? o.Attribute("name") : "";
    lightwave::MeshLibraryFileData lib;
    bool ok = true;
    for (const tinyxml2::XMLElement* m = o.FirstChildElement("Mesh"); m; m = m->NextSiblingElement("Mesh"))
    {
        const float x = m->FloatAttribute("x");
        const float y = m->FloatAttribute("y");
        const int w = m->IntAttribute("width");
        const int h = m->IntAttribute("height");
        lightwave::MeshRecord r;
        r.name = m->Attribute("name") ? m->Attribute("name") : "";
        r.texture = m->Attribute("texture") ? m->Attribute("texture") : "";
        // Offsets are taken before this mesh's data is appended, so each mesh record points at its
        // own slice of the shared arrays.
        r.firstVertex = static_cast<std::uint32_t>(lib.vertices.size());
        r.vertexCount = 4;
        r.firstIndex = static_cast<std::uint32_t>(lib.indices.size());
        r.indexCount = 6;
        // A quad over the panel; the file's v runs upwards (the reader flips it).
        const float fw = static_cast<float>(w);
        const float fh = static_cast<float>(h);
        // The edge at y gets v 1 and the edge at y + h gets v 0.
        lib.vertices.push_back({x, y, 0.0f, 0.0f, 1.0f});
        lib.vertices.push_back({x + fw, y, 0.0f, 1.0f, 1.0f});
        lib.vertices.push_back({x + fw, y + fh, 0.0f, 1.0f, 0.0f});
        lib.vertices.push_back({x, y + fh, 0.0f, 0.0f, 0.0f});
        // Two triangles, 0-1-2 and 0-2-3, shifted by this mesh's first vertex.
        for (std::uint32_t i : {0u, 1u, 2u, 0u, 2u, 3u})
            lib.indices.push_back(r.firstVertex + i);
        lib.meshes.push_back(r);
        // The call comes before "&& ok", so each PNG is still written after an earlier failure.
        ok = writePng(folder / "images" / r.texture, drawPanel(w, h, m->Attribute("kind") ? m->Attribute("kind") : "")) && ok;
    }
    // The library is written even when a panel image failed.
    return writeBytes(folder / (name + ".lib"), lightwave::writeMeshLibraryFile(lib)) && ok;
}

bool writeGameXml(const Output& out, const std::string& folder, const tinyxml2::XMLElement& root)
{
    tinyxml2::XMLDocument doc;
    doc.InsertEndChild(doc.NewDeclaration());
    tinyxml2::XMLElement* game = doc.NewElement("Game");
    doc.InsertEndChild(game);
    tinyxml2::XMLElement* effects = doc.NewElement("DialogEffects");
    game->InsertEndChild(effects);
    tinyxml2::XMLElement* data = doc.NewElement("Data");
    tinyxml2::XMLElement* dialogs = doc.NewElement("Dialogs");
    effects->InsertEndChild(data);
    effects->InsertEndChild(dialogs);
    for (const tinyxml2::XMLElement* b = root.FirstChildElement("Bind"); b; b = b->NextSiblingElement("Bind"))
    {
        tinyxml2::XMLElement* anim = doc.NewElement("Anim");
        anim->SetAttribute("name", b->Attribute("effects"));
        // Paths are prefixed with the folder name, so folder "dlg" and show "open" give
        // "dlg/open".
        anim->SetAttribute("show_anim_data", (folder + "/" + b->Attribute("show")).c_str());
        anim->SetAttribute("hide_anim_data", (folder + "/" + b->Attribute("hide")).c_str());
        if (b->Attribute("preload"))
            anim->SetAttribute("preload", b->Attribute("preload"));
        data->InsertEndChild(anim);
        // The dialog element takes its tag name from the Bind's dialog attribute.
        tinyxml2::XMLElement* dialog = doc.NewElement(b->Attribute("dialog"));
        dialog->SetAttribute("effects", b->Attribute("effects"));
        dialogs->InsertEndChild(dialog);
    }
    tinyxml2::XMLPrinter printer;
    doc.Print(&printer);
    // Written under the data output as data/game.xml.
    return writeText(out.data / "data/game.xml", printer.CStr());
}

} // namespace

bool writeDialogAnims(const Output& out, const fs::path& source)
{
    tinyxml2::XMLDocument doc;
    if (doc.LoadFile(source.string().c_str()) != tinyxml2::XML_SUCCESS)
        return fail("cannot read", source.string());
    const tinyxml2::XMLElement* root = doc.FirstChildElement("DialogAnims");
    if (!root || !root->Attribute("folder"))
        return fail("no <DialogAnims folder=...> in", source.string());
    const std::string folderName = root->Attribute("folder");
    // Every object and animation file goes under this folder inside the data output.
    const fs::path folder = out.data / folderName;
    bool ok = true;
    for (const tinyxml2::XMLElement* o = root->FirstChildElement("Object"); o; o = o->NextSiblingElement("Object"))
        ok = writeObject(folder, *o) && ok;
    for (const tinyxml2::XMLElement* a = root->FirstChildElement("Anim"); a; a = a->NextSiblingElement("Anim"))
    {
        animation::AnimFileData anim;
        const std::string file = a->Attribute("file") ? a->Attribute("file") : "";
        if (!readAnim(*a, anim))
        {
            ok = false;
            continue;
        }
        // What is written must read back: the game's reader is the judge.
        const std::vector<std::uint8_t> bytes = animation::writeAnimFile(anim);
        animation::AnimFileData check;
        std::string why;
        if (!animation::readAnimFile(bytes, check, why))
            ok = fail(why.c_str(), file);
        ok = writeBytes(folder / file, bytes) && ok;
    }
    // The binding file is written even if an object or animation failed.
    return writeGameXml(out, folderName, *root) && ok;
}

} // namespace gen
