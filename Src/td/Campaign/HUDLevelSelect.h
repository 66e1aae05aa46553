#pragma once
// The level select of one episode: a plate per level of the row the mode plays (locked, open,
// completed or with three stars, the stars earned beneath, a "new" badge on levels not yet
// shown, the next level to beat marked), the difficulty tabs, the hardcore gate, the gem count
// and the way to the shop. Opening it marks the row's levels as seen.

#include "td/Campaign/CampaignDraw.h"
#include "td/Shell/HUDWindow.h"

#include <memory>
#include <string>
#include <vector>

class GameShell;
class HUDTabs;

class HUDLevelSelect final : public HUDWindow
{
public:
    struct Plate
    {
        int level = 0;
        bool playable = false;
        bool completed = false;
        int stars = 0;
        bool hover = false;
        bool held = false; // the press went down on it
        bool isNew = false;
        bool active = false; // the next level to beat
        float scale = 1.0f;
        base::ImageRect rect;
        const TDFrameEntry* picture = nullptr;
    };

    explicit HUDLevelSelect(GameShell& shell);
    ~HUDLevelSelect() override;

    void update(float dt) override;
    void draw(render::Graphics& g) override;
    void mouseMove(float x, float y) override;
    void mouseDown(float x, float y) override;
    void mouseUp(float x, float y) override;
    /// The level of the plate containing the point (edges excluded), else -1.
    int indexAt(float x, float y) const override;

    /// Builds the plates of the current episode and mode again (after a tab change).
    void buildPlates();
    /// The folder layer of an episode's own map: "maps/episode_01" for the first (0-based episode).
    static std::wstring episodeMapLayer(int episode);

    std::vector<Plate> plates;
    std::unique_ptr<HUDTabs> tabs;
    std::wstring title;
    /// The folder layer shown as the map: the episode's own, or "bg" (the shared one).
    std::wstring mapLayer;
    bool hardcoreNew = false;

    /// The window button a press went down on (its look while held).
    campaign::HeldButton heldButton;

private:
    /// Shows the episode's own map in place of the shared "bg" (the folder must be open); keeps
    /// the shared map, with a log line, when the episode has none.
    void useEpisodeMap(int episode);

    GameShell& mShell;
    std::unique_ptr<TDFrameEntry> mSuper, mComplete, mIncomplete, mLocked, mNew, mStarRow, mStar;
};
