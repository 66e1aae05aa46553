#pragma once
// Contact sheets for the preview folder: rows of sprite frames at the size the battle shows them,
// side by side over the painted ground of the three lands, to judge a set of sprites as a whole.

#include "Output.h"

#include <string>
#include <vector>

namespace gen {

class ContactSheet
{
public:
    /// Starts a row on the ground of a land (0 meadow, 1 autumn hills, 2 snow).
    void row(int ground);
    /// Adds a frame to the current row; mirrored frames are flipped left to right, as the game
    /// draws a unit walking left. Every cell of a row is cut to the row's common painted box, so
    /// the frames keep their places relative to each other.
    void add(const Surface& frame, bool mirrored = false);
    /// A wider gap before the next cell (between the groups of a row).
    void gap();
    /// Writes <preview>/<name>.png; nothing without a preview folder or a cell.
    bool write(const Output& out, const std::string& name) const;

private:
    struct Cell
    {
        Surface image;
        bool gapBefore = false;
    };
    struct Row
    {
        int ground = 0;
        std::vector<Cell> cells;
    };
    std::vector<Row> rows_;
    bool gap_ = false;
};

} // namespace gen
