// libFuzzer target: the text splitter with its number parsing, and the table readers built on it
// (main sheets into records, episode set-up, spell slots). The input is used as the text of every
// reader.

#include "td/Data/EpisodeSetup.h"
#include "td/Data/SheetLoader.h"
#include "td/Data/SpellSlot.h"
#include "td/Data/TDProtoStore.h"
#include "td/Data/TextSplitter.h"

#include <tinyxml2.h>

#include <cstddef>
#include <cstdint>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string text(reinterpret_cast<const char*>(data), size);

    for (char delimiter : {'\n', ';', '/'})
        for (bool skipEmpty : {false, true})
        {
            TextSplitter s(text, delimiter, skipEmpty);
            const int count = s.count();
            int seen = 0;
            std::string token;
            while (s.next(token))
            {
                ++seen;
                (void)TextSplitter::toInt(token);
                (void)TextSplitter::toFloat(token);
            }
            if (seen != count)
                __builtin_trap(); // count and next must agree

            // The same tokens read as numbers, each way, as the table readers read their columns.
            TextSplitter numbers(text, delimiter, skipEmpty);
            int read = 0;
            for (bool more = true; more; ++read)
            {
                int i = 0;
                float f = 0.0f;
                more = read % 2 == 0 ? numbers.nextInt(i) : numbers.nextFloat(f);
            }
            if (read - 1 != count)
                __builtin_trap(); // every token is one number
        }

    tinyxml2::XMLDocument doc;
    tinyxml2::XMLElement* root = doc.NewElement("data");
    doc.InsertEndChild(root);
    loadSheetText(text, *root->InsertNewChildElement("towers"), L"fuzz");
    loadSheetText(text, *root->InsertNewChildElement("units"), L"fuzz");
    root->InsertNewChildElement("ammo");
    TDProtoStore store;
    store.fill(*root);
    for (const TDProto& p : store.records())
        (void)store.find(p.id);

    EpisodeSetupMap episodes;
    parseSetupSheet(text, episodes);
    (void)parseSpellSlots(text);
    return 0;
}
