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
#include "td/Tutorial/TutorialOverlay.h"
#include "td/Tutorial/TutorialScript.h"

#include <cmath>
#include <memory>

namespace td::datacheck {

namespace {

const std::string kPictures = narrow(tutorial::kPictureFolder);
const std::string kSkip = narrow(tutorial::kSkipFolder);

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

/// Whether text wrapped to wrap fits a w x h box (block centred on the box, as the game lays it).
bool fits(render::BMFont& font, const std::wstring& text, float wrap, float w, float h, render::BlockSize& block)
{
    render::TextLayoutOptions options;
    options.wrapWidth = wrap;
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
    const std::unique_ptr<render::BMFont> font = measureFont(c, narrow(tutorial::kTextFont));
    if (!font)
        c.warning(kTutorial, "font " + narrow(tutorial::kTextFont) + " cannot be read: the tutorial's texts are not measured");

    for (const TutorialStep& step : steps)
    {
        const std::string where = std::string(kTutorial) + " step " + std::to_string(step.id);
        std::vector<std::wstring> events = step.completeEvents();
        events.push_back(step.activateEvent);
        for (const std::wstring& event : events)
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
            const float w = static_cast<float>(box->width);
            if (!fits(*font, strings.get(key), w, w, static_cast<float>(box->height), block))
                c.error(where, "text \"" + narrow(key) + "\" needs " + size(block) + " but its box \"" +
                                   narrow(place) + "\" is " + std::to_string(box->width) + " x " +
                                   std::to_string(box->height));
        }
    }

    // The skip label is written in main_42_3, wrapped at 400 units, over the button's first picture.
    const LayerList& skip = c.layered(kSkip);
    const LayerRecord* button = skip.readable ? skip.find(narrow(tutorial::kSkipFirst)) : nullptr;
    const std::unique_ptr<render::BMFont> labelFont = measureFont(c, narrow(tutorial::kLabelFont));
    if (button && labelFont && strings.has(L"tutorial_skip_label"))
    {
        render::BlockSize block;
        if (!fits(*labelFont, strings.get(L"tutorial_skip_label"), tutorial::kLabelWrap, static_cast<float>(button->width),
                  static_cast<float>(button->height), block))
            c.error(kSkip, "the skip label needs " + size(block) + " but the button is " +
                               std::to_string(button->width) + " x " + std::to_string(button->height));
    }

    // The skip confirmation writes its caption (main_80) and message (main_42_3) unwrapped,
    // centred in the text slots of "td/data/mm".
    const LayerList& dialog = c.layered("td/data/mm");
    const std::unique_ptr<render::BMFont> captionFont = measureFont(c, "main_80");
    const struct
    {
        const char* slot;
        const wchar_t* key;
        render::BMFont* font;
    } texts[] = {{"text/caption", L"tutorial_skip_caption", captionFont.get()},
                 {"text/message", L"tutorial_skip_message", labelFont.get()}};
    for (const auto& t : texts)
    {
        const LayerRecord* slot = dialog.readable ? dialog.find(t.slot) : nullptr;
        if (!slot || !t.font || !strings.has(t.key))
            continue;
        render::BlockSize block;
        std::vector<render::TextLine> lines;
        t.font->layout(strings.get(t.key), render::TextLayoutOptions(), lines, block, nullptr);
        if (block.width > slot->width + 0.5f || block.height > slot->height + 0.5f)
            c.error(kStrings, "\"" + narrow(t.key) + "\" needs " + size(block) + " but td/data/mm \"" + t.slot +
                                  "\" is " + std::to_string(slot->width) + " x " + std::to_string(slot->height));
    }
}

} // namespace td::datacheck
