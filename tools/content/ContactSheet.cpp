/*
 * Collects sprite frames into rows and writes them out as one PNG. row() opens a row on a ground
 * index clamped to 0..2, add() copies each frame into the current row (flipped if mirrored), and
 * gap() marks the next added cell as the start of a new group. write() measures each row's shared
 * cell box, sizes the sheet from the widest row and the sum of the row heights, then paints each
 * row's ground and places its cells.
 */
#include "ContactSheet.h"

#include "Art.h"
#include "Sprites.h"

#include <algorithm>

namespace gen {

namespace {

constexpr int kPad = 8;       // ground round a row's cells
constexpr int kSpacing = 4;   // between two cells
constexpr int kGroupGap = 28; // between the groups of a row

} // namespace

void ContactSheet::row(int ground)
{
    // A ground of 5 becomes 2 and -1 becomes 0. A gap left pending from an earlier row is dropped.
    rows_.push_back({std::clamp(ground, 0, 2), {}});
    gap_ = false;
}

void ContactSheet::gap() { gap_ = true; }

void ContactSheet::add(const Surface& frame, bool mirrored)
{
    // Adding a frame before any row() call opens a row on ground 0.
    if (rows_.empty())
        row(0);
    Surface s(frame.width(), frame.height());
    cairo_t* cr = s.cr();
    if (mirrored)
    {
        // The translate followed by the flip mirrors about the frame's vertical centre, so source
        // x 0 lands at x = width.
        cairo_translate(cr, frame.width(), 0);
        cairo_scale(cr, -1, 1);
    }
    cairo_set_source_surface(cr, frame.raw(), 0, 0);
    cairo_paint(cr);
    // Resets the transform so the copy's context is left unmirrored.
    cairo_identity_matrix(cr);
    // The pending gap belongs to this cell only and is cleared right after.
    rows_.back().cells.push_back({std::move(s), gap_});
    gap_ = false;
}

bool ContactSheet::write(const Output& out, const std::string& name) const
{
    // With no preview folder nothing is written, and that still counts as success.
    if (out.preview.empty())
        return true;
    // Every cell is placed by its bottom centre (a unit's or tower's foot line); a row's box is
    // the union of its cells' painted boxes around that point.
    struct Layout
    {
        int bx0 = 0, by0 = 0, cw = 1, ch = 1, width = 0, height = 0;
    };
    std::vector<Layout> layouts;
    int sheetW = 0, sheetH = 0;
    for (const Row& r : rows_)
    {
        Layout l;
        // The ±2^20 start values stand for an empty box. If no cell has painted pixels, ux1 stays
        // below ux0 and the row keeps the default 1×1 cell.
        int ux0 = 1 << 20, uy0 = 1 << 20, ux1 = -(1 << 20), uy1 = -(1 << 20);
        int groups = 0;
        for (const Cell& c : r.cells)
        {
            // The gap is counted before the painted check, so a blank cell's gap still widens the
            // row.
            groups += c.gapBefore ? 1 : 0;
            int x0, y0, x1, y1;
            paintedBox(c.image, x0, y0, x1, y1);
            // A negative x1 means the cell has no painted box. It adds no bounds but still takes a
            // slot.
            if (x1 < 0)
                continue;
            // Boxes are made relative to the bottom centre. For a 64×48 frame, ax is 32 and ay is
            // 48, so a painted pixel at (40,10) maps to (8,-38).
            const int ax = c.image.width() / 2, ay = c.image.height();
            ux0 = std::min(ux0, x0 - ax);
            uy0 = std::min(uy0, y0 - ay);
            ux1 = std::max(ux1, x1 - ax);
            uy1 = std::max(uy1, y1 - ay);
        }
        if (ux1 >= ux0)
        {
            l.bx0 = ux0;
            l.by0 = uy0;
            l.cw = ux1 - ux0 + 1;
            l.ch = uy1 - uy0 + 1;
        }
        const int n = static_cast<int>(r.cells.size());
        // For example, 3 cells with cw 20 and one group gap give 16 + 60 + 8 + 28 = 112.
        l.width = 2 * kPad + n * l.cw + std::max(0, n - 1) * kSpacing + groups * kGroupGap;
        l.height = 2 * kPad + l.ch;
        sheetW = std::max(sheetW, l.width);
        sheetH += l.height;
        layouts.push_back(l);
    }
    // Each row is at least 2·kPad wide and high, so this holds only when there are no rows.
    if (sheetW == 0 || sheetH == 0)
        return true;
    Surface sheet(sheetW, sheetH);
    int y = 0;
    for (size_t i = 0; i < rows_.size(); ++i)
    {
        const Row& r = rows_[i];
        const Layout& l = layouts[i];
        Surface ground(sheetW, l.height);
        paintGround(ground, r.ground, 4100 + static_cast<uint32_t>(i));
        sheet.blit(ground, 0, y);
        int x = kPad;
        for (const Cell& c : r.cells)
        {
            if (c.gapBefore)
                x += kGroupGap;
            const int ax = c.image.width() / 2, ay = c.image.height();
            // Puts the row's union box at (x, y + kPad), which sets every cell's anchor on the
            // same foot line.
            sheet.blit(c.image, x - (l.bx0 + ax), y + kPad - (l.by0 + ay));
            x += l.cw + kSpacing;
        }
        // a dark rule between rows
        cairo_t* cr = sheet.cr();
        // Draws a one-pixel rule over the last line of the row.
        cairo_rectangle(cr, 0, y + l.height - 1, sheetW, 1);
        cairo_set_source_rgba(cr, 0, 0, 0, 0.5);
        cairo_fill(cr);
        y += l.height;
    }
    return writePng(out.preview / (name + ".png"), sheet);
}

} // namespace gen
