/*
 * Paints the game's sprite art with cairo and stores it as layered folders: towers with their
 * ammunition, unit looks, interface parts, effect animations and spell art. Every writer follows
 * the same order: paint a Surface, add it to a LayeredFolder under a slash-separated name with a
 * stacking index `ind` that rises by one per layer, add point markers, and then call finish().
 * Turning towers are painted once as a still picture. Each direction frame then keeps only its
 * trimmed difference from that picture, stored in a per-group atlas. Unit poses are painted on a
 * roomy canvas and cut out with one shared square window. Preview sheets, and contact sheets that
 * collect frames across folders, are written after the folders they draw from.
 */
#include "Sprites.h"

#include "Art.h"
#include "ContactSheet.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <map>

namespace gen {

namespace {

// Zero-pads to `width` digits: num(3) gives "03" and num(7, 3) gives "007". Numbers wider than
// `width` are printed in full, and 16 bytes hold any int.
std::string num(int i, int width = 2)
{
    char b[16];
    std::snprintf(b, sizeof b, "%0*d", width, i);
    return b;
}

/// A contact sheet of frames for the preview folder.
class Sheet
{
public:
    // Collects frames into a grid of fixed cells, `cols` per row, for one preview picture.
    Sheet(int cellW, int cellH, int cols) : cw_(cellW), ch_(cellH), cols_(cols) {}
    void add(const Surface& s)
    {
        // Callers move the surface into a folder right after adding it here, so the sheet keeps
        // its own copy.
        cells_.push_back(s.clone());
    }
    void write(const Output& out, const std::string& name)
    {
        // No preview directory is set, or there is nothing to show: no file is written.
        if (out.preview.empty() || cells_.empty())
            return;
        // Rows are rounded up, so 10 cells in 6 columns give 2 rows.
        const int rows = (static_cast<int>(cells_.size()) + cols_ - 1) / cols_;
        Surface sheet(cw_ * cols_, ch_ * rows);
        // An opaque background, so the clear parts of each frame show against it.
        cairo_set_source_rgb(sheet.cr(), 0.45, 0.6, 0.35);
        cairo_paint(sheet.cr());
        for (size_t i = 0; i < cells_.size(); ++i)
        {
            // Each frame is centred in its cell. A 112-wide frame in a 120-wide cell starts 4 px
            // in.
            const double x = (i % cols_) * cw_ + (cw_ - cells_[i].width()) / 2.0;
            const double y = (i / cols_) * ch_ + (ch_ - cells_[i].height()) / 2.0;
            sheet.blit(cells_[i], x, y);
        }
        writePng(out.preview / (name + ".png"), sheet);
    }

private:
    int cw_, ch_, cols_;
    std::vector<Surface> cells_;
};

// One tower group: the output folder, the name prefix of its layers, and the family and tier
// handed to the painters.
struct TowerArt
{
    const char* folder;
    const char* group;
    int family;
    int tier;
};

// Within a folder, this order sets the order of the groups and their stacking indices. Families 1
// and 2 are written as turning towers, and the dart folder also gets "ballista" (family 1, tier 3)
// after these.
const TowerArt kTowers[] = {
    {"dart", "archer_1", 1, 0}, {"dart", "archer_2", 1, 1}, {"dart", "archer_3", 1, 2}, {"dart", "archer_4", 1, 4},
    {"cannon", "cannon_1", 2, 0}, {"cannon", "cannon_2", 2, 1}, {"cannon", "cannon_3", 2, 2}, {"cannon", "cannon_4", 2, 3},
    {"cannon", "cannon_5", 2, 4}, {"artillery", "mage_1", 3, 0}, {"artillery", "mage_2", 3, 1}, {"artillery", "mage_3", 3, 2},
    {"artillery", "mage_4", 3, 3}, {"artillery", "mage_5", 3, 4}, {"support", "support_1", 4, 0},
    {"support", "support_2", 4, 1}, {"support", "support_3", 4, 2}, {"support", "support_4", 4, 3},
    {"support", "support_5", 4, 4},
};

// kTowerBaseY is the row where the tower's foot stands, and the base marker sits 4 px above it.
constexpr int kTowerW = 112, kTowerH = 150, kTowerBaseY = 144;
/// Turning towers are painted on a taller canvas (their galleries and roofs stand higher); their
/// frames are trimmed, so the canvas costs nothing.
constexpr int kTurretW = 128, kTurretH = 196, kTurretBaseY = 188;
// The scale passed to every tower painter. Family 1 tier 3 draws 6% larger.
constexpr double kTowerScale = 0.72;

enum class Shot { Arrow, FireArrow, Bolt, Ball, Fireball, DragonShell, ShockBall, Flask, PlagueOrb, Spark };

// Draws one projectile centred in a w x h picture. t is the frame phase in [0, 1), and sin(t *
// 6.28) closes the wobble over one cycle, so the 4 shot frames loop.
void paintShot(cairo_t* cr, Shot kind, double w, double h, double t)
{
    const double cx = w / 2, cy = h / 2;
    switch (kind)
    {
    case Shot::Arrow:
    case Shot::FireArrow:
    case Shot::Bolt:
    {
        // Bolts are longer and thicker than arrows.
        const double len = kind == Shot::Bolt ? w * 0.9 : w * 0.8;
        const double th = kind == Shot::Bolt ? 3.5 : 2;
        if (kind == Shot::FireArrow)
        {
            // Three shrinking flame blobs trail behind the head. They are painted before the
            // shaft, so the shaft lies on top.
            for (int i = 0; i < 3; ++i)
            {
                ellipse(cr, cx + len / 2 - 6 - i * 5, cy + std::sin(t * 6.28 + i) * 1.5, 6 - i, 3.5 - i * 0.8);
                setColor(cr, i == 0 ? pal("glow") : pal("ember"), 0.85);
                cairo_fill(cr);
            }
        }
        cairo_move_to(cr, cx - len / 2, cy);
        // The shaft stops 5 px short of the tip, and the head triangle then covers its end.
        cairo_line_to(cr, cx + len / 2 - 5, cy);
        setColor(cr, pal("wood_dark"));
        cairo_set_line_width(cr, th);
        cairo_stroke(cr);
        cairo_move_to(cr, cx + len / 2, cy);
        cairo_line_to(cr, cx + len / 2 - 7, cy - 3 - th / 2);
        cairo_line_to(cr, cx + len / 2 - 7, cy + 3 + th / 2);
        cairo_close_path(cr);
        setColor(cr, pal("stone_light"));
        cairo_fill(cr);
        // Two fletching triangles at the tail: sgn -1 above the shaft, +1 below.
        for (int sgn = -1; sgn <= 1; sgn += 2)
        {
            cairo_move_to(cr, cx - len / 2, cy);
            cairo_line_to(cr, cx - len / 2 + 6, cy + sgn * 4);
            cairo_line_to(cr, cx - len / 2 + 9, cy);
            setColor(cr, kind == Shot::Bolt ? pal("crimson") : pal("parchment"));
            cairo_fill(cr);
        }
        break;
    }
    case Shot::Ball:
        sphere(cr, cx, cy, h * 0.32, pal("ink").lighter(0.3));
        break;
    case Shot::Fireball:
    case Shot::DragonShell:
    {
        const double r = h * (kind == Shot::DragonShell ? 0.36 : 0.3);
        // Four blobs step back to the left, each smaller and fainter. The first is glow, and the
        // later ones shift towards crimson.
        for (int i = 0; i < 4; ++i)
        {
            ellipse(cr, cx - i * r * 0.55, cy + std::sin(t * 6.28 + i) * r * 0.2, r * (1 - i * 0.18), r * (0.9 - i * 0.18));
            setColor(cr, i == 0 ? pal("glow") : pal("ember").mix(pal("crimson"), i * 0.3), 0.9 - i * 0.15);
            cairo_fill(cr);
        }
        // Only the dragon shell gets a solid core over its flames.
        if (kind == Shot::DragonShell)
            sphere(cr, cx + 2, cy, r * 0.55, pal("crimson"));
        break;
    }
    case Shot::ShockBall:
    {
        sphere(cr, cx, cy, h * 0.28, pal("royal").lighter(0.4));
        // Four lightning strokes a quarter turn apart (1.57 rad) turn with t. All of them are
        // stroked together after the loop.
        for (int i = 0; i < 4; ++i)
        {
            const double a = t * 6.28 + i * 1.57;
            cairo_move_to(cr, cx, cy);
            cairo_line_to(cr, cx + std::cos(a) * h * 0.3, cy + std::sin(a + 0.4) * h * 0.3);
            cairo_line_to(cr, cx + std::cos(a + 0.3) * h * 0.48, cy + std::sin(a) * h * 0.48);
        }
        setColor(cr, {0.85, 0.95, 1});
        cairo_set_line_width(cr, 1.5);
        cairo_stroke(cr);
        break;
    }
    case Shot::Flask:
    case Shot::PlagueOrb:
    {
        // The flask turns a full circle about the picture centre over the frame cycle.
        cairo_save(cr);
        cairo_translate(cr, cx, cy);
        cairo_rotate(cr, t * 6.28);
        if (kind == Shot::Flask)
        {
            ellipse(cr, 0, 2, h * 0.26, h * 0.26);
            setColor(cr, pal("grass_light"));
            cairo_fill(cr);
            cairo_rectangle(cr, -2.5, -h * 0.36, 5, h * 0.16);
            setColor(cr, pal("stone_light"));
            cairo_fill(cr);
            ellipse(cr, -2, 0, 2, 2);
            setColor(cr, {1, 1, 1}, 0.8);
            cairo_fill(cr);
        }
        else
        {
            // The orb must not turn: this undoes the translate and rotate so the sphere sits at
            // (cx, cy) in surface coordinates. It then saves again, so the restore after the
            // branch stays paired.
            cairo_restore(cr);
            cairo_save(cr);
            sphere(cr, cx, cy, h * 0.3, pal("moss").lighter(0.3));
            ellipse(cr, cx, cy, h * 0.42, h * 0.42);
            setColor(cr, pal("grass_light"), 0.35);
            cairo_fill(cr);
        }
        cairo_restore(cr);
        break;
    }
    case Shot::Spark:
        // The star's last argument changes with t, so the star differs from frame to frame.
        star(cr, cx, cy, h * 0.42, h * 0.14, 4, t * 90);
        setColor(cr, pal("violet").lighter(0.6));
        cairo_fill(cr);
        break;
    }
}

// One projectile: its folder, the group name of its layers, its painting, and its picture size.
struct AmmoArt
{
    const char* folder;
    const char* group;
    Shot kind;
    int w, h;
};

const AmmoArt kAmmo[] = {
    {"dart", "arrow", Shot::Arrow, 36, 14},        {"dart", "firearrow", Shot::FireArrow, 40, 16},
    {"dart", "bolt", Shot::Bolt, 48, 16},          {"cannon", "cannonball", Shot::Ball, 22, 22},
    {"cannon", "fireball", Shot::Fireball, 36, 24}, {"cannon", "dragonshell", Shot::DragonShell, 40, 28},
    {"cannon", "shockball", Shot::ShockBall, 28, 28}, {"artillery", "flask", Shot::Flask, 22, 22},
    {"artillery", "plagueorb", Shot::PlagueOrb, 28, 28}, {"artillery", "spark", Shot::Spark, 24, 24},
};

/// Whole frames of the towers, gathered for the contact sheets: each tier at rest, and the
/// turning towers' weapons in eight directions.
struct TowerShots
{
    // Per family, in order of writing: the idle frame 0 of each still tier, or the ready frame at
    // direction 4 of each turning tier. The map orders families by number, whatever the folder
    // order.
    std::map<int, std::vector<Surface>> tiers; // family -> its tiers in order
    // Per turning tier, the ready frames at directions 2, 6, ..., 30: eight views going round.
    std::vector<std::vector<Surface>> turns;   // one list per turning tier
};

// Writes a non-turning tower: 4 idle frames at phases 0, 0.25, 0.5 and 0.75, and 6 blast frames at
// phases 0 to 1 in fifths. All are full canvas at (0, 0). The preview gets idle 0 and blast 3.
void writeTowerGroup(LayeredFolder& f, const TowerArt& t, Sheet& sheet, int& ind, TowerShots& shots)
{
    const std::string g = t.group;
    for (int i = 0; i < 4; ++i)
    {
        Surface s(kTowerW, kTowerH);
        paintTowerFrame(s, t.family, t.tier, kTowerW / 2.0, kTowerBaseY, kTowerScale, i / 4.0, false);
        if (i == 0)
        {
            sheet.add(s);
            // A separate copy, because `s` is moved into the folder just below.
            shots.tiers[t.family].push_back(s.clone());
        }
        f.add(g + "/idle/" + num(i), 0, 0, std::move(s), ind++);
    }
    for (int i = 0; i < 6; ++i)
    {
        Surface s(kTowerW, kTowerH);
        paintTowerFrame(s, t.family, t.tier, kTowerW / 2.0, kTowerBaseY, kTowerScale, i / 5.0, true);
        if (i == 3)
            sheet.add(s);
        f.add(g + "/blast/" + num(i), 0, 0, std::move(s), ind++);
    }
    // The foot marker, 4 px above the base row, as with turning towers.
    f.addMarker(g + "/s_point/base", kTowerW / 2, kTowerBaseY - 4, ind++);
}

/// The box round the pixels of s whose alpha is above clearAlpha; x1 < 0 when there are none.
void boxAbove(const Surface& s, int clearAlpha, int& x0, int& y0, int& x1, int& y1)
{
    // Flushes pending cairo drawing, so the pixel memory is current before it is read. Alpha is
    // the top byte of each pixel.
    s.flush();
    const uint32_t* px = s.pixels();
    const int stride = s.stride();
    // The box starts out empty (x0 past every column, x1 = -1), so the first pixel found sets all
    // four sides.
    x0 = s.width();
    y0 = s.height();
    x1 = y1 = -1;
    for (int y = 0; y < s.height(); ++y)
        for (int x = 0; x < s.width(); ++x)
            if (static_cast<int>(px[y * stride + x] >> 24) > clearAlpha)
            {
                x0 = std::min(x0, x);
                x1 = std::max(x1, x);
                y0 = std::min(y0, y);
                y1 = std::max(y1, y);
            }
}

/// The box round the pixels of s with any alpha; x1 < 0 when there are none.
void coveredBox(const Surface& s, int& x0, int& y0, int& x1, int& y1) { boxAbove(s, 0, x0, y0, x1, y1); }

/// The part of s inside its covered box, and where that box starts (a 1 x 1 clear picture at
/// (0, 0) when s is clear).
Surface trimmed(const Surface& s, int& x, int& y)
{
    int x0, y0, x1, y1;
    coveredBox(s, x0, y0, x1, y1);
    // Nothing is covered: a 1 x 1 clear picture at offset (0, 0) keeps later callers from handling
    // an empty surface.
    if (x1 < 0)
    {
        x = y = 0;
        return Surface(1, 1);
    }
    // The box is inclusive, so columns 10..19 give a width of 10.
    Surface out(x1 - x0 + 1, y1 - y0 + 1);
    // Shifting by (-x0, -y0) brings the box corner to the origin of `out`.
    out.blit(s, -x0, -y0);
    x = x0;
    y = y0;
    return out;
}

/// What must be drawn over `still` to give `frame` (both premultiplied, same size): clear where
/// the two agree, and elsewhere the colour that, laid over the still picture's pixel, gives the
/// frame's pixel. A turning tower's frames add their weapon to the still part, so they never
/// have less cover than it and the overlay always exists.
Surface overlayOnto(const Surface& frame, const Surface& still)
{
    constexpr int kSame = 2; // channel difference still counted as equal (rounding)
    Surface out(frame.width(), frame.height());
    frame.flush();
    still.flush();
    out.flush();
    const uint32_t* f = frame.pixels();
    const uint32_t* b = still.pixels();
    uint32_t* o = out.pixels();
    const int fs = frame.stride(), bs = still.stride(), os = out.stride();
    auto ch = [](uint32_t p, int shift) { return static_cast<int>((p >> shift) & 255); };
    for (int y = 0; y < frame.height(); ++y)
        for (int x = 0; x < frame.width(); ++x)
        {
            const uint32_t fp = f[y * fs + x], bp = b[y * bs + x];
            bool same = true;
            // All four channels (shifts 0, 8, 16, 24) are compared. A pixel within kSame on every
            // channel stays clear in the overlay.
            for (int shift = 0; shift < 32 && same; shift += 8)
                same = std::abs(ch(fp, shift) - ch(bp, shift)) <= kSame;
            if (same)
                continue;
            const int fa = ch(fp, 24), ba = ch(bp, 24);
            // over: frame = overlay + still * (1 - overlay alpha)
            const int pa = ba >= 255 ? 255 : std::clamp((fa - ba) * 255 / (255 - ba), 0, 255);
            uint32_t p = static_cast<uint32_t>(pa) << 24;
            for (int shift = 0; shift < 24; shift += 8)
            {
                // The premultiplied colour is frame - still * (1 - pa/255). It is clamped to [0,
                // pa] so the result stays a valid premultiplied pixel, for example when rounding
                // makes it run past pa.
                const int c = ba >= 255 ? ch(fp, shift) : ch(fp, shift) - ch(bp, shift) * (255 - pa) / 255;
                p |= static_cast<uint32_t>(std::clamp(c, 0, pa)) << shift;
            }
            o[y * os + x] = p;
        }
    // The pixels were written directly, so cairo must be told before it draws from `out` again.
    out.markDirty();
    return out;
}

// A tower whose weapon turns: 32 directions x 4 frames, frame d*4+k showing the weapon at
// direction index d = 31 - floor(angle / 11.25), where the battle's angle counts from straight
// down turning towards the right (so on screen the weapon points at 90 - angle degrees, clockwise
// from the right). k 0 ready, 1 just fired, 2 reloading, 3 ready again (shares 0's picture).
// The tower itself never moves: its still part is painted once as "idle", and every "rotate"
// frame holds only what differs from it (weapon, crew, flash), trimmed, to be drawn over it.
// That keeps a tier's atlas to a small part of 96 whole frames.
void writeTurretGroup(LayeredFolder& f, const TowerArt& t, Sheet& sheet, int& ind, TowerShots& shots)
{
    // Writes a turning tower. The comment above this function gives the frame layout: a trimmed
    // still "idle" picture plus trimmed overlays for 32 directions, all packed into the atlas
    // named after the group.
    const std::string g = t.group;
    const std::string atlas = g + "_atlas.png";
    // Only family 1 tier 3 (the ballista added for the dart folder) is painted 6% larger.
    const double scale = t.family == 1 && t.tier == 3 ? kTowerScale * 1.06 : kTowerScale;
    constexpr double kPhase = 0.25; // flags and sparks hold still: the frames are directions, not time
    // The screen angle at the middle of direction slot d. d = 31 covers battle angles 0 to 11.25
    // and gives 90 - 0.5 * 11.25 = 84.375. d = 0 gives 90 - 31.5 * 11.25 = -264.375.
    auto screenAngle = [](int d) { return 90.0 - (31 - d + 0.5) * 11.25; };
    Surface still(kTurretW, kTurretH);
    // The still picture is painted once at angle 0 with -1 as the frame argument, where the
    // direction frames pass 0, 1 or 2.
    paintTurretTowerFrame(still, t.family, t.tier, kTurretW / 2.0, kTurretBaseY, scale, 0.0, -1, kPhase);
    {
        int x = 0, y = 0;
        Surface part = trimmed(still, x, y);
        // Only the covered part is stored, placed at its offset in the full canvas.
        f.addAtlased(g + "/idle/00", x, y, std::move(part), ind++, atlas);
    }
    // Opens this tier's list of turning views, which the loop fills through back().
    shots.turns.emplace_back();
    for (int d = 0; d < 32; ++d)
    {
        for (int k = 0; k < 3; ++k)
        {
            Surface s(kTurretW, kTurretH);
            paintTurretTowerFrame(s, t.family, t.tier, kTurretW / 2.0, kTurretBaseY, scale, screenAngle(d), k, kPhase);
            // The preview shows the ready frame at directions 4, 12, 20 and 28.
            if (k == 0 && d % 8 == 4)
                sheet.add(s);
            if (k == 0 && d % 4 == 2)
                shots.turns.back().push_back(s.clone());
            // Direction 4 stands for this tier in its family's row of tiers.
            if (k == 0 && d == 4)
                shots.tiers[t.family].push_back(s.clone());
            int x = 0, y = 0;
            // The difference from the still picture is trimmed, and x, y keep where that
            // difference lies in the full frame.
            Surface part = trimmed(overlayOnto(s, still), x, y);
            f.addAtlased(g + "/rotate/" + num(d * 4 + k, 3), x, y, std::move(part), ind++, atlas);
        }
        // Frame k = 3 reuses k = 0's picture under its own name, so each direction stores three
        // pictures. Names have 3 digits: d 5 with k 2 is "022", and its alias for k 3 is "023"
        // pointing to "020".
        f.addAlias(g + "/rotate/" + num(d * 4 + 3, 3), g + "/rotate/" + num(d * 4, 3), ind++);
    }
    // The set's pivot comes first, at the foot like every tower's; then the muzzle markers, at
    // the muzzle's place in the frames: marker "NN" serves direction index (32 - NN) mod 32.
    f.addMarker(g + "/s_point/base", kTurretW / 2, kTurretBaseY - 4, ind++);
    // Marker m serves direction (32 - m) mod 32, so m 0 serves d 0 and m 1 serves d 31. Each
    // offset from the base centre and base row is rounded to whole pixels.
    for (int m = 0; m < 32; ++m)
    {
        double dx = 0, dy = 0;
        turretMuzzle(t.family, t.tier, scale, screenAngle((32 - m) % 32), dx, dy);
        f.addMarker(g + "/s_point/" + num(m), static_cast<int>(std::lround(kTurretW / 2.0 + dx)),
                    static_cast<int>(std::lround(kTurretBaseY + dy)), ind++);
    }
    // the turret's pivot, straight above the base centre (a weapon aiming right has no vertical offset)
    double px = 0, py = 0;
    // Angle 0 aims right, which gives no vertical offset, so py alone sets the pivot's height. Its
    // x stays on the canvas centre.
    turretMuzzle(t.family, t.tier, scale, 0.0, px, py);
    f.addMarker(g + "/base_point/base", kTurretW / 2, static_cast<int>(std::lround(kTurretBaseY + py)), ind++);
}

} // namespace

/// Pixels at or below this alpha count as clear (the faintest glow edge).
constexpr int kClearAlpha = 8;

// Like coveredBox, but with alpha up to kClearAlpha counted as clear, so faint glow edges do not
// widen the box.
void paintedBox(const Surface& s, int& x0, int& y0, int& x1, int& y1) { boxAbove(s, kClearAlpha, x0, y0, x1, y1); }

namespace {

/// Every unit frame keeps this many clear pixels between its painted pixels and its edges.
constexpr int kUnitFrameMargin = 3;

/// The frames of one look, framed so that every pose stays clear of the edges.
struct UnitFrames
{
    // Names such as "walk/00" paired with frames of size x size, all cut with the same window.
    std::vector<std::pair<std::string, Surface>> frames; // "walk/00" ...
    // The side of the square frames. footX and footY give the unit's foot point inside each frame.
    int size = 0;
    int footX = 0, footY = 0;
    bool clipped = false; // some pose reached past the painting canvas
};

/// Paints every pose of the look on a roomy canvas, then cuts all frames from it with one
/// square window: at least the look's usual frame size, grown when some pose reaches further,
/// placed so the painted pixels of every frame keep kUnitFrameMargin clear pixels to each edge.
UnitFrames frameLook(const UnitLook& u)
{
    // The canvas is twice the usual frame size, with the foot centred across and 5/8 of the way
    // down. A base of 96 gives a 192 canvas with the foot at (96, 120).
    const int base = unitFrameSize(u);
    const int canvas = base * 2;
    const int cfx = canvas / 2, cfy = canvas * 5 / 8;
    std::vector<std::pair<std::string, Surface>> painted;
    auto paint = [&](const std::string& name, UnitPose pose, double t) {
        Surface s(canvas, canvas);
        paintUnitFrame(s, u, cfx, cfy, pose, t);
        painted.emplace_back(name, std::move(s));
    };
    // Walk phases run i/8, which excludes 1, so the cycle loops. Death and special run i/5, from 0
    // to 1 inclusive.
    for (int i = 0; i < 8; ++i)
        paint("walk/" + num(i), UnitPose::Walk, i / 8.0);
    for (int i = 0; i < 6; ++i)
        paint("death/" + num(i), UnitPose::Death, i / 5.0);
    for (int i = 0; i < 6; ++i)
        paint("special/" + num(i), UnitPose::Special, i / 5.0);
    // The union of the painted boxes of every pose. Poses with no painted pixel are left out.
    int ux0 = canvas, uy0 = canvas, ux1 = -1, uy1 = -1;
    for (const auto& [name, s] : painted)
    {
        int x0, y0, x1, y1;
        paintedBox(s, x0, y0, x1, y1);
        if (x1 < 0)
            continue;
        ux0 = std::min(ux0, x0);
        uy0 = std::min(uy0, y0);
        ux1 = std::max(ux1, x1);
        uy1 = std::max(uy1, y1);
    }
    UnitFrames out;
    // A union reaching the canvas edge means some pose may have been cut off. It is reported and
    // flagged, and writeUnitFolders counts this as a failure.
    if (ux1 >= 0 && (ux0 == 0 || uy0 == 0 || ux1 == canvas - 1 || uy1 == canvas - 1))
    {
        std::fprintf(stderr, "fenrow-content: a pose of unit %s reaches past its %dx%d painting canvas\n",
                     u.name.c_str(), canvas, canvas);
        out.clipped = true;
    }
    // The larger side of the union plus both margins, rounded up to a multiple of 16 and never
    // below the usual size. A 100-tall union needs 106, which becomes 112.
    const int need = std::max(ux1 - ux0, uy1 - uy0) + 1 + 2 * kUnitFrameMargin;
    out.size = std::max(base, (need + 15) / 16 * 16);
    // the usual placement (foot centred, a tenth above the bottom), moved only as far as the
    // poses need
    const int S = out.size;
    // Moves the window start back only as far as needed to keep `lo` a margin inside, then forward
    // only as far as needed to keep `hi` a margin inside. With S 112, start 40, lo 35 and hi 130
    // the result is min(40, 32) = 32, then max(32, 22) = 32.
    auto place = [S](int lo, int hi, int start) {
        start = std::min(start, lo - kUnitFrameMargin);
        return std::max(start, hi + kUnitFrameMargin + 1 - S);
    };
    // A look with nothing painted keeps the usual placement.
    const int left = ux1 < 0 ? cfx - S / 2 : place(ux0, ux1, cfx - S / 2);
    // The usual top leaves the foot S/10 above the bottom. S 112 puts the foot 101 rows down, 11
    // above the bottom edge.
    const int top = uy1 < 0 ? cfy - (S - S / 10) : place(uy0, uy1, cfy - (S - S / 10));
    // The canvas foot point moved into frame coordinates.
    out.footX = cfx - left;
    out.footY = cfy - top;
    for (auto& [name, s] : painted)
    {
        Surface f(S, S);
        // A negative offset cuts out the window. Anything outside the canvas stays clear.
        f.blit(s, -left, -top);
        out.frames.emplace_back(name, std::move(f));
    }
    return out;
}

/// Whether a painted pixel of the frame lies within kUnitFrameMargin of its edge.
bool touchesEdge(const Surface& s)
{
    // Checked on the final frame. With width 112 and margin 3, a painted column at 109 or beyond
    // counts as touching.
    int x0, y0, x1, y1;
    paintedBox(s, x0, y0, x1, y1);
    return x1 >= 0 && (x0 < kUnitFrameMargin || y0 < kUnitFrameMargin || x1 >= s.width() - kUnitFrameMargin ||
                       y1 >= s.height() - kUnitFrameMargin);
}

} // namespace

bool writeUnitFolders(const Output& out, const std::vector<UnitLook>& looks)
{
    bool ok = true;
    // every look's walk to the right, to the left and its death, on each land's ground
    ContactSheet contact[3];
    // Each look goes into the one of the three folders that its `folder` field names.
    for (const char* folder : {"t1units", "t2units", "t3units"})
    {
        LayeredFolder f(out, std::string("td/units/") + folder, 1024, 1024, false);
        std::vector<std::pair<const UnitLook*, UnitFrames>> framed;
        // Preview cells are at least 96 and grow to the largest frame size among this folder's
        // looks.
        int cell = 96;
        for (const UnitLook& u : looks)
            if (u.folder == folder)
            {
                framed.emplace_back(&u, frameLook(u));
                cell = std::max(cell, framed.back().second.size);
            }
        // one row per look: the walk cycle, then the death
        Sheet sheet(cell, cell, 14);
        int ind = 0;
        for (auto& [look, lf] : framed)
        {
            const UnitLook& u = *look;
            // A clipped look makes the run fail, but it is still written.
            ok = !lf.clipped && ok;
            for (int ground = 0; ground < 3; ++ground)
            {
                // Each look adds one row to all three ground sheets: walk to the right, the same
                // walk mirrored, then death.
                contact[ground].row(ground);
                for (bool mirrored : {false, true})
                {
                    for (const auto& [name, s] : lf.frames)
                        if (name.rfind("walk/", 0) == 0)
                            contact[ground].add(s, mirrored);
                    contact[ground].gap();
                }
                for (const auto& [name, s] : lf.frames)
                    if (name.rfind("death/", 0) == 0)
                        contact[ground].add(s);
            }
            for (auto& [name, s] : lf.frames)
            {
                // A frame within the margin of its edge is reported and fails the run, but it is
                // still added.
                if (touchesEdge(s))
                {
                    std::fprintf(stderr, "fenrow-content: unit frame %s/%s reaches the edge of its %dx%d frame\n",
                                 u.name.c_str(), name.c_str(), s.width(), s.height());
                    ok = false;
                }
                if (name.rfind("special/", 0) != 0)
                    sheet.add(s);
                f.add(u.name + "/" + name, 0, 0, std::move(s), ind++);
            }
            f.addMarker(u.name + "/s_point/foot", lf.footX, lf.footY, ind++);
            // the top of the unit, used to lift markers above it
            const double top = u.flies() ? lf.footY - 48 * unitScale(u) : lf.footY - 62 * unitScale(u);
            f.addMarker(u.name + "/top", lf.footX, static_cast<int>(std::max(0.0, top)), ind++);
        }
        // finish() comes before `&& ok`, so it still runs after an earlier failure.
        ok = f.finish() && ok;
        sheet.write(out, std::string("units_") + folder);
    }
    const char* grounds[3] = {"meadow", "autumn", "snow"};
    // The ground sheets hold looks from all three folders, so they are written only after the
    // loop.
    for (int ground = 0; ground < 3; ++ground)
        ok = contact[ground].write(out, std::string("contact_units_") + grounds[ground]) && ok;
    return ok;
}

bool writeTowerFolders(const Output& out)
{
    bool ok = true;
    TowerShots shots;
    // Folder order sets the order of `shots.turns`: the dart tiers and the ballista, then the
    // cannon tiers. shots.tiers is keyed by family.
    for (const char* folder : {"artillery", "dart", "cannon", "support"})
    {
        LayeredFolder f(out, std::string("td/towers/") + folder, 1024, 1024, false);
        // Cells are the still tower canvas plus 8 px.
        Sheet sheet(kTowerW + 8, kTowerH + 8, 6);
        int ind = 0;
        for (const TowerArt& t : kTowers)
            if (std::string(t.folder) == folder)
            {
                // Families 1 and 2 are written as turning towers and the rest as still towers.
                if (t.family == 1 || t.family == 2)
                    writeTurretGroup(f, t, sheet, ind, shots);
                else
                    writeTowerGroup(f, t, sheet, ind, shots);
            }
        if (std::string(folder) == "dart")
            writeTurretGroup(f, {"dart", "ballista", 1, 3}, sheet, ind, shots);
        // Each projectile gets 4 frames at phases 0 to 0.75, plus a centre marker, in the same
        // folder and index sequence as the towers.
        for (const AmmoArt& a : kAmmo)
        {
            if (std::string(a.folder) != folder)
                continue;
            for (int i = 0; i < 4; ++i)
            {
                Surface s(a.w, a.h);
                paintShot(s.cr(), a.kind, a.w, a.h, i / 4.0);
                if (i == 0)
                    sheet.add(s);
                f.add(std::string(a.group) + "/shot/" + num(i), 0, 0, std::move(s), ind++);
            }
            f.addMarker(std::string(a.group) + "/s_point/centre", a.w / 2, a.h / 2, ind++);
        }
        // finish() comes before `&& ok`, so it runs even after an earlier failure.
        ok = f.finish() && ok;
        sheet.write(out, std::string("towers_") + folder);
    }
    // Each family's tiers side by side on each land's ground, then every turning tier's weapon
    // going round.
    ContactSheet contact;
    // The rows of family tiers repeat on each of the three grounds, and the turning rows are added
    // only on ground 0.
    for (int ground = 0; ground < 3; ++ground)
        for (const auto& [family, tiers] : shots.tiers)
        {
            contact.row(ground);
            for (const Surface& s : tiers)
                contact.add(s);
        }
    for (const auto& turns : shots.turns)
    {
        contact.row(0);
        for (const Surface& s : turns)
            contact.add(s);
    }
    ok = contact.write(out, "contact_towers") && ok;
    return ok;
}

bool writeUiParts(const Output& out)
{
    LayeredFolder f(out, "td/data/ui_parts", 1024, 1024, false);
    int ind = 0;
    const std::string atlas = "ui_atlas.png";
    // Paints a picture at full size and adds it under "ui/" to the shared UI atlas, at offset (0,
    // 0), with the next stacking index.
    auto icon = [&](const std::string& name, int w, int h, auto&& painter) {
        Surface s(w, h);
        painter(s.cr(), static_cast<double>(w), static_cast<double>(h));
        f.addAtlased("ui/" + name, 0, 0, std::move(s), ind++, atlas);
    };
    // A dark ink disc. The ellipse 2 px further in is filled by fillVertical, running from a
    // lighter to a darker shade of `c`.
    auto badge = [&](cairo_t* cr, double w, double h, const Color& c) {
        ellipse(cr, w / 2, h / 2, w / 2 - 1, h / 2 - 1);
        setColor(cr, pal("ink"));
        cairo_fill(cr);
        ellipse(cr, w / 2, h / 2, w / 2 - 3, h / 2 - 3);
        fillVertical(cr, 0, h, c.lighter(0.3), c.darker(0.3));
    };
    icon("wave_hint", 56, 56, [&](cairo_t* cr, double w, double h) {
        badge(cr, w, h, pal("crimson"));
        paintIcon(cr, "skull", w, h);
    });
    icon("money", 30, 30, [&](cairo_t* cr, double w, double h) { coin(cr, w / 2, h / 2, w * 0.45); });
    icon("immune", 34, 34, [&](cairo_t* cr, double w, double h) {
        badge(cr, w, h, pal("stone_light"));
        paintGlyph(cr, "x", w / 2, h / 2, w * 0.3, pal("crimson"));
    });
    icon("radius_boost", 30, 30, [&](cairo_t* cr, double w, double h) {
        badge(cr, w, h, pal("royal"));
        ellipse(cr, w / 2, h / 2, w * 0.28, w * 0.28);
        setColor(cr, {1, 1, 1});
        cairo_set_line_width(cr, 2);
        cairo_stroke(cr);
    });
    icon("power_boost", 30, 30, [&](cairo_t* cr, double w, double h) {
        badge(cr, w, h, pal("ember"));
        paintGlyph(cr, "up", w / 2, h / 2, w * 0.34, {1, 1, 1});
    });
    icon("radius", 336, 336, [&](cairo_t* cr, double w, double h) {
        ellipse(cr, w / 2, h / 2, w / 2 - 3, h / 2 - 3);
        setColor(cr, {1, 1, 1}, 0.12);
        cairo_fill_preserve(cr);
        setColor(cr, {1, 1, 1}, 0.75);
        cairo_set_line_width(cr, 3);
        cairo_stroke(cr);
    });
    icon("lvl2", 40, 24, [&](cairo_t* cr, double w, double h) {
        // Two stars h wide. The second is moved to the right edge, w - h = 16.
        paintIcon(cr, "star", h, h);
        cairo_translate(cr, w - h, 0);
        paintIcon(cr, "star", h, h);
    });
    // Three stars 18 px apart, at 0, 18 and 36. The last ends at 60, the picture's width.
    icon("lvl3", 60, 24, [&](cairo_t* cr, double, double h) {
        for (int i = 0; i < 3; ++i)
        {
            cairo_save(cr);
            cairo_translate(cr, i * 18, 0);
            paintIcon(cr, "star", h, h);
            cairo_restore(cr);
        }
    });
    icon("sell", 64, 64, [&](cairo_t* cr, double w, double h) {
        roundButton(cr, w / 2, h / 2, w / 2 - 3, pal("crimson"), false);
        coin(cr, w / 2, h / 2, w * 0.22);
    });
    icon("buy", 64, 64, [&](cairo_t* cr, double w, double h) {
        roundButton(cr, w / 2, h / 2, w / 2 - 3, pal("moss"), false);
        paintGlyph(cr, "plus", w / 2, h / 2, w * 0.3, {1, 1, 1});
    });
    icon("brush", 40, 40, [&](cairo_t* cr, double w, double h) {
        // A white radial glow at 0.8 alpha in the centre, fading to clear at radius w/2.
        // Destroying the pattern after the fill is allowed because cairo_set_source keeps its own
        // reference.
        cairo_pattern_t* p = cairo_pattern_create_radial(w / 2, h / 2, 0, w / 2, h / 2, w / 2);
        cairo_pattern_add_color_stop_rgba(p, 0, 1, 1, 1, 0.8);
        cairo_pattern_add_color_stop_rgba(p, 1, 1, 1, 1, 0);
        cairo_rectangle(cr, 0, 0, w, h);
        cairo_set_source(cr, p);
        cairo_fill(cr);
        cairo_pattern_destroy(p);
    });
    icon("power_buff", 36, 36, [&](cairo_t* cr, double w, double h) {
        badge(cr, w, h, pal("gold"));
        paintGlyph(cr, "up", w / 2, h / 2, w * 0.34, pal("ember"));
    });
    icon("bar", 48, 8, [&](cairo_t* cr, double w, double h) {
        roundRect(cr, 0, 0, w, h, 3);
        setColor(cr, pal("ink"));
        cairo_fill(cr);
        roundRect(cr, 1, 1, w - 2, h - 2, 2);
        fillVertical(cr, 0, h, pal("grass_light"), pal("moss"));
    });
    // l1 to l3: i stars, 16 px each, across a picture 16 * i wide. The lambda reads i by
    // reference, which holds because icon paints at once.
    for (int i = 1; i <= 3; ++i)
        icon("l" + std::to_string(i), 16 * i, 16, [&](cairo_t* cr, double, double h) {
            for (int k = 0; k < i; ++k)
            {
                cairo_save(cr);
                cairo_translate(cr, k * 16, 0);
                paintIcon(cr, "star", h, h);
                cairo_restore(cr);
            }
        });
    // build and upgrade item icons by row id
    const int towerIcons[12] = {10000, 10200, 10100, 20100, 20000, 20200, 40200, 40000, 30000, 30200, 30100, 40100};
    for (int i = 0; i < 12; ++i)
        icon("tower_" + num(i + 1), 72, 72, [&](cairo_t* cr, double w, double) {
            roundButton(cr, w / 2, w / 2, w / 2 - 2, pal("parchment_dark"), false);
            cairo_save(cr);
            // The item icon fills 76% of the button, moved 12% across and 8% down.
            cairo_translate(cr, w * 0.12, w * 0.08);
            paintItemIcon(cr, towerIcons[i], w * 0.76);
            cairo_restore(cr);
        });
    // ability icons
    const std::pair<const char*, const char*> abilities[] = {
        {"acid_01", "moss"}, {"beam_01", "royal"}, {"aoe_01", "ember"}, {"burn_01", "crimson"}, {"dazed_01", "gold"},
        {"hammer_01", "stone"}, {"money_01", "gold"}, {"portal_01", "violet"}, {"wing_01", "teal"},
        {"might_01", "ember"}, {"might_02", "crimson"}};
    for (const auto& [name, colour] : abilities)
    {
        const std::string n = name;
        icon(n, 28, 28, [&](cairo_t* cr, double w, double h) {
            badge(cr, w, h, pal(colour));
            const double c = w / 2;
            if (n == "acid_01")
                paintIcon(cr, "skull", w, h);
            else if (n == "beam_01")
                paintGlyph(cr, "right", c, c, w * 0.3, {1, 1, 1});
            else if (n == "aoe_01" || n == "burn_01")
            {
                star(cr, c, c, w * 0.34, w * 0.16, n == "aoe_01" ? 8 : 5);
                setColor(cr, pal("glow"));
                cairo_fill(cr);
            }
            else if (n == "dazed_01")
            {
                star(cr, c, c, w * 0.3, w * 0.12, 5);
                setColor(cr, {1, 1, 1});
                cairo_fill(cr);
            }
            else if (n == "hammer_01")
                paintGlyph(cr, "up", c, c, w * 0.3, {1, 1, 1});
            else if (n == "money_01")
                coin(cr, c, c, w * 0.26);
            else if (n == "portal_01")
            {
                ellipse(cr, c, c, w * 0.18, w * 0.26);
                setColor(cr, {1, 1, 1});
                cairo_set_line_width(cr, 2.5);
                cairo_stroke(cr);
            }
            else if (n == "wing_01")
            {
                cairo_move_to(cr, c - w * 0.3, c + w * 0.1);
                cairo_curve_to(cr, c - w * 0.1, c - w * 0.35, c + w * 0.2, c - w * 0.3, c + w * 0.32, c - w * 0.2);
                cairo_curve_to(cr, c + w * 0.15, c, c, c + w * 0.1, c - w * 0.3, c + w * 0.1);
                setColor(cr, {1, 1, 1});
                cairo_fill(cr);
            }
            else
            {
                // might_01 draws one centred star, and might_02 draws two stars 5 px to either
                // side.
                const int k = n == "might_01" ? 1 : 2;
                for (int i = 0; i < k; ++i)
                {
                    star(cr, c + (k == 2 ? (i ? 5 : -5) : 0), c, w * 0.26, w * 0.11, 5);
                    setColor(cr, pal("glow"));
                    cairo_fill(cr);
                }
            }
        });
    }
    icon("context_money", 26, 26, [&](cairo_t* cr, double w, double h) { paintIcon(cr, "coin", w, h); });
    icon("context_gem", 26, 26, [&](cairo_t* cr, double w, double h) { paintIcon(cr, "gem", w, h); });

    // build spots: open (s), gem-bought (g), gold-bought (p)
    auto spot = [&](const std::string& name, const Color& rim, bool lockMark) {
        Surface s(84, 56);
        cairo_t* cr = s.cr();
        ellipse(cr, 42, 30, 40, 24);
        setColor(cr, {0, 0, 0}, 0.3);
        cairo_fill(cr);
        ellipse(cr, 42, 27, 38, 22);
        fillVertical(cr, 5, 49, pal("dirt").lighter(0.1), pal("dirt_dark"));
        for (int i = 0; i < 10; ++i)
        {
            // Ten stones at steps of pi/5 go once round an ellipse 32 by 18.
            const double a = i * M_PI / 5;
            ellipse(cr, 42 + std::cos(a) * 32, 27 + std::sin(a) * 18, 6, 4);
            fillVertical(cr, 0, 56, pal("stone_light"), pal("stone"));
        }
        ellipse(cr, 42, 27, 26, 14);
        setColor(cr, rim, 0.55);
        cairo_set_line_width(cr, 3);
        cairo_stroke(cr);
        if (lockMark)
        {
            cairo_save(cr);
            cairo_translate(cr, 28, 10);
            paintIcon(cr, name == "g" ? "gem" : "coin", 28, 28);
            cairo_restore(cr);
        }
        f.add("spots/" + name, 0, 0, std::move(s), ind++);
    };
    spot("s", pal("glow"), false);
    spot("g", pal("violet").lighter(0.4), true);
    spot("p", pal("gold"), true);

    auto shadow = [&](const std::string& name, int w, int h) {
        Surface s(w, h);
        // Each shadow fills its picture less 1 px on every side.
        groundShadow(s.cr(), w / 2.0, h / 2.0, w / 2.0 - 1, h / 2.0 - 1, 0.45);
        f.add("shadows/" + name, 0, 0, std::move(s), ind++);
    };
    shadow("money_shadow", 30, 12);
    shadow("wywern_shadow", 70, 24);
    shadow("dragon_shadow", 110, 34);
    // The folder result is the function's only result.
    return f.finish();
}

bool writeEffectSets(const Output& out)
{
    bool ok = true;
    // One folder per effect. Frame i has phase i/frames, so the last frame falls just short of a
    // full cycle and the animation loops. The preview name replaces slashes, so "td/enemy_spot"
    // becomes "fx_td_enemy_spot".
    auto animated = [&](const std::string& path, int w, int h, int frames, const std::string& prefix, auto&& painter) {
        LayeredFolder f(out, path, w, h, false);
        int ind = 0;
        Sheet sheet(w, h, frames);
        for (int i = 0; i < frames; ++i)
        {
            Surface s(w, h);
            painter(s.cr(), static_cast<double>(w), static_cast<double>(h), i / static_cast<double>(frames));
            sheet.add(s);
            f.add(prefix + num(i), 0, 0, std::move(s), ind++);
        }
        f.addMarker("s_point/centre", w / 2, h / 2, ind++);
        ok = f.finish() && ok;
        std::string flat = path;
        for (char& c : flat)
            if (c == '/')
                c = '_';
        sheet.write(out, "fx_" + flat);
    };
    // Draws an ellipse by scaling y by `sy`. The restore comes before the stroke, so the line
    // width is not squashed along with the circle.
    auto ring = [](cairo_t* cr, double cx, double cy, double r, double sy, const Color& c, double a, double lw) {
        cairo_save(cr);
        cairo_translate(cr, cx, cy);
        cairo_scale(cr, 1, sy);
        cairo_arc(cr, 0, 0, r, 0, 2 * M_PI);
        cairo_restore(cr);
        setColor(cr, c, a);
        cairo_set_line_width(cr, lw);
        cairo_stroke(cr);
    };
    animated("td/enemy_spot", 80, 80, 8, "", [&](cairo_t* cr, double w, double h, double t) {
        // a bouncing arrow above the focused unit
        const double y = h * 0.45 + std::sin(t * 2 * M_PI) * 6;
        cairo_move_to(cr, w / 2, y + 18);
        cairo_line_to(cr, w / 2 - 14, y);
        cairo_line_to(cr, w / 2 - 5, y);
        cairo_line_to(cr, w / 2 - 5, y - 16);
        cairo_line_to(cr, w / 2 + 5, y - 16);
        cairo_line_to(cr, w / 2 + 5, y);
        cairo_line_to(cr, w / 2 + 14, y);
        cairo_close_path(cr);
        setColor(cr, pal("ink"));
        cairo_set_line_width(cr, 4);
        // The outline is stroked with its path kept, then fillVertical fills it from glow down to
        // ember across the arrow's height.
        cairo_stroke_preserve(cr);
        fillVertical(cr, y - 16, y + 18, pal("glow"), pal("ember"));
    });
    animated("td/spell_cast", 120, 120, 10, "", [&](cairo_t* cr, double w, double h, double t) {
        ring(cr, w / 2, h / 2, 50, 0.55, pal("glow"), 0.9, 3);
        for (int i = 0; i < 6; ++i)
        {
            const double a = t * 2 * M_PI + i * M_PI / 3;
            // Six sparks orbit on the ring. 27.5 is radius 50 times the ring's 0.55 squash.
            star(cr, w / 2 + std::cos(a) * 50, h / 2 + std::sin(a) * 27.5, 6, 2, 4, 0);
            setColor(cr, pal("glow"));
            cairo_fill(cr);
        }
        // A second ring grows from 20 to 45 and fades as it grows.
        ring(cr, w / 2, h / 2, 20 + 25 * t, 0.55, pal("gold"), 1 - t, 2);
    });
    animated("td/mob_heal", 64, 64, 8, "", [&](cairo_t* cr, double w, double h, double t) {
        for (int i = 0; i < 3; ++i)
        {
            const double y = h * 0.8 - t * h * 0.6 - i * 8;
            paintGlyph(cr, "plus", w * (0.3 + i * 0.2), y, 8, pal("grass_light"));
        }
        ring(cr, w / 2, h * 0.75, 24 * (0.5 + t), 0.4, pal("grass_light"), 1 - t, 2);
    });
    animated("td/mob_dot", 64, 64, 8, "", [&](cairo_t* cr, double w, double h, double t) {
        for (int i = 0; i < 4; ++i)
        {
            ellipse(cr, w * (0.25 + i * 0.17), h * 0.7 - t * h * 0.45 - (i % 2) * 8, 5 * (1 - t * 0.5), 5 * (1 - t * 0.5));
            setColor(cr, pal("grass_light"), 0.85 * (1 - t * 0.6));
            cairo_fill(cr);
        }
    });
    animated("td/disabletower", 96, 96, 8, "", [&](cairo_t* cr, double w, double h, double t) {
        ring(cr, w / 2, h * 0.55, 34, 0.5, pal("crimson"), 0.8, 4);
        for (int i = 0; i < 3; ++i)
        {
            // Three lightning strokes about a third of a turn apart (2.09 rad) circle the ring.
            // They are stroked together after the loop.
            const double a = t * 2 * M_PI + i * 2.09;
            cairo_move_to(cr, w / 2 + std::cos(a) * 34, h * 0.55 + std::sin(a) * 17);
            cairo_line_to(cr, w / 2 + std::cos(a + 0.3) * 20, h * 0.3);
            cairo_line_to(cr, w / 2 + std::cos(a + 0.6) * 30, h * 0.15);
        }
        setColor(cr, pal("violet").lighter(0.5));
        cairo_set_line_width(cr, 2);
        cairo_stroke(cr);
        paintGlyph(cr, "x", w / 2, h * 0.3, 12, pal("crimson"));
    });
    animated("td/tower_debuff", 96, 96, 8, "", [&](cairo_t* cr, double w, double h, double t) {
        for (int i = 0; i < 3; ++i)
        {
            // fmod staggers the three rings a third of a cycle apart, so one ring is always
            // starting.
            const double k = std::fmod(t + i / 3.0, 1.0);
            ring(cr, w / 2, h * 0.6, 12 + 30 * k, 0.45, pal("violet").lighter(0.3), 1 - k, 3);
        }
        paintGlyph(cr, "down", w / 2, h * 0.25, 10, pal("violet").lighter(0.5));
    });
    animated("td/crystall", 48, 48, 8, "", [&](cairo_t* cr, double w, double h, double t) {
        const double y = h / 2 + std::sin(t * 2 * M_PI) * 3;
        gem(cr, w / 2, y, 30, pal("violet").lighter(0.25));
        star(cr, w / 2 + std::cos(t * 2 * M_PI) * 12, y - 10, 5 * (0.5 + 0.5 * std::sin(t * 6.28)), 1.5, 4, 0);
        setColor(cr, {1, 1, 1}, 0.9);
        cairo_fill(cr);
    });
    animated("td/tower3_1b", 64, 64, 8, "fire/", [&](cairo_t* cr, double w, double h, double t) {
        for (int i = 0; i < 5; ++i)
        {
            // Five flames are staggered a fifth of a cycle apart. Each rises, shrinks and shifts
            // from glow towards ember.
            const double k = std::fmod(t + i / 5.0, 1.0);
            ellipse(cr, w / 2 + std::sin(i * 2.3) * 10, h * 0.8 - k * h * 0.55, 12 * (1 - k * 0.6), 16 * (1 - k * 0.6));
            setColor(cr, pal("ember").mix(pal("glow"), 1 - k), 0.9 * (1 - k * 0.7));
            cairo_fill(cr);
        }
    });
    return ok;
}

bool writeSpellArt(const Output& out)
{
    bool ok = true;
    const char* names[] = {"meteor", "poison", "roots", "frost", "hymn"};
    for (const char* name : names)
    {
        // icons, normal and recharging; also under td/td/ for readers that prefix the folder
        for (int dim = 0; dim < 2; ++dim)
        {
            // Each spell icon is painted twice, normal and dim ("_off"). Both versions are written
            // to both spell directories.
            Surface s(80, 80);
            paintSpellIcon(s.cr(), name, 80, dim != 0);
            const std::string file = std::string(name) + (dim ? "_off" : "") + ".png";
            ok = writePng(out.data / "td/spells" / file, s) && ok;
            ok = writePng(out.data / "td/td/spells" / file, s) && ok;
        }
        // the cast animation, at td/spell_<name> (row art) and spell_<name> (cast path as written)
        for (const std::string& path : {std::string("td/spell_") + name, std::string("spell_") + name})
        {
            // The same cast animation is painted again for each of the two folder paths.
            LayeredFolder f(out, path, 200, 200, false);
            int ind = 0;
            for (int i = 0; i < 10; ++i)
            {
                // t runs from 0 to 1 inclusive over the 10 frames, so the cast ends on its last
                // state instead of looping.
                const double t = i / 9.0;
                Surface s(200, 200);
                cairo_t* cr = s.cr();
                const std::string n = name;
                const double cx = 100, cy = 120;
                if (n == "meteor")
                {
                    // The meteor falls from the upper right during the first half. Frame 4 has t =
                    // 0.444 and fall = 0.889. From frame 5 on, fall is 1 and the burst grows with
                    // k = (t - 0.5) * 2, from 0.111 to 1 at frame 9.
                    const double fall = std::min(1.0, t * 2);
                    if (fall < 1)
                    {
                        sphere(cr, cx + 60 * (1 - fall), cy - 110 * (1 - fall), 16, pal("rock"));
                        ellipse(cr, cx + 70 * (1 - fall), cy - 125 * (1 - fall), 20, 12);
                        setColor(cr, pal("ember"), 0.7);
                        cairo_fill(cr);
                    }
                    else
                    {
                        const double k = (t - 0.5) * 2;
                        star(cr, cx, cy, 30 + 50 * k, 14 + 25 * k, 9, k * 40);
                        setColor(cr, pal("glow").mix(pal("ember"), k), 1 - k * 0.8);
                        cairo_fill(cr);
                    }
                }
                else
                {
                    // Each spell's colour: poison, roots and frost have their own, and anything
                    // else, here hymn, uses glow.
                    Color c = n == "poison" ? pal("grass_light") : n == "roots" ? pal("leaf_light") : n == "frost" ? Color{0.8, 0.93, 1} : pal("glow");
                    for (int k = 0; k < 8; ++k)
                    {
                        // Eight rays, turned by t radians and spreading from radius 20 to 80. The
                        // ellipse is half as tall as it is wide.
                        const double a = k * M_PI / 4 + t;
                        const double r = 20 + 60 * t;
                        if (n == "roots")
                        {
                            cairo_move_to(cr, cx + std::cos(a) * r * 0.3, cy + std::sin(a) * r * 0.15);
                            cairo_curve_to(cr, cx + std::cos(a) * r * 0.6, cy + std::sin(a) * r * 0.3 - 30 * t,
                                           cx + std::cos(a) * r, cy + std::sin(a) * r * 0.5 - 20, cx + std::cos(a) * r, cy + std::sin(a) * r * 0.5);
                            setColor(cr, pal("wood_dark"));
                            cairo_set_line_width(cr, 6);
                            cairo_stroke_preserve(cr);
                            setColor(cr, c);
                            cairo_set_line_width(cr, 3);
                            cairo_stroke(cr);
                        }
                        else if (n == "frost")
                        {
                            star(cr, cx + std::cos(a) * r, cy + std::sin(a) * r * 0.5, 10, 3, 6, t * 60);
                            setColor(cr, c, 1 - t * 0.6);
                            cairo_fill(cr);
                        }
                        else
                        {
                            ellipse(cr, cx + std::cos(a) * r * 0.8, cy + std::sin(a) * r * 0.4 - 20 * t, 18 * (1 - t * 0.3), 14 * (1 - t * 0.3));
                            setColor(cr, c, 0.6 * (1 - t * 0.5));
                            cairo_fill(cr);
                        }
                    }
                    // The hymn icon is drawn over its glow puffs and rises 20 px during the cast.
                    if (n == "hymn")
                    {
                        cairo_save(cr);
                        cairo_translate(cr, 60, 40 - t * 20);
                        paintSpellIcon(cr, "hymn", 80, false);
                        cairo_restore(cr);
                    }
                }
                f.add(num(i), 0, 0, std::move(s), ind++);
            }
            // The centre marker matches (cx, cy), where every spell is painted.
            f.addMarker("s_point/centre", 100, 120, ind++);
            ok = f.finish() && ok;
        }
    }
    return ok;
}

} // namespace gen
