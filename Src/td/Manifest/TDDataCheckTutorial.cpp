// The tutorial's part of the data check: every step waits for events the game sends, its texts go
// into boxes of its picture group and fit them in the game's font, and the skip label fits its
// button.

#include "td/Manifest/TDDataCheckContext.h"

#include "Core/Render/Font/BMFont.h"
#include "Core/Render/Font/FontTypes.h"
#include "Core/Render/Font/TextLayout.h"
#include "td/Data/DataFiles.h"
#include "td/Data/GameConstants.h"
#include "td/Data/LocalStrings.h"
#include "td/Tutorial/TutorialEvents.h"
#include "td/Tutorial/TutorialScript.h"

#include <cmath>
#include <memory>

namespace td::datacheck {

namespace {

constexpr const char* kPictures = "td/data/tutorial";
constexpr const char* kSkip = "td/data/tutorial/skip";

/// A font's measures from its description (no pages needed); null when it cannot be read.
std::unique_ptr<render::BMFont> measureFont(Context& c, const std::string& name)
{
    const std::string path = "td/data/fonts/" + name + ".fnt";
    std::string text;
    auto font = std::make_unique<render::BMFont>();
    if (!c.readText(path, text) || font->loadDescription(text, widen(path)) != CV_OK)
        return nullptr;
    return font;
}

/// Whether text wrapped to width w fits a w x h box (block centred on the box, as the game lays it).
bool fits(render::BMFont& font, const std::wstring& text, float w, float h, render::BlockSize& block)
{
    render::TextLayoutOptions options;
    options.wrapWidth = w;
    options.alignment = render::AlignCenter;
    std::vector<render::TextLine> lines;
    font.layout(text, options, lines, block, nullptr);
    return block.width <= w + 0.5f && block.height <= h + 0.5f;
}

std::string size(const render::BlockSize& b)
{
    return std::to_string(static_cast<int>(std::ceil(b.width))) + " x " +
           std::to_string(static_cast<int>(std::ceil(b.height)));
}

} // namespace

void checkTutorialScript(Context& c)
{
    std::string text;
    if (!c.readText(kTutorial, text))
        return; // reported by the table checks
    const std::vector<TutorialStep> steps = parseTutorialScript(text, widen(kTutorial));
    const LayerList& pictures = c.layered(kPictures);
    LocalStrings strings(widen(kStrings)); // asked only for keys it has: nothing is appended
    const std::unique_ptr<render::BMFont> font = measureFont(c, "main_32_1");
    if (!font)
        c.warning(kTutorial, "font main_32_1 cannot be read: the tutorial's texts are not measured");

    for (const TutorialStep& step : steps)
    {
        const std::string where = std::string(kTutorial) + " step " + std::to_string(step.id);
        for (const std::wstring& event : {step.activateEvent, step.completeEvent})
            if (!tutorial::isGameEvent(narrow(event)))
                c.error(where, "waits for \"" + narrow(event) + "\", an event the game never sends");
        for (const auto& [place, key] : step.texts)
        {
            const LayerRecord* box = pictures.readable ? pictures.find(narrow(place)) : nullptr;
            if (!box)
                continue; // reported by the table checks
            if (narrow(place).find("|box") == std::string::npos)
                c.error(where, "text place \"" + narrow(place) + "\" is a picture, not a box");
            if (!font || !strings.has(key))
                continue;
            render::BlockSize block;
            if (!fits(*font, strings.get(key), static_cast<float>(box->width), static_cast<float>(box->height), block))
                c.error(where, "text \"" + narrow(key) + "\" needs " + size(block) + " but its box \"" +
                                   narrow(place) + "\" is " + std::to_string(box->width) + " x " +
                                   std::to_string(box->height));
        }
    }

    // The skip label is written in main_42_3 over the button's first picture.
    const LayerList& skip = c.layered(kSkip);
    const LayerRecord* button = skip.readable ? skip.find("button/b4_over") : nullptr;
    const std::unique_ptr<render::BMFont> labelFont = measureFont(c, "main_42_3");
    if (button && labelFont && strings.has(L"tutorial_skip_label"))
    {
        render::BlockSize block;
        if (!fits(*labelFont, strings.get(L"tutorial_skip_label"), static_cast<float>(button->width),
                  static_cast<float>(button->height), block))
            c.error(kSkip, "the skip label needs " + size(block) + " but the button is " +
                               std::to_string(button->width) + " x " + std::to_string(button->height));
    }
}

} // namespace td::datacheck
