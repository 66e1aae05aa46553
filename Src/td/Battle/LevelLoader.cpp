/*
 * Turns level XML text into a LevelData. parseLevel resets the output and parses the document,
 * then reads the "map" root's budget, points, links, spots, waves and picture path in that order.
 * Each reader accepts a missing element and then leaves its list empty. truncToInt and
 * levelPictureFolder are also called on their own, and buildSpotIcons runs separately once a
 * spot's picture centre is known.
 */
#include "td/Battle/LevelLoader.h"

#include "Core/App/Log.h"
#include "Core/File/XmlReader.h"

#include <tinyxml2.h>

#include <cerrno>
#include <cmath>
#include <cstdlib>

namespace {

// Clamps to the int range rather than wrapping; text that does not start with a number, including
// an empty string, gives 0.
int atoiRules(const std::string& s)
{
    errno = 0;
    long long v = std::strtoll(s.c_str(), nullptr, 10);
    if (v > 2147483647LL)
        return 2147483647;
    if (v < -2147483647LL - 1)
        return -2147483647 - 1;
    return static_cast<int>(v);
}

void readPoints(const tinyxml2::XMLElement* e, std::vector<TDPoint>& out)
{
    // Every child element becomes a point whatever its tag name; a null element gives no points.
    for (const tinyxml2::XMLElement* c = e ? e->FirstChildElement() : nullptr; c; c = c->NextSiblingElement())
    {
        TDPoint p;
        p.x = xml::floatAttr(c, "x");
        p.y = xml::floatAttr(c, "y");
        p.id = xml::intAttr(c, "id");
        p.attributes.load(c);
        CV_LOG_DEBUG(L"new td point (%g, %g)#%d!\n", p.x, p.y, p.id);
        out.push_back(std::move(p));
    }
}

void readLinks(const tinyxml2::XMLElement* e, std::vector<TDLink>& out)
{
    for (const tinyxml2::XMLElement* c = e ? e->FirstChildElement() : nullptr; c; c = c->NextSiblingElement())
    {
        TDLink l;
        l.anchorX = xml::floatAttr(c, "anchor_x");
        l.anchorY = xml::floatAttr(c, "anchor_y");
        l.sid = xml::intAttr(c, "sid");
        l.eid = xml::intAttr(c, "eid");
        CV_LOG_DEBUG(L"link loaded!\n");
        out.push_back(l);
    }
}

// Example: episode 0 level 0 and episode 1 level 5 read gem cost and type, while episode 0 level 3
// keeps the values BuildSpot is constructed with.
void readSpots(const tinyxml2::XMLElement* e, int episode, int level, std::vector<BuildSpot>& out)
{
    // Spots of the first episode's later levels never cost gems.
    bool gemCosts = episode != 0 || level == 0;
    for (const tinyxml2::XMLElement* c = e ? e->FirstChildElement("spot") : nullptr; c; c = c->NextSiblingElement())
    {
        BuildSpot s;
        s.x = xml::floatAttr(c, "x");
        s.y = xml::floatAttr(c, "y");
        s.attributes.load(c);
        s.costGold = truncToInt(s.attributes.get("cost_gold"));
        if (gemCosts)
        {
            s.costGems = truncToInt(s.attributes.get("cost_real"));
            s.type = truncToInt(s.attributes.get("type"));
        }
        // A spot is open only when both costs are zero, so on levels that skip gem costs the gold
        // cost alone decides.
        s.open = s.costGold == 0 && s.costGems == 0;
        out.push_back(std::move(s));
    }
}

} // namespace

int truncToInt(float v)
{
    // NaN is handled first because every comparison with it is false and casting it is undefined.
    if (std::isnan(v))
        return 0;
    // 2147483520 is the largest float below 2^31, so the cast below only ever sees values that fit
    // in an int.
    if (v >= 2147483520.0f)
        return 2147483647;
    if (v <= -2147483648.0f)
        return -2147483647 - 1;
    return static_cast<int>(v);
}

std::string levelPictureFolder(const std::string& liText)
{
    std::string s;
    size_t at = liText.rfind("/td/data/");
    // Without a /td/data/ marker the first 8 characters are dropped, so td/data/forest/map.psd
    // gives forest/map.psd; text of 8 characters or fewer ends as the folder td/data.
    if (at != std::string::npos)
        s = liText.substr(at + 9);
    else
        s = liText.size() > 8 ? liText.substr(8) : std::string();
    if (s.size() > 2 && s.compare(0, 2, "./") == 0)
        s = s.substr(2);
    // Keeps only the last two path parts. For C:/art/td/data/lv/forest/map.psd the text after the
    // marker is lv/forest/map.psd, last is 9 and before is 2, which leaves /forest/map.psd.
    size_t last = s.rfind('/');
    if (last != std::string::npos && last > 0)
    {
        size_t before = s.rfind('/', last - 1);
        if (before != std::string::npos)
            s = s.substr(before);
    }
    if (s.size() > 1 && s[0] == '/')
        s = s.substr(1);
    std::string full = "td/data/" + s;
    // full always contains a slash, so cut is found, and the file name is cut off to leave its
    // folder.
    size_t cut = full.find_last_of("/\\");
    return full.substr(0, cut);
}

void buildSpotIcons(BuildSpot& spot, float centreX, float centreY)
{
    static const char* const kAttrs[] = {"radius_mult", "damage_mult", "income_mult"};
    static const char* const kImages[] = {"ui/radius_boost", "ui/power_boost", "td/data/context/small_icons/income"};
    spot.icons.clear();
    for (int i = 0; i < 3; ++i)
    {
        // An absent multiplier reads 0 and therefore shows its icon too.
        if (spot.attributes.peek(kAttrs[i]) != 1.0f)
            spot.icons.push_back(SpotIcon{kImages[i], 0, 0.0f, 0.0f});
    }
    int n = static_cast<int>(spot.icons.size());
    // Icons sit 33 units apart, centred on centreX. Three icons give total 66 and x values
    // centreX-33, centreX and centreX+33, and a single icon sits at centreX.
    int total = (n > 1 ? n - 1 : 0) * 33;
    for (int k = 0; k < n; ++k)
    {
        SpotIcon& icon = spot.icons[static_cast<size_t>(k)];
        icon.x = truncToInt(centreX - static_cast<float>(total) / 2.0f + 33.0f * static_cast<float>(k));
        icon.y = centreY + 25.0f;
        icon.depth = icon.y + 30.0f;
    }
}

bool parseLevel(const std::string& xmlText, int episode, int level, const std::wstring& nameForLog, LevelData& out)
{
    // Reset first, so a false return leaves out as a default LevelData.
    out = LevelData();
    tinyxml2::XMLDocument doc;
    if (!xml::parse(doc, xmlText, nameForLog))
        return false;
    const tinyxml2::XMLElement* root = doc.FirstChildElement("map");
    if (!root)
    {
        CV_LOG_ERROR(L"level file '%s' has no \"map\" element\n", nameForLog);
        return false;
    }
    out.budget = atoiRules(xml::text(root->FirstChildElement("budget")));
    readPoints(root->FirstChildElement("points"), out.points);
    readLinks(root->FirstChildElement("links"), out.links);
    readSpots(root->FirstChildElement("spots"), episode, level, out.spots);
    out.waves.loadWaves(root->FirstChildElement("waves"));
    out.liText = xml::text(root->FirstChildElement("li"));
    // Derived from the stored text; empty li text gives the folder td/data.
    out.pictureFolder = levelPictureFolder(out.liText);
    return true;
}
