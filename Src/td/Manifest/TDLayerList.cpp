#include "td/Manifest/TDLayerList.h"

#include <tinyxml2.h>

#include <cstdint>
#include <fstream>
#include <iterator>

namespace td {

namespace fs = std::filesystem;

const LayerRecord* LayerList::find(const std::string& name) const
{
    for (const LayerRecord& l : layers)
        if (l.name == name)
            return &l;
    return nullptr;
}

std::vector<std::string> LayerList::childrenOf(const std::string& prefix) const
{
    const std::string p = prefix.empty() ? "" : prefix + "/";
    std::vector<std::string> out;
    for (const LayerRecord& l : layers)
        if (l.name.compare(0, p.size(), p) == 0 && l.name.find('/', p.size()) == std::string::npos)
            out.push_back(l.name);
    return out;
}

std::vector<std::string> LayerList::topGroups(const std::string& prefix) const
{
    const std::string p = prefix.empty() ? "" : prefix + "/";
    std::vector<std::string> out;
    for (const LayerRecord& l : layers)
    {
        if (l.name.compare(0, p.size(), p) != 0)
            continue;
        const size_t slash = l.name.find('/', p.size());
        if (slash == std::string::npos)
            continue;
        const std::string g = l.name.substr(p.size(), slash - p.size());
        bool seen = false;
        for (const std::string& o : out)
            seen = seen || o == g;
        if (!seen)
            out.push_back(g);
    }
    return out;
}

namespace {

struct Reader
{
    const std::vector<uint8_t>& b;
    size_t pos = 0;
    bool ok = true;
    bool need(size_t n)
    {
        if (pos + n > b.size())
            ok = false;
        return ok;
    }
    uint32_t u32()
    {
        if (!need(4))
            return 0;
        const uint32_t v = (uint32_t(b[pos]) << 24) | (uint32_t(b[pos + 1]) << 16) | (uint32_t(b[pos + 2]) << 8) | b[pos + 3];
        pos += 4;
        return v;
    }
    uint16_t u16()
    {
        if (!need(2))
            return 0;
        const uint16_t v = static_cast<uint16_t>((b[pos] << 8) | b[pos + 1]);
        pos += 2;
        return v;
    }
    std::string str(size_t n)
    {
        if (!need(n))
            return {};
        std::string s(b.begin() + static_cast<long>(pos), b.begin() + static_cast<long>(pos + n));
        pos += n;
        return s;
    }
    void skip(size_t n)
    {
        if (need(n))
            pos += n;
    }
};

struct PsdRecord
{
    LayerRecord rec;
    int divider = 0; // 1/2 group start, 3 group end
};

} // namespace

bool readPsdLayerNames(const fs::path& file, std::vector<LayerRecord>& out)
{
    std::ifstream in(file, std::ios::binary);
    if (!in)
        return false;
    const std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    Reader r{bytes};
    if (r.str(4) != "8BPS" || r.u16() != 1)
        return false;
    r.skip(6 + 2 + 4 + 4 + 2 + 2);
    r.skip(r.u32()); // colour mode data
    r.skip(r.u32()); // image resources
    const uint32_t layerSection = r.u32();
    if (!r.ok || layerSection == 0)
        return r.ok;
    r.u32(); // layer info length
    const int16_t count = static_cast<int16_t>(r.u16());
    const int n = count < 0 ? -count : count;
    std::vector<PsdRecord> records;
    for (int i = 0; i < n && r.ok; ++i)
    {
        PsdRecord p;
        const int32_t top = static_cast<int32_t>(r.u32()), left = static_cast<int32_t>(r.u32());
        const int32_t bottom = static_cast<int32_t>(r.u32()), right = static_cast<int32_t>(r.u32());
        p.rec.x = left;
        p.rec.y = top;
        p.rec.width = right - left;
        p.rec.height = bottom - top;
        const uint16_t channels = r.u16();
        r.skip(static_cast<size_t>(channels) * 6);
        if (r.str(4) != "8BIM")
            return false;
        r.skip(4 + 4); // blend key, opacity, clipping, flags, filler
        const uint32_t extra = r.u32();
        const size_t extraEnd = r.pos + extra;
        r.skip(r.u32()); // mask data
        r.skip(r.u32()); // blending ranges
        if (!r.need(1))
            break;
        const uint8_t len = bytes[r.pos];
        p.rec.name = r.str(1 + len).substr(1);
        r.skip((4 - (1 + len) % 4) % 4);
        while (r.ok && r.pos + 12 <= extraEnd)
        {
            const std::string sig = r.str(4), key = r.str(4);
            const uint32_t size = r.u32();
            const size_t blockEnd = r.pos + size;
            if ((sig == "8BIM" || sig == "8B64") && (key == "lsct" || key == "lsdk") && size >= 4)
                p.divider = static_cast<int>(r.u32());
            r.pos = blockEnd;
        }
        r.pos = extraEnd;
        records.push_back(p);
    }
    if (!r.ok)
        return false;
    // Walk from the top record down to the second one; the bottom record is not a layer.
    std::vector<std::string> groups;
    for (int i = static_cast<int>(records.size()) - 1; i >= 1; --i)
    {
        const PsdRecord& p = records[static_cast<size_t>(i)];
        if (p.divider == 1 || p.divider == 2)
            groups.push_back(p.rec.name);
        else if (p.divider == 3)
        {
            if (!groups.empty())
                groups.pop_back();
        }
        else
        {
            LayerRecord l = p.rec;
            std::string full;
            for (const std::string& g : groups)
                full += g + "/";
            l.name = full + l.name;
            out.push_back(l);
        }
    }
    return true;
}

LayerList readLayerList(const fs::path& root, const std::string& path)
{
    LayerList list;
    std::error_code ec;
    const fs::path folder = root / path;
    if (fs::is_directory(folder, ec))
    {
        list.source = LayerList::Source::Folder;
        list.location = folder;
        tinyxml2::XMLDocument doc;
        if (doc.LoadFile((folder / "layers.xml").string().c_str()) != tinyxml2::XML_SUCCESS)
            return list;
        const tinyxml2::XMLElement* layers = doc.FirstChildElement("Layers");
        if (!layers)
            return list;
        list.readable = true;
        for (const tinyxml2::XMLElement* e = layers->FirstChildElement("Layer"); e; e = e->NextSiblingElement("Layer"))
        {
            const char* name = e->Attribute("name");
            if (!name)
                break;
            LayerRecord l;
            l.name = name;
            l.x = e->IntAttribute("x");
            l.y = e->IntAttribute("y");
            l.width = e->IntAttribute("width");
            l.height = e->IntAttribute("height");
            if (const char* atlas = e->Attribute("atlas"))
                l.atlas = atlas;
            list.layers.push_back(l);
        }
        return list;
    }
    for (const fs::path& f : {fs::path(root / (path + ".psd")), folder})
    {
        if (fs::is_regular_file(f, ec))
        {
            list.source = LayerList::Source::Psd;
            list.location = f;
            list.readable = readPsdLayerNames(f, list.layers);
            return list;
        }
    }
    return list;
}

} // namespace td
