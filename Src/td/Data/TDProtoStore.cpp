/*
 * Builds the record store from a sheet document. fill empties the records, then reads the units,
 * towers and ammo sheets in that order; each row becomes a record and each child element of a row
 * becomes one of its tiers. find searches in that same order and returns pointers into the vector,
 * so a later fill or clear leaves them dangling.
 */
#include "td/Data/TDProtoStore.h"

#include <tinyxml2.h>

void TDProtoStore::fillSheet(const tinyxml2::XMLElement* sheet, const TDArtResolver& art)
{
    // A document without this sheet adds nothing instead of failing, so the other sheets still
    // load.
    if (!sheet)
        return;
    for (const tinyxml2::XMLElement* row = sheet->FirstChildElement(); row; row = row->NextSiblingElement())
    {
        TDProto record = readProtoRow(*row, art);
        for (const tinyxml2::XMLElement* tier = row->FirstChildElement(); tier; tier = tier->NextSiblingElement())
            record.tiers.push_back(readProtoRow(*tier, art));
        mRecords.push_back(std::move(record));
    }
}

void TDProtoStore::fill(const tinyxml2::XMLElement& data, const TDArtResolver& art)
{
    mRecords.clear();
    fillSheet(data.FirstChildElement("units"), art);
    fillSheet(data.FirstChildElement("towers"), art);
    fillSheet(data.FirstChildElement("ammo"), art);
}

TDProto* TDProtoStore::find(int id)
{
    for (TDProto& record : mRecords)
    {
        if (record.id == id)
            return &record;
        for (TDProto& tier : record.tiers)
            if (tier.id == id)
                return &tier;
    }
    return nullptr;
}

const TDProto* TDProtoStore::find(int id) const { return const_cast<TDProtoStore*>(this)->find(id); }
