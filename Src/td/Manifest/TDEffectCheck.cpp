/*
 * Reads the particle effect library through the check's context, reports each texture it lists
 * that is missing from the library's folder, then reports each needed emitter the library lacks.
 * Needed names come from the fixed list and from the onFire, onAmmo and onHit cells of every sheet
 * row, so the rows must be loaded first.
 */
#include "td/Manifest/TDEffectCheck.h"

#include "Core/Render/Particles/EffectLibrary.h"
#include "td/Manifest/TDDataCheckContext.h"
#include "td/Manifest/TDDataManifest.h"

#include <map>
#include <string>

namespace td::datacheck {

void checkEmitters(Context& c)
{
    const std::string library = manifest::kParticleLibrary;
    std::string text;
    if (!c.readText(library, text))
        return; // reported with the other optional start-up files
    render::EffectLibrary lib;
    if (render::parseEffectLibrary(text, std::wstring(library.begin(), library.end()), lib) != CV_OK)
    {
        c.error(library, "effect library cannot be read (see the log); no effects will play");
        return;
    }
    // Keeps the trailing slash ("a/b/lib.xml" gives "a/b/"); with no slash, npos + 1 wraps to 0
    // and the folder is empty.
    const std::string folder = library.substr(0, library.find_last_of('/') + 1);
    for (const std::string& texture : lib.textures)
        if (!c.fileExists(folder + texture))
            c.error(folder + texture, "particle texture is missing");

    // Every name the game asks for, with where it comes from.
    std::map<std::string, std::string> needed;
    for (const std::string& name : manifest::fixedEmitters())
        needed.emplace(name, "named by the game");
    for (const SheetRow& row : c.rows)
        for (const char* column : {"onFire", "onAmmo", "onHit"})
        {
            std::string name = row.get(column);
            // Trailing carriage returns and blanks are dropped, so a cell holding only them names
            // no emitter.
            while (!name.empty() && (name.back() == '\r' || name.back() == ' '))
                name.pop_back();
            if (!name.empty())
                needed.emplace(name, row.sheet + " row " + std::to_string(row.id()) + " column " + column);
        }
    // emplace keeps a repeated name's first source, so a fixed name is credited to the game, not a
    // row; errors come out in name order.
    for (const auto& [name, where] : needed)
        if (lib.find(name) == nullptr)
            c.error(library, "emitter \"" + name + "\" is missing (" + where + ")");
}

} // namespace td::datacheck
