// libFuzzer target: the engine configuration "data/game.xml" as the application reads it at
// start-up: parsed through the XML reader, then its "Game" root and "DialogEffects" section and
// every element and attribute below it read with the typed helpers.

#include "Core/File/XmlReader.h"

#include <tinyxml2.h>

#include <cstddef>
#include <cstdint>
#include <string>

namespace {

void readAll(const tinyxml2::XMLElement* e, int depth)
{
    for (; e && depth < 64; e = e->NextSiblingElement())
    {
        for (const tinyxml2::XMLAttribute* a = e->FirstAttribute(); a; a = a->Next())
        {
            (void)xml::intAttr(e, a->Name());
            (void)xml::floatAttr(e, a->Name());
            (void)xml::boolAttr(e, a->Name());
            (void)xml::wstrAttr(e, a->Name());
        }
        (void)xml::text(e);
        readAll(e->FirstChildElement(), depth + 1);
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    tinyxml2::XMLDocument document;
    if (!xml::parse(document, std::string(reinterpret_cast<const char*>(data), size), L"data/game.xml"))
        return 0;
    const tinyxml2::XMLElement* root = document.FirstChildElement("Game");
    const tinyxml2::XMLElement* effects = root ? root->FirstChildElement("DialogEffects") : nullptr;
    readAll(effects, 0);
    readAll(root, 0);
    return 0;
}
