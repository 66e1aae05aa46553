/*
 * Draws the battle. Each frame, drawScene gathers units, towers and scene pieces into TDViewEntry
 * lists, stable-sorted by depth. It draws them in a fixed order: the static scene far to near, the
 * path highlight, ground objects, "^" layers, wave hints, then flying or lifted units. After that
 * come health bars, tower marks, the focus marker, hint texts, optional diagnostics and bullets.
 * attach() must run before loadLevel(), which builds the scene and the path-highlight render
 * target. Shadow pictures and content pieces are cached for the view's lifetime. Free functions
 * give turret muzzle offsets and hook art lookups into TDMap.
 */
#include "td/View/TDBattleView.h"

#include "Core/App/Log.h"
#include "Core/Render/Font/DrawTextParam.h"
#include "Core/Render/Graphics.h"
#include "Core/Render/Render.h"
#include "Core/Render/RenderTarget.h"
#include "Core/Resource/Image.h"
#include "td/Battle/BattleRecords.h"
#include "td/Battle/Purse.h"
#include "td/Battle/TDBullet.h"
#include "td/Battle/TDMap.h"
#include "td/Battle/TDModifier.h"
#include "td/Battle/TDTower.h"
#include "td/Battle/TDUnit.h"
#include "td/Data/DataFiles.h"
#include "td/Data/LocalStrings.h"
#include "td/Data/TDResources.h"
#include "td/Data/TDSpriteClip.h"
#include "td/Shell/ShellResources.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <set>

namespace {

/// Whether a newer text of a tower's upgrade rises over the same place: the newer one tells what
/// the tower is now, and the two would be written over each other.
template <class Texts> bool replacedText(const Texts& texts, std::size_t index)
{
    // Only TextOnly texts are replaced. A later (higher-index) visible TextOnly text within 1 px
    // in x and 80 px in y hides this one. For example, a text at (100, 200) is hidden by a newer
    // one at (100.5, 150).
    const FloatingText& text = texts[index];
    if (text.kind != FloatingText::TextOnly)
        return false;
    for (std::size_t j = index + 1; j < texts.size(); ++j)
    {
        const FloatingText& newer = texts[j];
        if (newer.kind == FloatingText::TextOnly && newer.opacity() > 0.0f && std::fabs(newer.x - text.x) < 1.0f &&
            std::fabs(newer.y - text.y) < 80.0f)
            return true;
    }
    return false;
}

/// Wave hints belong to a running level: once it is won or lost there is no wave left to call.
bool hintsShown(const TDMap& map)
{
    return map.screenState != ScreenState::Victory && map.screenState != ScreenState::Defeat;
}

// Used with stable_sort, so entries of equal depth keep the order they were queued in.
bool byDepth(const TDViewEntry& a, const TDViewEntry& b) { return a.depth < b.depth; }

const char* unitAnimation(const TDUnit& unit)
{
    // A dying unit and a dead one both play "death".
    if (unit.state == TDUnit::Dying || unit.state == TDUnit::Dead)
        return "death";
    if (unit.state == TDUnit::Special)
        return "special";
    return "walk";
}

/// Where a set puts its pivot: its first "s_point" marker, (50, 30) without one.
void setPivot(TDSpriteSet& set, float& px, float& py)
{
    const TDFrameList& marker = set.frames("s_point");
    // The marker's rect corner is the pivot.
    px = marker.empty() ? 50.0f : marker.front()->rect.x;
    py = marker.empty() ? 30.0f : marker.front()->rect.y;
}

// ox and oy are left untouched when null is returned, so callers zero them first.
const TDFrameEntry* frameAt(TDSpriteSet* set, const char* animation, int index, float& ox, float& oy)
{
    if (!set)
        return nullptr;
    const TDFrameList& frames = set->frames(animation);
    if (frames.empty())
        return nullptr;
    // The index is clamped into range: 7 with four frames gives frame 3, and a negative index
    // gives frame 0.
    const TDFrameEntry* frame = frames[static_cast<size_t>(std::clamp(index, 0, static_cast<int>(frames.size()) - 1))].get();
    float px = 0.0f;
    float py = 0.0f;
    setPivot(*set, px, py);
    // This is the offset from the pivot to the frame's centre. For example, rect (40, 10, 20, 40)
    // with pivot (50, 30) gives (0, 0).
    ox = frame->rect.x + frame->rect.width / 2.0f - px;
    oy = frame->rect.y + frame->rect.height / 2.0f - py;
    return frame;
}

const TDFrameEntry* setFrame(TDSpriteSet* set, const char* animation, float time, float fps, float& ox, float& oy)
{
    if (!set)
        return nullptr;
    const TDFrameList& frames = set->frames(animation);
    if (frames.empty())
        return nullptr;
    const float index = std::floor(time * fps);
    // The cap keeps the cast within int range, and a negative or NaN index becomes 0. frameAt
    // clamps the index, so an animation holds its last frame instead of looping. For example, time
    // 0.5 at 12 fps gives 6, which is frame 3 of four.
    return frameAt(set, animation, index > 0.0f ? static_cast<int>(std::min(index, 1e6f)) : 0, ox, oy);
}

Color4 fillColorOf(const TDProto* row)
{
    // Without a row, the fill colour is opaque white.
    return row ? Color4(row->red(), row->green(), row->blue(), row->alpha()) : Color4(1, 1, 1, 1);
}

TDViewEntry placed(TDViewEntryKind kind, const void* source, const render::Image* image, float x, float y,
                   float depth)
{
    TDViewEntry e;
    e.kind = kind;
    e.source = source;
    e.image = image;
    e.depth = depth;
    e.x = x;
    e.y = y;
    return e;
}

void drawText(render::Graphics& g, render::Font* font, const std::wstring& text, float x, float y, int horizontal,
              int vertical)
{
    if (!font)
        return;
    auto request = render::DrawText(g, text, font);
    request.mParam.SetBlockAlignment(horizontal, vertical);
    request.Translate(x, y);
}

} // namespace

const TDFrameEntry* unitFrame(const TDUnit& unit, float& offsetX, float& offsetY)
{
    // The offsets are zeroed first, so a unit without a tier reports (0, 0).
    offsetX = offsetY = 0.0f;
    if (!unit.tier)
        return nullptr;
    return setFrame(unit.tier->art, unitAnimation(unit), unit.animTime, unit.tier->fps, offsetX, offsetY);
}

TDBattleView::TDBattleView() = default;

TDBattleView::~TDBattleView()
{
    // Device objects go while the renderer is still there.
    mPathHighlight.reset();
    mShadows.clear();
    scene.clear();
}

void TDBattleView::attach(render::Render* render, TDResources& resources)
{
    mRender = render;
    // resources must outlive the view; it is kept by address.
    mResources = &resources;
    art.load(resources);
    // The mob shader is loaded only once, while none is held. If it fails, units draw with the
    // plain multiply mode.
    if (render && !mMobShader)
    {
        MobShaderHandle shader;
        if (render::LoadMobShader(*render, L"td/Shaders/MobShader/DX/", shader) == CV_OK)
            mMobShader = shader;
        else
            CV_LOG_ERROR(L"the mob shader did not load; units are drawn without their fill colour\n");
    }
    // The marker clips are rebuilt on every attach().
    focusMarker = std::make_unique<TDSpriteClip>(resources, L"td/enemy_spot", L"");
    disabledMark = std::make_unique<TDSpriteClip>(resources, L"td/disabletower", L"");
    debuffMark = std::make_unique<TDSpriteClip>(resources, L"td/tower_debuff", L"");
    mGemClip = std::make_unique<TDSpriteClip>(resources, L"td/crystall", L"");
    mGemClip->fps = 8.0f;
}

void TDBattleView::loadLevel(const TDMap& map)
{
    // Each level starts unzoomed and unpanned.
    zoom = 1.0f;
    offsetX = offsetY = 0.0f;
    // Without resources from attach(), the scene is not rebuilt.
    if (mResources)
        scene.build(map, mRender, *mResources, art);
    buildPathHighlight(map);
}

void TDBattleView::update(float dt)
{
    // The gem clip is not advanced here; drawGems sets its time from each gem's clock.
    for (TDSpriteClip* clip : {focusMarker.get(), disabledMark.get(), debuffMark.get()})
        if (clip)
            clip->advance(dt);
}

void TDBattleView::buildPathHighlight(const TDMap& map)
{
    mPathHighlight.reset();
    mHighlightBounds = {};
    // Without a renderer or a brush texture, the bounds stay empty and drawEntries skips the
    // highlight.
    if (!mRender || !art.brush || art.brush->texture() == nullptr)
        return;
    const int w = static_cast<int>(visibleArea.width);
    const int h = static_cast<int>(visibleArea.height);
    if (mRender->CreateRenderTarget(w, h, mPathHighlight) != CV_OK)
    {
        CV_LOG_ERROR(L"no path-highlight texture (%d x %d); aimed spells show no paths\n", w, h);
        return;
    }
    // The brush is stamped along every link into a target the size of visibleArea, while the
    // covered bounds are tracked.
    const PathGraph graph = map.graph();
    float minX = 1e9f, minY = 1e9f, maxX = -1e9f, maxY = -1e9f;
    const float bw = static_cast<float>(art.brush->width());
    const float bh = static_cast<float>(art.brush->height());
    {
        render::Graphics g(*mPathHighlight);
        (void)g.Clear(render::ClearTarget, Color4(0, 0, 0, 0));
        for (const TDLink& link : map.links)
        {
            LinkCurve c;
            if (!linkCurve(graph, link, c))
                continue;
            const float length = laneLength(c, 0.0f);
            // The negated test also rejects a NaN length.
            if (!(length > kMinLaneLength))
                continue;
            // This gives about one stamp every 25 px, and at least one. For example, a length of
            // 110 gives ceil(4.4) = 5 segments.
            const int segments = std::max(1, static_cast<int>(std::ceil(length / 25.0f)));
            for (const CurveSample& s : sampleLane(c, 0.0f, segments))
            {
                // Level coordinates are moved into the target by visibleArea's corner.
                const float x = s.x - visibleArea.left;
                const float y = s.y - visibleArea.top;
                g.DrawImage(*art.brush).SetAnchor(render::AnchorCenter, render::AnchorCenter).Translate(x, y);
                minX = std::min(minX, x - bw / 2.0f);
                minY = std::min(minY, y - bh / 2.0f);
                maxX = std::max(maxX, x + bw / 2.0f);
                maxY = std::max(maxY, y + bh / 2.0f);
            }
        }
    }
    // maxX > minX only when at least one stamp was drawn.
    if (maxX > minX)
    {
        // The bounds are rounded outward and clamped to the target. For example, -3.4 becomes
        // floor -4, then 0.
        minX = std::clamp(std::floor(minX), 0.0f, float(w));
        minY = std::clamp(std::floor(minY), 0.0f, float(h));
        maxX = std::clamp(std::ceil(maxX), 0.0f, float(w));
        maxY = std::clamp(std::ceil(maxY), 0.0f, float(h));
        mHighlightBounds = {minX, minY, maxX - minX, maxY - minY};
    }
}

const render::Image* TDBattleView::shadowPicture(const char* path)
{
    if (!path)
        return nullptr;
    // A failed load is cached too, as a null picture, so the error is logged once and never
    // retried. Without mRender, null is cached with no log line.
    auto it = mShadows.find(path);
    if (it == mShadows.end())
    {
        std::unique_ptr<render::Image> image;
        if (mRender && resource::loadImage(mRender, td::widen(path), nullptr, image) != CV_OK)
            CV_LOG_ERROR(L"shadow picture '%s' is missing\n", td::widen(path));
        it = mShadows.emplace(path, std::move(image)).first;
    }
    return it->second.get();
}

const std::vector<base::ImageRect>& TDBattleView::contentPieces(const render::Image& image, bool banded)
{
    // Each image has one cached result per mode. The banded mode splits the content into bands of
    // kCoverageBand rows, each with its own left and right extent, so tall thin sprites draw less
    // empty area.
    auto& cache = banded ? mBands : mContent;
    auto it = cache.find(&image);
    if (it != cache.end())
        return it->second;
    const int w = image.width();
    const int h = image.height();
    // The mask leaves out the faintest edge pixels: everything within kMargin pixels of a mask
    // pixel is kept.
    constexpr int kMargin = 4;
    std::vector<int> rowLeft(static_cast<size_t>(std::max(h, 0)), w);
    std::vector<int> rowRight(static_cast<size_t>(std::max(h, 0)), -1);
    int first = h;
    int last = -1;
    for (int y = 0; y < h; ++y)
        if (image.hitSpan(y, rowLeft[size_t(y)], rowRight[size_t(y)]))
        {
            first = std::min(first, y);
            last = std::max(last, y);
        }
    std::vector<base::ImageRect> pieces;
    // last < 0 means no row had a mask pixel.
    if (last < 0)
        pieces.push_back({0.0f, 0.0f, float(w), float(h)}); // a faint picture keeps all of it
    else
    {
        const int top = std::max(0, first - kMargin);
        const int bottom = std::min(h, last + kMargin + 1);
        // Unbanded, one piece spans all the content rows.
        const int band = banded ? kCoverageBand : bottom - top;
        for (int y0 = top; y0 < bottom; y0 += band)
        {
            const int y1 = std::min(bottom, y0 + band);
            int left = w;
            int right = -1;
            // Each band also takes in the extents of kMargin rows above and below it. With a
            // margin of 4, rows 16 to 31 look at rows 12 to 35.
            for (int y = std::max(0, y0 - kMargin); y < std::min(h, y1 + kMargin); ++y)
            {
                left = std::min(left, rowLeft[size_t(y)]);
                right = std::max(right, rowRight[size_t(y)]);
            }
            // A band with no content near it is left out.
            if (right < 0)
                continue;
            left = std::max(0, left - kMargin);
            right = std::min(w - 1, right + kMargin);
            // right is inclusive, hence the + 1 in the width.
            pieces.push_back({float(left), float(y0), float(right - left + 1), float(y1 - y0)});
        }
    }
    return cache.emplace(&image, std::move(pieces)).first->second;
}

void TDBattleView::queueUnit(const TDUnit& unit, std::vector<TDViewEntry>& ground,
                             std::vector<TDViewEntry>& upper)
{
    float ox = 0.0f;
    float oy = 0.0f;
    const TDFrameEntry* frame = unitFrame(unit, ox, oy);
    // fade and alpha multiply into one opacity.
    const float opacity = unit.fade * unit.alpha;
    const float x = unit.x + unit.fallX;
    const float y = unit.y + unit.fallY;
    TDViewEntry e = placed(TDViewEntryKind::Unit, &unit, frame ? frame->image : nullptr,
                           x + (unit.facingLeft ? -ox : ox), y + oy, unit.y);
    e.color = Color4(1, 1, 1, opacity);
    e.flip = unit.facingLeft;
    e.trim = true;
    e.shader = mMobShader.get();
    // The tier's fill colour is what the mob shader receives as its second colour.
    e.secondColor = fillColorOf(unit.tier);
    const bool flying = unit.tier && unit.tier->air;
    // Units that are neither flying nor lifted go to the ground list and get no shadow. Others go
    // to the upper list with their shadow first, so it draws under them.
    if (!flying && unit.upper == 0.0f)
    {
        ground.push_back(e);
        return;
    }
    if (const render::Image* shadow = shadowPicture(unit.shadow))
    {
        // The shadow sits 5 px towards the unit's facing and 15 px below its ground point.
        TDViewEntry s = placed(TDViewEntryKind::Shadow, &unit, shadow, unit.x + (unit.facingLeft ? -5.0f : 5.0f),
                               unit.y + 15.0f, unit.y);
        s.color = Color4(1, 1, 1, opacity);
        s.flip = unit.facingLeft;
        s.trim = true;
        upper.push_back(s);
    }
    upper.push_back(e);
}

void TDBattleView::queueTower(const TDTower& tower, std::vector<TDViewEntry>& ground)
{
    // Without an upgrade tier, the tower falls back to its base row.
    const TDProto* row = tower.tier ? tower.tier : tower.baseRow;
    float ox = 0.0f;
    float oy = 0.0f;
    const TDFrameEntry* frame = nullptr;
    if (row && row->art)
    {
        const bool firing = tower.state == TDTower::Firing;
        if (row->rotating)
        {
            // Four frames per direction; the firing ones follow the first. A turret's frames
            // hold only its weapon, drawn over the still tower ("idle") when the set has one.
            const int step = firing ? static_cast<int>(std::floor(tower.animTime * row->fps)) : 0;
            // For example, direction 5 at firing step 2 gives frame 22. Outside firing, step 0 is
            // used.
            frame = frameAt(row->art, "rotate", tower.directionIndex * 4 + std::clamp(step, 0, 3), ox, oy);
            float sx = 0.0f;
            float sy = 0.0f;
            const TDFrameEntry* still = frame ? frameAt(row->art, "idle", 0, sx, sy) : nullptr;
            if (still)
            {
                // The still base is queued before the weapon at the same depth, so the stable sort
                // keeps it underneath.
                TDViewEntry s =
                    placed(TDViewEntryKind::Tower, &tower, still->image, tower.x + sx, tower.y + sy, tower.y);
                s.color = Color4(1, 1, 1, tower.opacity);
                s.trim = true;
                ground.push_back(s);
            }
        }
        else if (firing)
            frame = setFrame(row->art, "blast", tower.animTime, row->fps, ox, oy);
        // If nothing else matched, the fallbacks are idle frame 0, then rotate frame 0. With no
        // art at all, the entry has no picture and drawEntries skips it.
        if (!frame)
            frame = setFrame(row->art, "idle", 0.0f, row->fps, ox, oy);
        if (!frame)
            frame = frameAt(row->art, "rotate", 0, ox, oy);
    }
    TDViewEntry e = placed(TDViewEntryKind::Tower, &tower, frame ? frame->image : nullptr, tower.x + ox, tower.y + oy,
                           tower.y);
    e.color = Color4(1, 1, 1, tower.opacity);
    e.trim = true;
    ground.push_back(e);
}

void TDBattleView::usePieces(TDViewEntry& e, const TDSceneDrawable& d) const
{
    // Pieces are used only while opaqueLayers is on. They are drawn from the drawable's rect
    // corner.
    if (d.pieces.empty() || !opaqueLayers)
        return;
    e.pieces = &d.pieces;
    e.originX = d.rect.x;
    e.originY = d.rect.y;
}

void TDBattleView::collectEntries(TDMap& map, std::vector<TDViewEntry>& entries)
{
    entries.clear();
    // The ground and upper lists are members reused each frame and refilled here.
    mGround.clear();
    mUpper.clear();
    if (mResources)
        scene.syncSpots(map, *mResources);

    for (const auto& unit : map.units)
        queueUnit(*unit, mGround, mUpper);
    for (const auto& tower : map.towers)
        queueTower(*tower, mGround);
    // "##" and "$" scene pieces are sorted together with units and towers by their order value.
    for (const TDSceneDrawable& d : scene.drawables)
        if (d.visible && (d.name == L"##" || (!d.name.empty() && d.name[0] == L'$')))
        {
            TDViewEntry e = placed(TDViewEntryKind::Sorted, &d, d.image, d.centreX(), d.centreY(), d.order);
            e.color.a = d.opacity;
            usePieces(e, d);
            mGround.push_back(e);
        }
    std::stable_sort(mGround.begin(), mGround.end(), byDepth);
    std::stable_sort(mUpper.begin(), mUpper.end(), byDepth);

    // The static picture, farthest layer first; then the path highlight; then the sorted objects.
    for (auto it = scene.drawables.rbegin(); it != scene.drawables.rend(); ++it)
    {
        const TDSceneDrawable& d = *it;
        if (!d.visible || d.name == L"##" || (!d.name.empty() && (d.name[0] == L'$' || d.name[0] == L'^')))
            continue;
        TDViewEntry e = placed(TDViewEntryKind::Static, &d, d.image, d.centreX(), d.centreY(), d.order);
        e.color.a = d.opacity;
        e.opaque = d.opaque && opaqueLayers;
        e.hem = d.hem;
        usePieces(e, d);
        entries.push_back(e);
    }
    if (spellArmed && mPathHighlight)
    {
        // The pulse runs between 0.2 and 0.4 alpha. Episode 0 gets a golden tint and later
        // episodes a cyan one.
        const float p = (std::sin(5.0f * map.gameTime) + 1.0f) * 0.5f * 0.2f + 0.2f;
        TDViewEntry e = placed(TDViewEntryKind::Highlight, mPathHighlight.get(), nullptr, 512.0f,
                               384.0f - visibleArea.top, -1e9f);
        e.additive = true;
        e.color = map.episode != 0 ? Color4(0.0f, 0.98f, 1.0f, p) : Color4(0.804f, 0.75f, 0.171f, p);
        entries.push_back(e);
    }
    entries.insert(entries.end(), mGround.begin(), mGround.end());
    // "^" pieces draw above all ground objects.
    for (const TDSceneDrawable& d : scene.drawables)
        if (d.visible && !d.name.empty() && d.name[0] == L'^')
        {
            TDViewEntry e = placed(TDViewEntryKind::Above, &d, d.image, d.centreX(), d.centreY(), d.order);
            e.color.a = d.opacity;
            usePieces(e, d);
            entries.push_back(e);
        }
    if (art.waveHint && hintsShown(map))
    {
        const float w = static_cast<float>(art.waveHint->width());
        const float h = static_cast<float>(art.waveHint->height());
        int i = 0;
        for (const WaveManager::Hint& hint : map.waveManager.hints)
        {
            // Each hint is placed by its index, the same index drawHintTexts uses.
            const TDWaveHintPlace p = waveHints.place(hint.x, hint.y, w, h, i++);
            // Sorted where the level puts it (its spawn point), moved with the icon.
            const float depth = hint.y + p.icon.y - (hint.y > 700.0f ? hint.y - h : hint.y - h / 2.0f);
            entries.push_back(placed(TDViewEntryKind::Hint, &hint, art.waveHint, p.icon.x + w / 2.0f,
                                     p.icon.y + h / 2.0f, depth));
        }
    }
    // Flying and lifted units draw last, above the hints.
    entries.insert(entries.end(), mUpper.begin(), mUpper.end());
}

void TDBattleView::countPixels(const TDViewEntry& e, double pixels)
{
    pixelsDrawn += pixels;
    // Counts are kept per entry kind, indexed by the enum's value. Non-opaque pixels also count as
    // blended.
    pixelsByKind[static_cast<size_t>(e.kind)] += pixels;
    if (!e.opaque)
        pixelsBlended += pixels;
}

void TDBattleView::drawEntries(render::Graphics& g, const std::vector<TDViewEntry>& entries)
{
    // Shader and blend change only between entries that differ, so runs of alike entries batch.
    BlendMode blend = BlendAlpha;
    TMobShader* shader = nullptr;
    g.SetBlendMode(blend);
    g.SetShaderMode(ShaderModeTexturedMult);
    // useBlend changes the blend mode only when it differs from the current one.
    const auto useBlend = [&](BlendMode wanted) {
        if (wanted != blend)
            g.SetBlendMode(blend = wanted);
    };
    for (const TDViewEntry& e : entries)
    {
        if (e.kind == TDViewEntryKind::Highlight)
        {
            // Empty bounds mean no stamp was drawn, or the target was never built.
            if (!mPathHighlight || mHighlightBounds.width <= 0.0f)
                continue;
            // The highlight always uses the plain multiply mode, so any mob shader is dropped
            // first.
            if (shader)
                g.SetShaderMode(ShaderModeTexturedMult), shader = nullptr;
            // Only the part of the texture the paths cover: the rest is transparent.
            const render::TextureImage image = mRender->RenderTargetImage(*mPathHighlight);
            const base::ImageRect& b = mHighlightBounds;
            g.SetColor(e.color);
            useBlend(BlendAdditive);
            // The bounds are in target coordinates; adding visibleArea's corner puts them back in
            // the level.
            g.DrawImage(image, render::SourceRect{{b.x, b.y, b.width, b.height}})
                .Translate(b.x + visibleArea.left, b.y + visibleArea.top)
                .Scale(zoom)
                .Translate(offsetX, offsetY);
            continue;
        }
        // This skips entries with no picture and fully transparent ones.
        if (!e.image || e.color.a <= 0.0f)
            continue;
        if (e.shader != shader)
        {
            shader = e.shader;
            if (shader)
                g.SetShader(shader);
            else
                g.SetShaderMode(ShaderModeTexturedMult);
        }
        if (shader)
            shader->SetColor2(math::Point4{e.secondColor.r, e.secondColor.g, e.secondColor.b, e.secondColor.a});
        // Additive wins over opaque, and opaque over alpha.
        useBlend(e.additive ? BlendAdditive : e.opaque ? BlendOpaque : BlendAlpha);
        g.SetColor(e.color);
        if (e.pieces)
        {
            // Pieces are placed by their top-left corner, with no flip, scale or rotation.
            for (const base::ImageRect& p : *e.pieces)
            {
                g.DrawImage(*e.image, render::SourceRect{{p.x, p.y, p.width, p.height}})
                    .Translate(e.originX + p.x, e.originY + p.y)
                    .Scale(zoom)
                    .Translate(offsetX, offsetY);
                countPixels(e, static_cast<double>(p.width * p.height * zoom * zoom));
            }
            continue;
        }
        const float w = static_cast<float>(e.image->width());
        const float h = static_cast<float>(e.image->height());
        const base::ImageRect whole{0.0f, 0.0f, w, h};
        const bool banded = e.kind == TDViewEntryKind::Unit || e.kind == TDViewEntryKind::Tower;
        // Only units and towers are cut into bands, and trimming happens only while opaqueLayers
        // is on.
        const std::vector<base::ImageRect>* cut = e.trim && opaqueLayers ? &contentPieces(*e.image, banded) : nullptr;
        const base::ImageRect* parts = cut ? cut->data() : &whole;
        const size_t partCount = cut ? cut->size() : 1;
        for (size_t i = 0; i < partCount; ++i)
        {
            const base::ImageRect& part = parts[i];
            // Each part keeps its place in the picture (mirrored with it).
            const float dx = part.x + part.width / 2.0f - w / 2.0f;
            const float dy = part.y + part.height / 2.0f - h / 2.0f;
            // The transform steps run in this order: offset, scale, rotation, placement at the
            // entry, zoom, then pan.
            Transform2D t;
            t.Translate(e.flip ? -dx : dx, dy);
            t.Scale(e.scale, e.scale);
            t.RotateDegrees(e.rotation);
            t.Translate(e.x, e.y);
            t.Scale(zoom, zoom);
            t.Translate(offsetX, offsetY);
            g.DrawImage(*e.image, render::SourceRect{{part.x, part.y, part.width, part.height}})
                .SetAnchor(render::AnchorCenter, render::AnchorCenter)
                .SetFlip(e.flip, false)
                .Transform(t);
            countPixels(e, static_cast<double>(part.width * part.height * zoom * zoom * e.scale * e.scale));
        }
        if (e.hem > 0.0f)
        {
            // The picture's last rows, upside down, right under it.
            g.DrawImage(*e.image, render::SourceRect{{0.0f, h - e.hem, w, e.hem}})
                .SetFlip(false, true)
                .Translate(e.x - w / 2.0f, e.y + h / 2.0f)
                .Scale(zoom)
                .Translate(offsetX, offsetY);
            countPixels(e, static_cast<double>(w * e.hem * zoom * zoom));
        }
    }
    // The defaults are restored so the overlays drawn next start from them.
    g.SetShaderMode(ShaderModeTexturedMult);
    useBlend(BlendAlpha);
    g.SetColor(1, 1, 1, 1);
}

void TDBattleView::drawUnitOverlays(render::Graphics& g, TDMap& map)
{
    for (const auto& unit : map.units)
    {
        // The bar fades in over half a second of healthBarTimer; a timer of 0.25 gives opacity
        // 0.5.
        const float opacity = std::min(1.0f, 2.0f * unit->healthBarTimer);
        if (opacity <= 0.0f || unit->isDying())
            continue;
        const float maxHealth = unit->maxHealth(map.mode);
        // With no maximum health, the bar is empty.
        const float fill = maxHealth > 0.0f ? std::clamp(unit->health, 0.0f, maxHealth) / maxHealth : 0.0f;
        const float x = (unit->x - 16.0f) * zoom + offsetX;
        // The bar starts 16 px left of the unit and 64 px above it.
        const float y = (unit->y - 20.0f - 44.0f) * zoom + offsetY;
        g.SetColor(0.08f, 0.06f, 0.04f, 0.85f * opacity);
        g.FillRect({x - 1.0f, y - 1.0f, 34.0f * zoom, 6.0f * zoom});
        // A full bar is green (0.3, 0.85, 0.15), and an empty one red (1, 0.25, 0.15).
        g.SetColor(1.0f - fill * 0.7f, 0.25f + fill * 0.6f, 0.15f, opacity);
        g.FillRect({x, y, 32.0f * fill * zoom, 4.0f * zoom});
    }
    g.SetColor(1, 1, 1, 1);
}

void TDBattleView::drawTowerMarks(render::Graphics& g, TDMap& map)
{
    for (const auto& tower : map.towers)
    {
        const TDProto* row = tower->tier ? tower->tier : tower->baseRow;
        // Only towers with one or two stars get a might picture.
        const render::Image* might = !row ? nullptr : row->stars == 1 ? art.might1 : row->stars == 2 ? art.might2 : nullptr;
        if (might)
            g.DrawImage(*might).Translate((tower->x + 15.0f) * zoom + offsetX, tower->y * zoom + offsetY);
        if ((tower->boosted || tower->spellBoosted) && art.powerBuff)
            g.DrawImage(*art.powerBuff)
                .SetAnchor(render::AnchorCenter, render::AnchorCenter)
                .Translate(tower->x * zoom + offsetX, (tower->y - 50.0f) * zoom + offsetY);
        // An aura on the tower: switched off wins over slowed (a disabled tower does nothing).
        TDSpriteClip* mark = tower->disabled ? disabledMark.get() : tower->debuffed ? debuffMark.get() : nullptr;
        if (mark && mark->set)
        {
            Transform2D t;
            t.Scale(zoom, zoom);
            g.SetColor(1, 1, 1, 1);
            mark->drawAt(g, tower->x * zoom + offsetX, (tower->y - 30.0f) * zoom + offsetY, &t);
        }
    }
    g.SetColor(1, 1, 1, 1);
}

// Nothing is drawn without a selected unit or marker art.
void TDBattleView::drawFocusMarker(render::Graphics& g, TDMap& map)
{
    const TDUnit* unit = map.selectedUnit;
    if (!unit || !focusMarker || !focusMarker->set)
        return;
    // The marker sits on the unit art's unnamed marker point: its height above the pivot.
    float lift = 0.0f;
    if (unit->tier && unit->tier->art)
    {
        const TDFrameList& points = unit->tier->art->frames("");
        float px = 0.0f;
        float py = 0.0f;
        setPivot(*unit->tier->art, px, py);
        if (!points.empty())
            lift = py - points.front()->rect.y;
    }
    Transform2D t;
    t.Scale(zoom, zoom);
    g.SetColor(1, 1, 1, 1);
    TDFrameEntry* frame = focusMarker->currentFrame(unit->x * zoom + offsetX, (unit->y - lift) * zoom + offsetY, &t);
    if (frame && frame->image)
        g.DrawImage(*frame->image).SetAnchor(render::AnchorCenter, render::AnchorCenter).Transform(frame->transform);
}

std::wstring waveHintText(LocalStrings& strings, float secondsLeft)
{
    // Seconds are truncated: 3.7 shows 3. Anything under one second, or negative, shows
    // "game_incoming".
    const int seconds = secondsLeft > 0.0f ? static_cast<int>(secondsLeft) : 0;
    if (seconds == 0)
        return strings.get(L"game_incoming");
    return withNumber(strings.get(L"game_nextwave"), seconds, L" ");
}

void TDBattleView::drawHintTexts(render::Graphics& g, TDMap& map)
{
    render::Font* font = ShellResources::font(L"main_42_3");
    if (!font || !art.waveHint || map.waveManager.hints.empty() || !hintsShown(map))
        return;
    const float w = static_cast<float>(art.waveHint->width());
    const float h = static_cast<float>(art.waveHint->height());
    // One text, the time left before the hint's wave, is shared by every hint.
    const std::wstring text = waveHintText(LocalStrings::instance(), map.waveManager.hintTime - map.waveManager.timer);
    g.SetColor(1, 1, 1, 1);
    int i = 0;
    for (const WaveManager::Hint& hint : map.waveManager.hints)
    {
        // The same place() call and index as collectEntries put the text beside its icon.
        const TDWaveHintPlace p = waveHints.place(hint.x, hint.y, w, h, i++);
        drawText(g, font, text, p.textX * zoom + offsetX, p.textY * zoom + offsetY,
                 p.textLeftAligned ? render::BlockLeftTop : render::BlockRightBottom, render::BlockCenter);
    }
}

void TDBattleView::drawEffectDiagnostics(render::Graphics& g, TDMap& map)
{
    render::Font* font = ShellResources::font(L"main_32_2");
    if (art.radius)
    {
        for (const auto& effect : map.groundEffects)
        {
            const float s = effect->radius / TDViewArt::kRadiusPictureSize;
            // Effects of kind 101 fade as they run: 1 of 4 seconds elapsed gives 0.75. Other
            // effects draw at 0.5.
            const float a = effect->duration > 0.0f && effect->kind == 101
                                ? 1.0f - effect->elapsed / effect->duration
                                : 0.5f;
            g.SetColor(1.0f, 0.0f, 0.0f, a);
            g.DrawImage(*art.radius)
                .SetAnchor(render::AnchorCenter, render::AnchorCenter)
                .Scale(s * zoom)
                .Translate(effect->x * zoom + offsetX, effect->y * zoom + offsetY);
        }
        int n = 0;
        for (const auto& tower : map.towers)
        {
            const TDProto* row = tower->tier ? tower->tier : tower->baseRow;
            const float s = (row ? row->r : 0.0f) / TDViewArt::kRadiusPictureSize;
            g.SetColor(1, 1, 1, 1);
            g.DrawImage(*art.radius)
                .SetAnchor(render::AnchorCenter, render::AnchorCenter)
                .Scale(s * zoom)
                .Translate(tower->x * zoom + offsetX, tower->y * zoom + offsetY);
            // The label is the tower's index in map.towers and its row id.
            drawText(g, font, std::to_wstring(n++) + L":" + std::to_wstring(row ? row->id : 0),
                     tower->x * zoom + offsetX, tower->y * zoom + offsetY, render::BlockCenter, render::BlockCenter);
        }
    }
    // Unit frame boxes are drawn even when there is no radius picture.
    for (const auto& unit : map.units)
    {
        float ox = 0.0f;
        float oy = 0.0f;
        const TDFrameEntry* frame = unitFrame(*unit, ox, oy);
        if (!frame)
            continue;
        const float cx = unit->x + (unit->facingLeft ? -ox : ox);
        const float cy = unit->y + oy;
        const float l = (cx - frame->rect.width / 2.0f) * zoom + offsetX;
        const float t = (cy - frame->rect.height / 2.0f) * zoom + offsetY;
        const float r = l + frame->rect.width * zoom;
        const float b = t + frame->rect.height * zoom;
        g.SetColor(0.2f, 1.0f, 0.3f, 0.8f);
        g.DrawLine({l, t}, {r, t});
        g.DrawLine({r, t}, {r, b});
        g.DrawLine({r, b}, {l, b});
        g.DrawLine({l, b}, {l, t});
        char buf[64];
        // The label shows the tier id and the health.
        std::snprintf(buf, sizeof buf, "%d %.0f", unit->tier ? unit->tier->id : 0, unit->health);
        drawText(g, font, td::widen(buf), (l + r) / 2.0f, t, render::BlockCenter, render::BlockRightBottom);
    }
    g.SetColor(1, 1, 1, 1);
}

void TDBattleView::drawScene(render::Graphics& g, TDMap& map)
{
    // Nothing is drawn until the level's art is loaded.
    if (!map.artLoaded)
        return;
    collectEntries(map, mEntries);
    drawEntries(g, mEntries);
    drawUnitOverlays(g, map);
    drawTowerMarks(g, map);
    drawFocusMarker(g, map);
    drawHintTexts(g, map);
    if (debugEffects)
        drawEffectDiagnostics(g, map);
    // The entry list is emptied once drawn, while its capacity is kept for the next frame.
    mEntries.clear();
    // Bullets draw after every overlay, so they stay above health bars and hints.
    drawBullets(g, map);
}

void TDBattleView::drawBullets(render::Graphics& g, TDMap& map)
{
    g.SetColor(1, 1, 1, 1);
    for (const auto& bullet : map.bullets)
    {
        // Spells and bullets without an ammo row have no shot art.
        if (bullet->isSpell() || !bullet->ammoRow)
            continue;
        float ox = 0.0f;
        float oy = 0.0f;
        const TDFrameEntry* frame = setFrame(bullet->ammoRow->art, "shot", bullet->animTime, bullet->ammoRow->fps, ox, oy);
        if (!frame || !frame->image)
            continue;
        Transform2D t;
        // The frame offset is applied before the rotation, so it turns with the bullet.
        t.Translate(ox, oy);
        t.RotateDegrees(-bullet->rotation); // the battle counts its angles the other way round
        t.Translate(bullet->x, bullet->y);
        t.Scale(zoom, zoom);
        t.Translate(offsetX, offsetY);
        g.DrawImage(*frame->image).SetAnchor(render::AnchorCenter, render::AnchorCenter).Transform(t);
    }
}

void TDBattleView::drawFloatingTexts(render::Graphics& g, TDMap& map)
{
    render::Font* font = ShellResources::font(L"main_32_2");
    const auto& texts = map.floatingTexts;
    for (std::size_t i = 0; i < texts.size(); ++i)
    {
        const FloatingText& text = texts[i];
        const float a = text.opacity();
        // A text hidden by a newer one at the same place is skipped.
        if (a <= 0.0f || replacedText(texts, i))
            continue;
        const render::Image* icon = text.kind == FloatingText::Immune  ? art.picture(L"ui/immune")
                                    : text.kind == FloatingText::Money ? art.picture(L"ui/money")
                                                                       : nullptr;
        const float x = text.x * zoom + offsetX;
        const float y = text.y * zoom + offsetY;
        g.SetColor(1, 1, 1, a);
        float textX = x;
        if (icon)
        {
            g.DrawImage(*icon).SetAnchor(render::AnchorCenter, render::AnchorCenter).Translate(x, y);
            // With an icon, the text starts 2 px past the icon's right edge, left-aligned.
            // Otherwise it is centred on the point.
            textX = x + static_cast<float>(icon->width()) / 2.0f + 2.0f;
        }
        if (!text.text.empty())
        {
            g.SetColor(1.0f, 0.92f, 0.45f, a);
            drawText(g, font, text.text, textX, y, icon ? render::BlockLeftTop : render::BlockCenter, render::BlockCenter);
        }
    }
    g.SetColor(1, 1, 1, 1);
}

void TDBattleView::drawGems(render::Graphics& g, TDMap& map)
{
    if (!mGemClip)
        return;
    g.SetColor(1, 1, 1, 1);
    for (const auto& gem : map.gemPickups)
    {
        if (!gem->alive)
            continue;
        float x = 0.0f;
        float y = 0.0f;
        gem->position(x, y);
        // One clip serves every gem. Each gem's clock is wrapped into the clip's length so its
        // animation loops. For example, eight frames at 8 fps last 1 s, so a clock of 2.3 plays at
        // 0.3. With no frames, the raw clock is kept.
        mGemClip->time = gem->clock;
        const float length = mGemClip->frameCount() / mGemClip->fps;
        if (length > 0.0f)
            mGemClip->time = std::fmod(gem->clock, length);
        Transform2D t;
        t.Scale(zoom, zoom);
        TDFrameEntry* frame = mGemClip->currentFrame(x * zoom + offsetX, y * zoom + offsetY, &t);
        if (frame && frame->image)
            g.DrawImage(*frame->image).SetAnchor(render::AnchorCenter, render::AnchorCenter).Transform(frame->transform);
    }
}

void TDBattleView::drawMapOverlays(render::Graphics& g, TDMap& map)
{
    drawFloatingTexts(g, map);
    drawGems(g, map);
    if (debugWaves)
    {
        render::Font* font = ShellResources::font(L"main_32_2");
        const WaveManager& waves = map.waveManager;
        g.SetColor(1, 1, 1, 1);
        for (size_t i = 0; i < waves.waves.size(); ++i)
        {
            std::wstring line;
            const TDWaveProto& wave = *waves.waves[i];
            for (const auto& entry : wave.entries)
            {
                // Truncating after adding 0.5 rounds positive times to the nearest second.
                const float due = entry->x / 45.0f + waves.baseDelay * static_cast<float>(i) +
                                  static_cast<float>(wave.timeout) - waves.timer + 0.5f;
                line += std::to_wstring(entry->state) + L"(" + std::to_wstring(static_cast<int>(due)) + L"), ";
            }
            // The waves are listed one per line, 20 px apart.
            drawText(g, font, line, 0.0f, 20.0f * static_cast<float>(i), render::BlockLeftTop, render::BlockLeftTop);
        }
    }
}

bool turretMuzzleOffset(TDSpriteSet& set, int directionIndex, float& dx, float& dy)
{
    dx = dy = 0.0f;
    // A direction outside 0 to kTurretDirections - 1 gives no offset.
    if (directionIndex < 0 || directionIndex >= kTurretDirections)
        return false;
    // Muzzle markers are the "s_point" layers named by a number ("archer_1/s_point/07"); the
    // set's pivot is its first "s_point" layer, which carries a name of its own.
    auto digit = [](wchar_t c) { return c >= L'0' && c <= L'9'; };
    std::array<const TDFrameEntry*, kTurretDirections> markers{};
    int found = 0;
    for (const auto& frame : set.frames("s_point"))
    {
        const std::size_t slash = frame->name.rfind(L'/');
        const std::wstring tail = frame->name.substr(slash == std::wstring::npos ? 0 : slash + 1);
        // Only tails of one or two digits count as muzzle markers.
        if (tail.empty() || tail.size() > 2 || !std::all_of(tail.begin(), tail.end(), digit))
            continue;
        const int m = std::stoi(tail);
        // The first marker for each number wins. Duplicates and numbers too large for a direction
        // are ignored.
        if (m < kTurretDirections && !markers[static_cast<size_t>(m)])
        {
            markers[static_cast<size_t>(m)] = frame.get();
            ++found;
        }
    }
    // A set with no muzzle markers returns false without a log line.
    if (found == 0)
        return false;
    if (found != kTurretDirections)
    {
        // A partly marked turret would fire from the wrong place in some directions: it fires
        // from the centre in all of them, and says so once.
        static std::set<std::wstring> told;
        if (told.insert(set.name).second)
            CV_LOG_ERROR(L"sprite set '%s' has %d of %d muzzle markers; its shots leave from the centre\n",
                         set.name, found, kTurretDirections);
        return false;
    }
    // Marker m serves direction (32 - m) mod 32; frames are drawn with the pivot on the tower
    // centre, so the muzzle lies at the marker minus the pivot.
    const int m = (kTurretDirections - directionIndex) % kTurretDirections;
    const TDFrameEntry* marker = markers[static_cast<size_t>(m)];
    float px = 0.0f;
    float py = 0.0f;
    setPivot(set, px, py);
    dx = marker->rect.x - px;
    dy = marker->rect.y - py;
    return true;
}

void attachMuzzles(TDMap& map)
{
    map.muzzleOffset = [](const TDProto& tier, int directionIndex, float& dx, float& dy) {
        // A tier without art has no muzzle offset.
        return tier.art != nullptr && turretMuzzleOffset(*tier.art, directionIndex, dx, dy);
    };
}

void attachBattleArt(TDMap& map, TDResources& resources)
{
    // resources is captured by reference, so it must outlive the map's use of this callback.
    map.artResolver = [&resources](const tinyxml2::XMLElement& row) { return resources.setForRow(row); };
    map.animationFrames = [](const TDProto& row, const char* animation) {
        // A row without art reports zero frames.
        return row.art ? static_cast<int>(row.art->frames(animation).size()) : 0;
    };
}
