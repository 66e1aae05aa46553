/*
 * Reads the XML form of a BMFont description with tinyxml2 into a BMFontInfo and a glyph map,
 * multiplying measures by the given scale. Elements are read in a fixed order (info, common,
 * pages, chars, then optional kernings), so glyphs exist before kerning pairs are attached to
 * them. One error string is shared by an Attrs reader per element. After each group the parser
 * either fails with that string (required values) or logs it, clears it and carries on
 * (descriptive values, single pages, glyphs or pairs).
 */
#include "Core/Render/Font/BMFontReader.h"

#include "Core/App/Log.h"

#include <tinyxml2.h>

#include <cmath>
#include <string>
#include <vector>

namespace render {
namespace {

// Reads required attributes of one element; the first missing or malformed one is remembered
// for the log line and every later read is skipped.
class Attrs
{
public:
    // Holds a reference to the caller's error string, which must outlive the reader. Because
    // parseBMFont reuses one string, an error left uncleared would silence the next element's
    // reads.
    Attrs(const tinyxml2::XMLElement* e, const char* elementName, std::string& error)
        : mE(e), mName(elementName), mError(error)
    {
    }

    const char* raw(const char* name)
    {
        // Once an error is recorded, every later read returns its default (0, false, empty or
        // zeros) and the first message is kept.
        if (!mError.empty())
            return nullptr;
        const char* v = mE->Attribute(name);
        if (!v)
            mError = std::string("element '") + mName + "' has no attribute '" + name + "'";
        return v;
    }
    void fail(const char* name)
    {
        // Keeps the first message when several attributes fail.
        if (mError.empty())
            mError = std::string("attribute '") + name + "' of '" + mName + "' does not parse";
    }
    int i(const char* name)
    {
        int v = 0;
        if (const char* s = raw(name); s && !tinyxml2::XMLUtil::ToInt(s, &v))
            fail(name);
        return v;
    }
    float f(const char* name, float scale = 1.0f)
    {
        float v = 0.0f;
        if (const char* s = raw(name); s && !tinyxml2::XMLUtil::ToFloat(s, &v))
            fail(name);
        // Scale applies after parsing: "12" with scale 2 gives 24, and a missing value gives 0.
        return v * scale;
    }
    bool b(const char* name)
    {
        bool v = false;
        if (const char* s = raw(name); s && !tinyxml2::XMLUtil::ToBool(s, &v))
            fail(name);
        return v;
    }
    std::string s(const char* name)
    {
        const char* v = raw(name);
        return v ? v : "";
    }
    /// A comma-separated list of exactly count numbers.
    std::vector<float> list(const char* name, size_t count)
    {
        // Splits on commas and stops at the first part that is not a number. With count 4,
        // "1,2,3,4" gives {1,2,3,4}, while "1,2" and "1,x,3,4" fail and are padded with zeros. A
        // missing attribute returns count zeros, with the error already set by raw.
        std::vector<float> out;
        const char* s = raw(name);
        if (!s)
            return std::vector<float>(count, 0.0f);
        std::string text(s);
        size_t start = 0;
        while (true)
        {
            const size_t comma = text.find(',', start);
            // The last part runs to the end of the string.
            const std::string part = text.substr(start, comma == std::string::npos ? std::string::npos : comma - start);
            float v = 0.0f;
            if (!tinyxml2::XMLUtil::ToFloat(part.c_str(), &v))
                break;
            out.push_back(v);
            if (comma == std::string::npos)
                break;
            start = comma + 1;
        }
        // Too many values fail too: "1,2,3" with count 2 fails and is cut to {1,2}.
        if (out.size() != count)
        {
            fail(name);
            out.resize(count, 0.0f);
        }
        return out;
    }

private:
    const tinyxml2::XMLElement* mE;
    const char* mName;
    std::string& mError;
};

// Returns CV_FAIL so call sites can log and return in one statement.
CVResultEnum failWith(const std::wstring& nameForLog, const std::string& why)
{
    CV_LOG_ERROR(L"Font '%s': %s\n", nameForLog, why);
    return CV_FAIL;
}

} // namespace

CVResultEnum parseBMFont(const std::string& xml, float scale, BMFontInfo& info, GlyphMap& glyphs,
                         const std::wstring& nameForLog)
{
    tinyxml2::XMLDocument doc;
    if (doc.Parse(xml.data(), xml.size()) != tinyxml2::XML_SUCCESS)
        return failWith(nameForLog, std::string("not a well-formed XML document: ") +
                                        (doc.ErrorStr() ? doc.ErrorStr() : ""));
    // Shared by every Attrs below and checked after each group.
    std::string error;

    const tinyxml2::XMLElement* root = doc.FirstChildElement("font");
    const tinyxml2::XMLElement* infoE = root ? root->FirstChildElement("info") : nullptr;
    if (!infoE)
        return failWith(nameForLog, "no 'font' element with an 'info' child");
    {
        Attrs a(infoE, "info", error);
        // Generators write a negative size when they matched the characters' height instead of
        // the font's cell height; the magnitude is the size either way.
        info.size = std::fabs(a.f("size", scale));
        const bool unicode = a.b("unicode");
        // Checked before the unicode test, so a missing "unicode" is reported as missing rather
        // than as a non-unicode font.
        if (!error.empty())
            return failWith(nameForLog, error);
        if (!unicode)
            return failWith(nameForLog, "only unicode fonts are supported (info unicode=\"1\")");

        // The rest describes how the font was made and does not change how it draws: a missing
        // or malformed value is logged and read as 0.
        info.face = a.s("face");
        info.bold = a.b("bold");
        info.italic = a.b("italic");
        // Older generators misspell the attribute; either spelling is accepted.
        info.charset = infoE->Attribute("charset") ? a.s("charset") : a.s("chasrset");
        info.stretch = a.i("stretchH");
        info.smooth = a.b("smooth") ? 1 : 0;
        info.antiAliasing = a.i("aa");
        const std::vector<float> padding = a.list("padding", 4);
        for (int k = 0; k < 4; ++k)
            info.padding[k] = static_cast<std::int32_t>(padding[static_cast<size_t>(k)]);
        const std::vector<float> spacing = a.list("spacing", 2);
        info.spacing[0] = spacing[0];
        info.spacing[1] = spacing[1];
        info.outline = a.i("outline");
        // Only the first malformed descriptive attribute is logged. Every descriptive attribute
        // after it reads as 0 even when present. Clearing the string lets "common" start clean.
        if (!error.empty())
        {
            CV_LOG(L"Font '%s': %s; read as 0\n", nameForLog, error);
            error.clear();
        }
    }

    const tinyxml2::XMLElement* common = root->FirstChildElement("common");
    if (!common)
        return failWith(nameForLog, "no 'common' element");
    {
        Attrs a(common, "common", error);
        info.lineHeight = a.f("lineHeight", scale);
        info.base = a.f("base", scale);
        // The texture dimensions are not multiplied by scale.
        info.scaleW = static_cast<float>(a.i("scaleW"));
        info.scaleH = static_cast<float>(a.i("scaleH"));
        info.pageCount = a.i("pages");
        const int packed = a.i("packed");
        const int alpha = a.i("alphaChnl");
        const int red = a.i("redChnl");
        const int green = a.i("greenChnl");
        const int blue = a.i("blueChnl");
        if (!error.empty())
            return failWith(nameForLog, error);
        // Any other channel layout is rejected, not converted.
        if (packed != 0 || alpha != 0 || red != 4 || green != 4 || blue != 4)
            return failWith(nameForLog, "channel layout is not packed=0 alphaChnl=0 red/green/blueChnl=4 "
                                        "(white glyphs with their shape in alpha)");
        if (info.pageCount < 0 || info.pageCount > 4096)
            return failWith(nameForLog, "page count out of range");
        // One empty name per declared page. A name left empty marks a page id the font does not
        // provide, and BMFont skips loading it.
        info.pageFiles.assign(static_cast<size_t>(info.pageCount), std::string());
    }

    const tinyxml2::XMLElement* pages = root->FirstChildElement("pages");
    if (!pages)
        return failWith(nameForLog, "no 'pages' element");
    for (const tinyxml2::XMLElement* p = pages->FirstChildElement("page"); p; p = p->NextSiblingElement("page"))
    {
        Attrs a(p, "page", error);
        const int id = a.i("id");
        std::string file = a.s("file");
        // The range check runs only when the id parsed, and it reuses the same log-and-skip path.
        // A repeated id overwrites the earlier file.
        if (error.empty() && (id < 0 || id >= info.pageCount))
            error = "page id " + std::to_string(id) + " is beyond the page count";
        if (!error.empty())
        {
            // The page is left out; glyphs on it draw nothing.
            CV_LOG_ERROR(L"Font '%s': %s; page left out\n", nameForLog, error);
            error.clear();
            continue;
        }
        info.pageFiles[static_cast<size_t>(id)] = std::move(file);
    }

    const tinyxml2::XMLElement* chars = root->FirstChildElement("chars");
    if (!chars)
        return failWith(nameForLog, "no 'chars' element");
    int outOfRange = 0;
    int broken = 0;
    for (const tinyxml2::XMLElement* c = chars->FirstChildElement("char"); c; c = c->NextSiblingElement("char"))
    {
        Attrs a(c, "char", error);
        const int id = a.i("id");
        Glyph g;
        g.x = a.f("x", scale);
        g.y = a.f("y", scale);
        g.width = a.f("width", scale);
        g.height = a.f("height", scale);
        g.xOffset = a.f("xoffset", scale);
        g.yOffset = a.f("yoffset", scale);
        g.xAdvance = a.f("xadvance", scale);
        g.page = a.i("page");
        g.channel = a.i("chnl");
        if (!error.empty())
        {
            // Only the first broken glyph is logged in full. Three broken glyphs give that line
            // plus "3 glyphs left out in all".
            if (broken++ == 0)
                CV_LOG_ERROR(L"Font '%s': %s; glyph left out\n", nameForLog, error);
            error.clear();
            continue;
        }
        // Codes beyond 16 bits would alias to other characters; they are left out.
        if (id < 0 || id > 0xFFFF)
        {
            ++outOfRange;
            continue;
        }
        glyphs[static_cast<std::uint16_t>(id)] = std::move(g);
    }
    if (broken > 1)
        CV_LOG_ERROR(L"Font '%s': %d glyphs left out in all\n", nameForLog, broken);
    if (outOfRange > 0)
        CV_LOG(L"Font '%s': %d glyph(s) with codes beyond 16 bits were left out\n", nameForLog, outOfRange);

    if (const tinyxml2::XMLElement* kernings = root->FirstChildElement("kernings"))
    {
        int skipped = 0;
        for (const tinyxml2::XMLElement* k = kernings->FirstChildElement("kerning"); k;
             k = k->NextSiblingElement("kerning"))
        {
            Attrs a(k, "kerning", error);
            const int first = a.i("first");
            const int second = a.i("second");
            const float amount = a.f("amount", scale);
            // The pair is stored on the glyph of the second character, keyed by the first.
            auto it = (second >= 0 && second <= 0xFFFF) ? glyphs.find(static_cast<std::uint16_t>(second)) : glyphs.end();
            // The first character only has to be a 16-bit code, not a glyph of the font. A
            // repeated pair overwrites the earlier amount.
            if (!error.empty() || it == glyphs.end() || first < 0 || first > 0xFFFF)
            {
                // A pair for a character the font does not have cannot apply; it is left out.
                ++skipped;
                error.clear();
                continue;
            }
            it->second.kerning[static_cast<std::uint16_t>(first)] = amount;
        }
        if (skipped > 0)
            CV_LOG(L"Font '%s': %d kerning pair(s) malformed or naming characters without glyphs were left out\n",
                   nameForLog, skipped);
    }
    // Skipped pages, glyphs and pairs do not turn the result into a failure.
    return CV_OK;
}

} // namespace render
