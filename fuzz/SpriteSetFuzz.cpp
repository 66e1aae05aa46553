// libFuzzer target: sprite sets built from layer names. The input is the "layers.xml" of a sprite
// folder; the sprite registry cuts its sets and animations from the layer names (as at start-up,
// for a layered image path, and for a table row), loading each frame's picture through a null
// renderer, and frames are looked up by name.

#include "Core/File/FileManager.h"
#include "Core/File/TextEncoding.h"
#include "Core/Resource/Null/TextureNull.h"
#include "FuzzScratch.h"
#include "td/Data/TDResources.h"

#include <sys/stat.h>
#include <tinyxml2.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    const std::string folder = fuzz::scratchFolder();
    mkdir((folder + "td").c_str(), 0700);
    mkdir((folder + "td/sprites").c_str(), 0700);
    // One real picture, so that a layer named "a" or "walk/a" finds a file.
    static const std::uint8_t kTga[18 + 4] = {0, 0, 2, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 0, 1, 0, 32, 0x28, 1, 2, 3, 255};
    fuzz::writeScratch("td/sprites/a.tga", kTga, sizeof kTga);
    mkdir((folder + "td/sprites/walk").c_str(), 0700);
    fuzz::writeScratch("td/sprites/walk/a.tga", kTga, sizeof kTga);
    if (file::FileManager::instance().setDataPath(toWide(folder)) != CV_OK)
        std::abort();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    fuzz::writeScratch("td/sprites/layers.xml", data, size);
    render::TextureFactoryNull factory;
    TDResources& sprites = TDResources::instance();
    sprites.clear();
    sprites.setRender(&factory);

    sprites.loadFolder(L"td/sprites");
    TDSpriteSet* whole = sprites.setForPath(L"td/sprites");
    tinyxml2::XMLDocument doc;
    tinyxml2::XMLElement* row = doc.NewElement("row");
    row->SetAttribute("psd", "sprites");
    row->SetAttribute("img", "sprites/a.tga");
    row->SetAttribute("id", 7);
    (void)sprites.setForRow(*row);

    for (const auto& set : sprites.sets())
        for (const auto& [animation, frames] : set->animations)
            for (const auto& frame : frames)
                if (sprites.findFrame(set->name, frame->name, toWide(animation)) == nullptr)
                    __builtin_trap(); // every frame a set holds is found by its name
    if (whole)
        (void)whole->findFrame(L"walk/a", "walk");
    sprites.clear();
    return 0;
}
