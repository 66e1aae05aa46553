#pragma once
// The lane polylines of a level's links, read from the level's ".cache" file or computed at load.
// Owned by TDMap; emptied at every level load. Records are kept in file order; a link may own more
// than one record, and lookups use the first.

#include "td/Battle/TDLevel.h"

#include <cstdint>
#include <map>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

/// The polylines of one link, by lane offset.
struct LinkCurves
{
    int linkIndex = -1;
    std::vector<std::pair<int32_t, int32_t>> pairs; // kept as read; the battle does not use them
    std::map<int, Polyline> curves;
};

class PathCache
{
public:
    void clear();
    bool empty() const { return mRecords.empty(); }

    /// Copies the polyline for (link, lane) into out; leaves out unchanged when there is none.
    void lookup(int linkIndex, int lane, Polyline& out) const;
    /// The stored polyline for (link, lane), or null. The pointer stays valid until clear().
    const Polyline* find(int linkIndex, int lane) const;
    /// Stores or replaces the polyline, creating the link's record when needed.
    const Polyline* store(int linkIndex, int lane, Polyline polyline);

    const std::vector<LinkCurves>& records() const { return mRecords; }

    /// Parses the bytes of a ".cache" file. Records whose link index is not below linkCount are
    /// dropped. Returns false (and leaves the cache empty) when the bytes are malformed; name is
    /// only used in log lines.
    bool read(const std::vector<uint8_t>& bytes, int linkCount, const std::wstring& name);
    /// The ".cache" bytes of the records.
    std::vector<uint8_t> write() const;

private:
    std::vector<LinkCurves> mRecords;
    std::unordered_map<int, size_t> mFirstRecord; // link index -> first record
};
