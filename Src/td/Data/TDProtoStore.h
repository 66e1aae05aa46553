#pragma once
// TDProtoStore: the records of the game tables, in store order: every row of the units sheet,
// then the towers, then the ammunition, each in file order; each record owns its tiers. The
// battle map object owns the store and refills it at every level start, so pointers returned by
// find are valid until the next fill.

#include "td/Data/TDProto.h"

#include <vector>

namespace tinyxml2 {
class XMLElement;
}

class TDProtoStore
{
public:
    /// Empties the store and fills it from a sheet document root ("data" with "towers", "units",
    /// "ammo"). Art is resolved for each row and tier in store order.
    void fill(const tinyxml2::XMLElement& data, const TDArtResolver& art = {});
    void clear() { mRecords.clear(); }

    /// First record whose own id matches, else the first matching tier, scanning records in
    /// store order (a record is checked before its tiers, and before the next record).
    TDProto* find(int id);
    const TDProto* find(int id) const;

    std::vector<TDProto>& records() { return mRecords; }
    const std::vector<TDProto>& records() const { return mRecords; }

private:
    void fillSheet(const tinyxml2::XMLElement* sheet, const TDArtResolver& art);

    std::vector<TDProto> mRecords;
};
