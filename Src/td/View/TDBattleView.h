#pragma once
// The battle on screen. Once per frame it collects frame entries for the level picture, the build
// spots, the towers, the units with their shadows and the map's effects into a ground list and an
// upper list, sorts both by depth (objects lower on the screen in front), draws them through the
// view transform, and then draws what lies over the map: health bars, might and boost marks, the
// focus marker, the wave hint texts and the diagnostic overlays. The view keeps only pictures; the
// rules live in the battle map object it is handed.
//
//   TDBattleView view;
//   view.attach(&render);          // pictures, fonts and the mob shader
//   view.loadLevel(map);           // after every level load
//   view.drawScene(g, map);        // in the root frame's pre-draw hook

#include "Core/Render/MobShader.h"
#include "td/View/TDLevelScene.h"
#include "td/View/TDViewArt.h"
#include "td/View/TDViewEntry.h"
#include "td/View/TDWaveHints.h"

#include <array>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace render {
class Graphics;
class Render;
class RenderTarget;
} // namespace render
class LocalStrings;
class TDMap;
class TDResources;
class TDFrameEntry;
class TDSpriteClip;
class TDSpriteSet;
class TDTower;
class TDUnit;

/// The logical rectangle the window shows (1024 x 768 or wider, centred on the design area).
struct TDVisibleArea
{
    float left = 0.0f;
    float top = 0.0f;
    float width = 1024.0f;
    float height = 768.0f;
};

class TDBattleView
{
public:
    TDBattleView();
    ~TDBattleView();
    TDBattleView(const TDBattleView&) = delete;
    TDBattleView& operator=(const TDBattleView&) = delete;

    /// Takes the renderer (null: no pictures, for headless runs) and the sprite registry, and looks
    /// up the interface pictures, the mob shader and the focus marker (fonts: ShellResources).
    void attach(render::Render* render, TDResources& resources);
    /// Builds the scene of the level the map holds and its path-highlight texture.
    void loadLevel(const TDMap& map);
    /// Frame time: the focus marker, the tower marks and the path-highlight pulse.
    void update(float dt);

    /// The depth-sorted scene (the level picture, spots, towers, units, shadows, hints) and the
    /// overlays over it: health bars, marks, focus marker, hint texts, the diagnostic overlays.
    void drawScene(render::Graphics& g, TDMap& map);
    /// Floating texts, gem pickups and the wave diagnostic: what the map shows in every state.
    void drawMapOverlays(render::Graphics& g, TDMap& map);

    /// Fills `entries` in drawing order (for drawing, tests and tools).
    void collectEntries(TDMap& map, std::vector<TDViewEntry>& entries);

    /// Map point of a logical screen point, and back.
    float toMapX(float x) const { return (x - offsetX) / zoom; }
    float toMapY(float y) const { return (y - offsetY) / zoom; }

    TDLevelScene scene;
    TDViewArt art;
    TDVisibleArea visibleArea;
    /// Where the wave hints lie, clear of what the panel lays over the battle.
    TDWaveHints waveHints;
    float zoom = 1.0f;
    float offsetX = 0.0f;
    float offsetY = 0.0f;
    bool spellArmed = false;
    /// Layers that cover their rectangle are drawn with blending off (off only to measure the gain).
    bool opaqueLayers = true;
    bool debugEffects = false; // the "3" overlay: effect and reach circles, unit frames
    bool debugWaves = false;   // the "1" overlay: the waves' entries and their spawn times
    std::unique_ptr<TDSpriteClip> focusMarker;
    /// Marks over towers a unit's aura has switched off ("td/disabletower") or slowed
    /// ("td/tower_debuff").
    std::unique_ptr<TDSpriteClip> disabledMark;
    std::unique_ptr<TDSpriteClip> debuffMark;
    /// Picture area the scene drew (units of the logical screen), summed until reset (benchmarks).
    double pixelsDrawn = 0.0;
    /// The same by entry kind (index: TDViewEntryKind), and how much of it was drawn blended.
    std::array<double, 9> pixelsByKind{};
    double pixelsBlended = 0.0;

private:
    void queueUnit(const TDUnit& unit, std::vector<TDViewEntry>& ground, std::vector<TDViewEntry>& upper);
    void queueTower(const TDTower& tower, std::vector<TDViewEntry>& ground);
    void drawEntries(render::Graphics& g, const std::vector<TDViewEntry>& entries);
    /// A layer entry draws only the layer's visible pieces (while layers are cut).
    void usePieces(TDViewEntry& e, const TDSceneDrawable& d) const;
    void countPixels(const TDViewEntry& e, double pixels);
    void drawUnitOverlays(render::Graphics& g, TDMap& map);
    void drawTowerMarks(render::Graphics& g, TDMap& map);
    void drawFocusMarker(render::Graphics& g, TDMap& map);
    void drawHintTexts(render::Graphics& g, TDMap& map);
    void drawEffectDiagnostics(render::Graphics& g, TDMap& map);
    void drawBullets(render::Graphics& g, TDMap& map);
    void drawFloatingTexts(render::Graphics& g, TDMap& map);
    void drawGems(render::Graphics& g, TDMap& map);
    void buildPathHighlight(const TDMap& map);
    const render::Image* shadowPicture(const char* path);
    /// The parts of a sprite picture with content: its alpha mask's bounds widened by a few
    /// pixels, as one rectangle, or banded: bands of rows each cut to the mask's columns near it;
    /// the whole picture when the mask is empty (a faint picture keeps all of it).
    const std::vector<base::ImageRect>& contentPieces(const render::Image& image, bool banded);

    render::Render* mRender = nullptr;
    TDResources* mResources = nullptr;
    MobShaderHandle mMobShader;
    std::unique_ptr<render::RenderTarget> mPathHighlight;
    base::ImageRect mHighlightBounds; // the part of the texture the brush touched
    std::map<std::string, std::unique_ptr<render::Image>> mShadows;
    std::map<const render::Image*, std::vector<base::ImageRect>> mContent;
    std::map<const render::Image*, std::vector<base::ImageRect>> mBands;
    std::unique_ptr<TDSpriteClip> mGemClip;
    std::vector<TDViewEntry> mEntries;
    std::vector<TDViewEntry> mGround;
    std::vector<TDViewEntry> mUpper;
    float mPulseTime = 0.0f;
};

/// The frame a unit shows now (walk, death or special by its state) and where its pivot lands;
/// null when its row has no art for that animation.
const TDFrameEntry* unitFrame(const TDUnit& unit, float& offsetX, float& offsetY);

/// The text beside a wave hint with secondsLeft until the wave: "game_nextwave" and the whole
/// seconds, or "game_incoming" once fewer than one second is left.
std::wstring waveHintText(LocalStrings& strings, float secondsLeft);

/// Directions of a turning turret's art (frames and muzzle markers).
constexpr int kTurretDirections = 32;

/// Where a turning turret's shot leaves for a sprite direction, relative to the tower centre:
/// the set's "s_point" marker named by the number m = (32 - direction) mod 32 ("bow/s_point/07"),
/// placed as the frames are (the set's pivot, its first "s_point" layer, on the centre). False
/// (offset 0) unless the set has all 32 markers.
bool turretMuzzleOffset(TDSpriteSet& set, int directionIndex, float& dx, float& dy);

/// Gives the battle map the sprite registry's art: rows get their sprite sets when the tables are
/// read, and the map counts animation frames from them. Muzzles come separately (attachMuzzles).
void attachBattleArt(TDMap& map, TDResources& resources);

/// Shots of turning turrets leave from the muzzle their art marks (turretMuzzleOffset) instead of
/// the tower centre. The game and the simulators both attach them, so a simulated battle is the
/// one the player sees.
void attachMuzzles(TDMap& map);
