#pragma once
// The episode select: a carousel of episode plates (locked ones under a padlock with the stars
// they need, unseen content under a "new" badge), the total of stars, the chosen episode's name,
// the play button, arrows, the way back and the shop.

#include "td/Campaign/CampaignDraw.h"
#include "td/Campaign/EpisodeCarousel.h"
#include "td/Shell/HUDWindow.h"

#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

class GameShell;

class HUDEpisodeSelectIOS final : public HUDWindow
{
public:
    struct Plate
    {
        std::unique_ptr<TDFrameEntry> image;
        bool locked = false;
        bool isNew = false;
        std::wstring text;
    };

    /// Where a plate's text goes, relative to the plate's centre at full size: the block's centre
    /// below the padlock, its wrap width (font units) and its scale.
    struct PlateText
    {
        float centreY = 0.0f, wrap = 320.0f, scale = 0.8f;
    };
    /// The size of the plate's text block (font units) when wrapped to a width.
    using MeasureText = std::function<std::pair<float, float>(float wrap)>;
    /// Places a plate's text in the room between the padlock (lockHeight tall, centred on the
    /// plate) and the plate's bottom frame, clear of the frame by a padding: 0.8 of the font
    /// wrapped to 320 when it fits, else smaller and wrapped wider until the block fits.
    static PlateText placePlateText(const MeasureText& measure, const base::ImageRect& plate, float lockHeight);

    explicit HUDEpisodeSelectIOS(GameShell& shell);

    void update(float dt) override;
    void draw(render::Graphics& g) override;
    void mouseDown(float x, float y) override;
    void mouseMove(float x, float y) override;
    void mouseUp(float x, float y) override;
    /// The episode to enter when the play button or the middle plate is hit (-1 for a locked
    /// one); the arrows turn the carousel and answer -1.
    int indexAt(float x, float y) const override;

    /// Mutable: indexAt, a query for the dispatcher, turns it by the arrows.
    mutable EpisodeCarousel carousel;
    std::vector<Plate> plates;
    /// Play button fade: 0 shown, 1 fading out, 2 hidden, 3 fading in.
    int playFade = 0;
    float playAlpha = 1.0f;
    bool dragEnabled = false;

    /// The window button a press went down on (its look while held).
    campaign::HeldButton heldButton;

private:
    /// The visible button at the point, without the click sound.
    std::wstring buttonAt(float x, float y) const;
    void showEpisodeName(int episode);

    GameShell& mShell;
    std::unique_ptr<TDFrameEntry> mLock;
    std::unique_ptr<TDFrameEntry> mNew;
};
