/*
 * Holds the lane polylines of each link and converts them to and from the .cache byte format. That
 * format is a little-endian stream: a record count, then per record its link index, a list of int
 * pairs, and lane curves made of five-field samples. mRecords keeps the records in order, and
 * mFirstRecord maps each link index to its first record; find and store both go through that map.
 * read parses into a local list and commits only when the whole stream checks out, and write emits
 * records in the same order.
 */
#include "td/Battle/PathCache.h"

#include "Core/App/Log.h"

#include <cstring>

namespace {

class ByteReader
{
public:
    explicit ByteReader(const std::vector<uint8_t>& bytes) : mBytes(bytes) {}

    // Assembles the four bytes low byte first whatever the host order. mPos only advances after
    // this check, so the subtraction never wraps.
    bool i32(int32_t& out)
    {
        if (mBytes.size() - mPos < 4)
            return false;
        uint32_t v = static_cast<uint32_t>(mBytes[mPos]) | (static_cast<uint32_t>(mBytes[mPos + 1]) << 8) |
                     (static_cast<uint32_t>(mBytes[mPos + 2]) << 16) | (static_cast<uint32_t>(mBytes[mPos + 3]) << 24);
        mPos += 4;
        std::memcpy(&out, &v, 4);
        return true;
    }
    bool f32(float& out)
    {
        int32_t v = 0;
        if (!i32(v))
            return false;
        std::memcpy(&out, &v, 4);
        return true;
    }
    /// A count that the remaining bytes can hold at itemSize bytes each.
    bool count(int32_t& out, size_t itemSize)
    {
        if (!i32(out) || out < 0)
            return false;
        // Rejects counts the remaining bytes could not hold, before anything is allocated: with 30
        // bytes left and itemSize 8 at most 3 passes. A failed check still leaves the count
        // consumed, but read stops at once.
        return static_cast<size_t>(out) <= (mBytes.size() - mPos) / itemSize;
    }
    bool atEnd() const { return mPos == mBytes.size(); }

private:
    const std::vector<uint8_t>& mBytes;
    size_t mPos = 0;
};

// Low byte first, matching ByteReader::i32; memcpy moves the sign bit without any signed shift.
void putI32(std::vector<uint8_t>& out, int32_t v)
{
    uint32_t u = 0;
    std::memcpy(&u, &v, 4);
    for (int i = 0; i < 4; ++i)
        out.push_back(static_cast<uint8_t>(u >> (8 * i)));
}

// A float is stored as its raw bit pattern, so it reads back exactly.
void putF32(std::vector<uint8_t>& out, float f)
{
    int32_t v = 0;
    std::memcpy(&v, &f, 4);
    putI32(out, v);
}

} // namespace

void PathCache::clear()
{
    mRecords.clear();
    mFirstRecord.clear();
}

const Polyline* PathCache::find(int linkIndex, int lane) const
{
    auto rec = mFirstRecord.find(linkIndex);
    if (rec == mFirstRecord.end())
        return nullptr;
    // Only the first record of a link is consulted, so lanes stored in a later record for the same
    // link are never found.
    const LinkCurves& r = mRecords[rec->second];
    auto it = r.curves.find(lane);
    return it == r.curves.end() ? nullptr : &it->second;
}

void PathCache::lookup(int linkIndex, int lane, Polyline& out) const
{
    if (const Polyline* p = find(linkIndex, lane))
        out = *p;
}

const Polyline* PathCache::store(int linkIndex, int lane, Polyline polyline)
{
    auto rec = mFirstRecord.find(linkIndex);
    if (rec == mFirstRecord.end())
    {
        // The index is taken as mRecords.size() before the push, which is exactly where the new
        // record lands.
        rec = mFirstRecord.emplace(linkIndex, mRecords.size()).first;
        LinkCurves r;
        r.linkIndex = linkIndex;
        mRecords.push_back(std::move(r));
    }
    // operator[] creates a missing lane entry, so this one line both adds and replaces.
    Polyline& slot = mRecords[rec->second].curves[lane];
    slot = std::move(polyline);
    return &slot;
}

bool PathCache::read(const std::vector<uint8_t>& bytes, int linkCount, const std::wstring& name)
{
    // Cleared up front so a false return leaves nothing from an earlier level.
    clear();
    ByteReader in(bytes);
    // Records gather here and reach the members only after the whole stream has parsed.
    std::vector<LinkCurves> records;
    int32_t recordCount = 0;
    // Each record needs at least 12 bytes (index, pair count, curve count).
    bool ok = in.count(recordCount, 12);
    int dropped = 0;
    for (int32_t r = 0; ok && r < recordCount; ++r)
    {
        LinkCurves rec;
        int32_t index = 0, pairCount = 0, curveCount = 0;
        ok = in.i32(index) && in.count(pairCount, 8);
        for (int32_t p = 0; ok && p < pairCount; ++p)
        {
            std::pair<int32_t, int32_t> kv;
            ok = in.i32(kv.first) && in.i32(kv.second);
            rec.pairs.push_back(kv);
        }
        ok = ok && in.count(curveCount, 8);
        for (int32_t c = 0; ok && c < curveCount; ++c)
        {
            int32_t lane = 0, sampleCount = 0;
            // 20 bytes per sample: the reserved int plus four floats.
            ok = in.i32(lane) && in.count(sampleCount, 20);
            Polyline line;
            if (ok)
                line.reserve(static_cast<size_t>(sampleCount));
            for (int32_t s = 0; ok && s < sampleCount; ++s)
            {
                CurveSample cs;
                ok = in.i32(cs.reserved) && in.f32(cs.nx) && in.f32(cs.ny) && in.f32(cs.x) && in.f32(cs.y);
                line.push_back(cs);
            }
            // A later curve of the same lane in one record replaces the earlier one.
            if (ok)
                rec.curves[lane] = std::move(line);
        }
        rec.linkIndex = index;
        // A failure inside a record abandons everything, including records that were already
        // complete.
        if (!ok)
            break;
        // Out-of-range records are skipped but parsing continues; with linkCount 5, records for
        // link 5 or -1 are dropped and counted.
        if (index < 0 || index >= linkCount)
        {
            ++dropped;
            continue;
        }
        records.push_back(std::move(rec));
    }
    if (!ok)
    {
        CV_LOG_ERROR(L"path cache '%s' is truncated or malformed; computing the curves instead\n", name);
        return false;
    }
    if (dropped > 0)
        CV_LOG_ERROR(L"path cache '%s': %d records name links the level does not have; ignored\n", name, dropped);
    for (LinkCurves& rec : records)
    {
        // emplace keeps an existing key, so when two records name one link, lookups use the
        // earlier one; both are still stored and written.
        mFirstRecord.emplace(rec.linkIndex, mRecords.size());
        mRecords.push_back(std::move(rec));
    }
    return true;
}

// Writes exactly what is held. Records dropped by read and same-lane curves replaced by it do not
// come back, and the pairs go out unchanged.
std::vector<uint8_t> PathCache::write() const
{
    std::vector<uint8_t> out;
    putI32(out, static_cast<int32_t>(mRecords.size()));
    for (const LinkCurves& r : mRecords)
    {
        putI32(out, r.linkIndex);
        putI32(out, static_cast<int32_t>(r.pairs.size()));
        for (const auto& kv : r.pairs)
        {
            putI32(out, kv.first);
            putI32(out, kv.second);
        }
        // curves is an ordered map, so lanes are written in ascending order.
        putI32(out, static_cast<int32_t>(r.curves.size()));
        for (const auto& [lane, line] : r.curves)
        {
            putI32(out, lane);
            putI32(out, static_cast<int32_t>(line.size()));
            for (const CurveSample& s : line)
            {
                putI32(out, s.reserved);
                putF32(out, s.nx);
                putF32(out, s.ny);
                putF32(out, s.x);
                putF32(out, s.y);
            }
        }
    }
    return out;
}
