/*
 * Reads a particle effect library from XML text into emitter templates. parseEffectLibrary checks
 * the <effects> root and its version, then reads each named <emitter> and its <particles> streams
 * through the attribute helpers. Below the root, bad values do not fail the parse. Instead the
 * helpers log a line naming the file, emitter and XML line, then fall back to a default or clamp
 * into EffectLimits. A stream without a usable texture is dropped. bakeTables samples each
 * stream's parsed curves into tables, and the names of the textures in use are collected for the
 * caller.
 */
#include "Core/Render/Particles/EffectLibrary.h"

#include "Core/App/Log.h"

#include <tinyxml2.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <set>

namespace render {
namespace {

/// Where a value came from, for the log lines of one library.
struct ReadContext
{
    // file is a reference, so a context must not outlive the name passed to parseEffectLibrary.
    const std::wstring& file;
    std::string emitter;
    // Set to the emitter's line first, then to each particles element's line as the loop reaches
    // it.
    int line = 0;

    void warn(const std::string& attribute, const std::string& what) const
    {
        CV_LOG_ERROR(L"Effect library '%s', emitter '%s' (line %d): %s %s\n", file, emitter, line, attribute, what);
    }
};

// Accepts one finite float followed only by optional spaces or tabs; strtof itself skips leading
// whitespace. "1.5 " is read, while "1.5x", "inf" and "nan" are rejected.
bool parseNumber(const char* text, float& out)
{
    if (text == nullptr || *text == '\0')
        return false;
    char* end = nullptr;
    const float v = std::strtof(text, &end);
    while (end != nullptr && (*end == ' ' || *end == '\t'))
        ++end;
    if (end == text || end == nullptr || *end != '\0' || !std::isfinite(v))
        return false;
    out = v;
    return true;
}

/// An attribute as a finite float within [lo, hi]; absent reads def, unreadable reads def with a
/// log line, out-of-range values are clamped with a log line.
float readFloat(const tinyxml2::XMLElement& e, const char* name, float def, float lo, float hi, const ReadContext& c)
{
    const char* text = e.Attribute(name);
    if (text == nullptr)
        return def;
    // Example with lo 1 and hi 10: "0" logs a warning and reads 1, "abc" logs a warning and reads
    // def, and no attribute reads def silently.
    float v = def;
    if (!parseNumber(text, v))
    {
        c.warn(name, "is not a number; the default is used");
        return def;
    }
    if (v < lo || v > hi)
    {
        c.warn(name, "is out of range; clamped");
        v = std::clamp(v, lo, hi);
    }
    return v;
}

bool readBool(const tinyxml2::XMLElement& e, const char* name, bool def, const ReadContext& c)
{
    const char* text = e.Attribute(name);
    if (text == nullptr)
        return def;
    // Only the exact texts true, 1, false and 0 are recognised; "True" or "yes" log a warning and
    // read def.
    if (!std::strcmp(text, "true") || !std::strcmp(text, "1"))
        return true;
    if (!std::strcmp(text, "false") || !std::strcmp(text, "0"))
        return false;
    c.warn(name, "is not true or false; the default is used");
    return def;
}

/// "x y" pairs (gravity, offset).
void readPair(const tinyxml2::XMLElement& e, const char* name, float& x, float& y, const ReadContext& c)
{
    const char* text = e.Attribute(name);
    // When the attribute is absent, and on both failure paths below, x and y keep their previous
    // values.
    if (text == nullptr)
        return;
    char* end = nullptr;
    const float a = std::strtof(text, &end);
    if (end == text)
    {
        c.warn(name, "needs two numbers; ignored");
        return;
    }
    // The second number starts where the first stopped, and strtof skips the whitespace between
    // them.
    const char* second = end;
    const float b = std::strtof(second, &end);
    // Trailing spaces and tabs are allowed; anything else after the second number rejects the
    // pair.
    while (*end == ' ' || *end == '\t')
        ++end;
    if (end == second || *end != '\0' || !std::isfinite(a) || !std::isfinite(b))
    {
        c.warn(name, "needs two numbers; ignored");
        return;
    }
    // Each component is clamped to plus or minus kMaxDistance on its own, and one log line covers
    // both.
    const float m = EffectLimits::kMaxDistance;
    if (std::fabs(a) > m || std::fabs(b) > m)
        c.warn(name, "is out of range; clamped");
    x = std::clamp(a, -m, m);
    y = std::clamp(b, -m, m);
}

/// Splits "t:value t:value ..." (or one bare value) into pairs of texts.
bool splitKeys(const char* text, std::vector<std::pair<float, std::string>>& out)
{
    // Tokens are separated by whitespace, and each is either t:value with t in [0, 1] or a bare
    // value placed at t 0. A bad time, an empty list or more than kMaxCurveKeys tokens fails the
    // whole list.
    out.clear();
    std::string all(text);
    std::size_t pos = 0;
    while (pos < all.size())
    {
        while (pos < all.size() && (all[pos] == ' ' || all[pos] == '\t' || all[pos] == '\n' || all[pos] == '\r'))
            ++pos;
        if (pos >= all.size())
            break;
        std::size_t stop = all.find_first_of(" \t\r\n", pos);
        if (stop == std::string::npos)
            stop = all.size();
        const std::string token = all.substr(pos, stop - pos);
        pos = stop;
        if (out.size() >= EffectLimits::kMaxCurveKeys)
            return false;
        const std::size_t colon = token.find(':');
        float t = 0.0f;
        if (colon == std::string::npos)
        {
            out.emplace_back(0.0f, token);
            continue;
        }
        if (!parseNumber(token.substr(0, colon).c_str(), t) || t < 0.0f || t > 1.0f)
            return false;
        out.emplace_back(t, token.substr(colon + 1));
    }
    if (out.empty())
        return false;
    // For example, "1:4 0:8" becomes (0, "8"), (1, "4"); the sort is stable, so keys with equal
    // times keep their text order.
    std::stable_sort(out.begin(), out.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    return true;
}

void readSizeCurve(const tinyxml2::XMLElement& e, FloatCurve& curve, const ReadContext& c)
{
    // The default is a constant size of 8 (one key at t 0). It is kept when the attribute is
    // absent or when any key fails.
    curve.keys = {{0.0f, 8.0f}};
    const char* text = e.Attribute("size");
    if (text == nullptr)
        return;
    std::vector<std::pair<float, std::string>> keys;
    std::vector<std::pair<float, float>> values;
    bool ok = splitKeys(text, keys);
    for (const auto& [t, v] : keys)
    {
        float f = 0.0f;
        // ok is tested before parseNumber, so after the first failure f stays 0 and values is
        // still filled but then discarded.
        ok = ok && parseNumber(v.c_str(), f);
        // Sizes are clamped into 0..kMaxDistance without a log line.
        values.emplace_back(t, std::clamp(f, 0.0f, EffectLimits::kMaxDistance));
    }
    if (!ok)
    {
        c.warn("size", "is not a list of t:value keys; the default is used");
        return;
    }
    curve.keys = std::move(values);
}

// Accepts RRGGBB or RRGGBBAA with an optional '#', and six digits get alpha FF. For example,
// "#FF8000" becomes 0xFF8000FF, which gives rgba = 1, 128/255, 0, 1.
bool parseHexColor(std::string text, float rgba[4])
{
    if (!text.empty() && text[0] == '#')
        text.erase(0, 1);
    if (text.size() != 6 && text.size() != 8)
        return false;
    if (text.find_first_not_of("0123456789abcdefABCDEF") != std::string::npos)
        return false;
    const unsigned long v = std::strtoul(text.c_str(), nullptr, 16);
    const unsigned long full = text.size() == 6 ? (v << 8) | 0xFFu : v;
    for (int i = 0; i < 4; ++i)
        rgba[i] = static_cast<float>((full >> (24 - 8 * i)) & 0xFFu) / 255.0f;
    return true;
}

void readColorCurve(const tinyxml2::XMLElement& e, ColorCurve& curve, const ReadContext& c)
{
    // The default is opaque white. It is kept when the attribute is absent or when any key fails.
    curve.keys = {{0.0f, {1.0f, 1.0f, 1.0f, 1.0f}}};
    const char* text = e.Attribute("color");
    if (text == nullptr)
        return;
    std::vector<std::pair<float, std::string>> keys;
    std::vector<ColorCurve::Key> values;
    bool ok = splitKeys(text, keys);
    for (const auto& [t, v] : keys)
    {
        ColorCurve::Key k{t, {}};
        ok = ok && parseHexColor(v, k.rgba);
        values.push_back(k);
    }
    if (!ok)
    {
        c.warn("color", "is not a list of t:RRGGBBAA keys; the default is used");
        return;
    }
    curve.keys = std::move(values);
}

bool readStream(const tinyxml2::XMLElement& e, float duration, ParticleStream& s, const ReadContext& c)
{
    using L = EffectLimits;
    // The texture must be a bare name with no slash, backslash or "..". Otherwise the stream is
    // dropped and false is returned.
    const char* texture = e.Attribute("texture");
    if (texture == nullptr || *texture == '\0' || std::strchr(texture, '/') != nullptr ||
        std::strchr(texture, '\\') != nullptr || std::strstr(texture, "..") != nullptr)
    {
        c.warn("texture", "is missing or not a plain file name; the particles are skipped");
        return false;
    }
    s.texture = texture;
    const char* blend = e.Attribute("blend");
    if (blend != nullptr && std::strcmp(blend, "additive") != 0 && std::strcmp(blend, "alpha") != 0)
        c.warn("blend", "is neither alpha nor additive; alpha is used");
    // Any blend value other than "additive", including no value, gives alpha blending.
    s.additive = blend != nullptr && !std::strcmp(blend, "additive");
    const float maxCount = readFloat(e, "max", 64.0f, 1.0f, static_cast<float>(L::kMaxParticlesPerEmitter), c);
    // max is read as a float in [1, kMaxParticlesPerEmitter] and truncated, so "2.9" gives 2.
    s.max = static_cast<std::uint32_t>(maxCount);
    s.rate = readFloat(e, "rate", 0.0f, 0.0f, L::kMaxRate, c);
    s.burst = static_cast<std::uint32_t>(
        readFloat(e, "burst", 0.0f, 0.0f, static_cast<float>(L::kMaxParticlesPerEmitter), c));
    s.start = readFloat(e, "start", 0.0f, 0.0f, duration, c);
    // end's lower bound is start, so an end below start is clamped up to it, and both stay within
    // [0, duration]. For example, duration 2, start 1.5 and end 1 give an end of 1.5.
    s.end = readFloat(e, "end", duration, s.start, duration, c);
    s.life = readFloat(e, "life", 1.0f, 0.01f, L::kMaxLife, c);
    s.lifeSpread = readFloat(e, "lifeSpread", 0.0f, 0.0f, 1.0f, c);
    const char* area = e.Attribute("area");
    if (area == nullptr || !std::strcmp(area, "point"))
        s.area = EmitArea::Point;
    else if (!std::strcmp(area, "ellipse"))
        s.area = EmitArea::Ellipse;
    else if (!std::strcmp(area, "ring"))
        s.area = EmitArea::Ring;
    else if (!std::strcmp(area, "box"))
        s.area = EmitArea::Box;
    else
        c.warn("area", "is not point, ellipse, ring or box; point is used");
    s.width = readFloat(e, "width", 0.0f, 0.0f, L::kMaxDistance, c);
    // height defaults to the width just read, so setting only width gives equal sides.
    s.height = readFloat(e, "height", s.width, 0.0f, L::kMaxDistance, c);
    readPair(e, "offset", s.offsetX, s.offsetY, c);
    s.speed = readFloat(e, "speed", 0.0f, -L::kMaxDistance, L::kMaxDistance, c);
    s.speedSpread = readFloat(e, "speedSpread", 0.0f, 0.0f, L::kMaxDistance, c);
    s.angle = readFloat(e, "angle", 90.0f, -3600.0f, 3600.0f, c);
    s.spread = readFloat(e, "spread", 0.0f, 0.0f, 360.0f, c);
    s.radial = readBool(e, "radial", false, c);
    readPair(e, "gravity", s.gravityX, s.gravityY, c);
    s.drag = readFloat(e, "drag", 0.0f, 0.0f, 100.0f, c);
    readSizeCurve(e, s.size, c);
    s.sizeSpread = readFloat(e, "sizeSpread", 0.0f, 0.0f, 1.0f, c);
    s.aspect = readFloat(e, "aspect", 1.0f, 0.01f, 100.0f, c);
    readColorCurve(e, s.color, c);
    s.spin = readFloat(e, "spin", 0.0f, -36000.0f, 36000.0f, c);
    s.spinSpread = readFloat(e, "spinSpread", 0.0f, 0.0f, 36000.0f, c);
    const char* rotation = e.Attribute("rotation");
    // random and velocity exclude each other by construction, and a missing value or "fixed"
    // leaves both false.
    s.randomRotation = rotation != nullptr && !std::strcmp(rotation, "random");
    s.alignToVelocity = rotation != nullptr && !std::strcmp(rotation, "velocity");
    if (rotation != nullptr && !s.randomRotation && !s.alignToVelocity && std::strcmp(rotation, "fixed") != 0)
        c.warn("rotation", "is not fixed, random or velocity; fixed is used");
    // The tables are baked last, once both curves have been read.
    s.bakeTables();
    return true;
}

} // namespace

// Interpolates linearly between keys sorted by t, and the end values hold outside the keys. For
// example, keys (0, 8) and (1, 4) give 6 at t 0.5. Keys with equal times (span 0) take the later
// key's value.
float FloatCurve::at(float t) const
{
    if (keys.empty())
        return 0.0f;
    if (t <= keys.front().first)
        return keys.front().second;
    for (std::size_t i = 1; i < keys.size(); ++i)
    {
        if (t <= keys[i].first)
        {
            const auto& a = keys[i - 1];
            const auto& b = keys[i];
            const float span = b.first - a.first;
            const float f = span > 0.0f ? (t - a.first) / span : 1.0f;
            return a.second + (b.second - a.second) * f;
        }
    }
    return keys.back().second;
}

// Uses the same piecewise-linear rule for each channel, and an empty curve gives opaque white. A t
// at or before the first key returns that key, and a t past the last key returns the last one.
// When two keys share a time, the earlier key's colour is used.
void ColorCurve::at(float t, float out[4]) const
{
    if (keys.empty())
    {
        out[0] = out[1] = out[2] = out[3] = 1.0f;
        return;
    }
    const Key* a = &keys.front();
    const Key* b = a;
    if (t > a->t)
    {
        a = &keys.back();
        b = a;
        for (std::size_t i = 1; i < keys.size(); ++i)
        {
            if (t <= keys[i].t)
            {
                a = &keys[i - 1];
                b = &keys[i];
                break;
            }
        }
    }
    const float span = b->t - a->t;
    const float f = span > 0.0f ? std::clamp((t - a->t) / span, 0.0f, 1.0f) : 0.0f;
    for (int i = 0; i < 4; ++i)
        out[i] = a->rgba[i] + (b->rgba[i] - a->rgba[i]) * f;
}

void ParticleStream::bakeTables()
{
    for (std::size_t i = 0; i < kTableSize; ++i)
    {
        // Samples kTableSize evenly spaced points from t 0 to t 1 inclusive.
        const float t = static_cast<float>(i) / static_cast<float>(kTableSize - 1);
        sizeTable[i] = size.at(t);
        float c[4];
        color.at(t, c);
        std::uint32_t packed = 0;
        // Channels are packed alpha, red, green, blue, giving ARGB, and each channel rounds to
        // nearest, so 0.5 becomes 128.
        for (int k : {3, 0, 1, 2})
            packed = (packed << 8) | static_cast<std::uint32_t>(std::clamp(c[k], 0.0f, 1.0f) * 255.0f + 0.5f);
        colorTable[i] = packed;
    }
}

const EmitterTemplate* EffectLibrary::find(const std::string& name) const
{
    const auto it = emitters.find(name);
    // Returns null for an unknown name; the template stays owned by the library.
    return it == emitters.end() ? nullptr : it->second.get();
}

CVResultEnum parseEffectLibrary(const std::string& text, const std::wstring& nameForLog, EffectLibrary& out)
{
    // out is reset first, so every failure return leaves an empty library.
    out = EffectLibrary();
    tinyxml2::XMLDocument doc;
    if (doc.Parse(text.data(), text.size()) != tinyxml2::XML_SUCCESS)
    {
        CV_LOG_ERROR(L"Effect library '%s' is not readable XML (%s); no effects are loaded\n", nameForLog,
                     std::string(doc.ErrorStr() != nullptr ? doc.ErrorStr() : "unknown error"));
        return CV_FAIL;
    }
    const tinyxml2::XMLElement* root = doc.FirstChildElement("effects");
    if (root == nullptr)
    {
        CV_LOG_ERROR(L"Effect library '%s' has no <effects> root; no effects are loaded\n", nameForLog);
        return CV_FAIL;
    }
    // A missing version attribute reads -1 and goes through the same comparison.
    const int version = root->IntAttribute("version", -1);
    if (version != kEffectLibraryVersion)
    {
        CV_LOG_ERROR(L"Effect library '%s' has version %d; this program reads version %d only; no effects are "
                     L"loaded\n",
                     nameForLog, version, kEffectLibraryVersion);
        return CV_FAIL;
    }

    std::set<std::string> textures;
    std::size_t count = 0;
    for (const tinyxml2::XMLElement* e = root->FirstChildElement("emitter"); e != nullptr;
         e = e->NextSiblingElement("emitter"))
    {
        ReadContext c{nameForLog, e->Attribute("name") != nullptr ? e->Attribute("name") : "", e->GetLineNum()};
        // Unnamed emitters are skipped before the count, so they do not use up kMaxEmitters.
        if (c.emitter.empty())
        {
            c.warn("name", "is missing; the emitter is skipped");
            continue;
        }
        // Reaching kMaxEmitters + 1 named emitters stops the loop, and the emitters after that are
        // never read.
        if (++count > EffectLimits::kMaxEmitters)
        {
            CV_LOG_ERROR(L"Effect library '%s' has more than %d emitters; the rest are skipped\n", nameForLog,
                         static_cast<int>(EffectLimits::kMaxEmitters));
            break;
        }
        auto t = std::make_shared<EmitterTemplate>();
        t->name = c.emitter;
        t->duration = readFloat(*e, "duration", 1.0f, 0.01f, EffectLimits::kMaxDuration, c);
        t->loop = readBool(*e, "loop", false, c);
        t->prewarm = readFloat(*e, "prewarm", 0.0f, 0.0f, EffectLimits::kMaxPrewarm, c);
        std::uint32_t total = 0;
        for (const tinyxml2::XMLElement* p = e->FirstChildElement("particles"); p != nullptr;
             p = p->NextSiblingElement("particles"))
        {
            c.line = p->GetLineNum();
            if (t->streams.size() >= EffectLimits::kMaxStreamsPerEmitter)
            {
                c.warn("particles", "exceed the streams an emitter may have; the rest are skipped");
                break;
            }
            ParticleStream s;
            // The emitter's duration bounds the stream's start and end.
            if (!readStream(*p, t->duration, s, c))
                continue;
            // The streams share a budget of kMaxParticlesPerEmitter in document order. With a
            // limit of 100 and two streams of max 60, the second is clamped to 40 and a third is
            // skipped. total never exceeds the limit, so room cannot wrap.
            const std::uint32_t room = EffectLimits::kMaxParticlesPerEmitter - total;
            if (room == 0)
            {
                c.warn("max", "leaves no room within the emitter's particle limit; the stream is skipped");
                continue;
            }
            if (s.max > room)
            {
                c.warn("max", "exceeds the emitter's particle limit; clamped");
                s.max = room;
            }
            total += s.max;
            // Only the textures of kept streams are collected.
            textures.insert(s.texture);
            t->streams.push_back(std::move(s));
        }
        if (t->streams.empty())
            c.warn("particles", "none usable; the emitter draws nothing");
        // A later emitter with the same name replaces the earlier one, and emitters with no
        // streams are still stored.
        out.emitters[t->name] = std::move(t);
    }
    // The names come out sorted and without duplicates, because std::set orders and merges them.
    out.textures.assign(textures.begin(), textures.end());
    return CV_OK;
}

} // namespace render
