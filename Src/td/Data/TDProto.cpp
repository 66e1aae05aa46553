/*
 * Turns sheet rows into TDProto records and derives upgraded copies of them. The kColumns table
 * binds each record member to its sheet column and a conversion rule. readProtoRow walks that
 * table, letting readColumn convert each present attribute according to the member's type, and
 * then reads fillColor, addons and the art hook separately. An attribute that is absent or fails
 * to convert leaves the member at its default, except for IntIsOne flags. withUpgrades copies a
 * record and applies upgrade steps in sequence, each percentage taken from the value the earlier
 * steps already raised.
 */
#include "td/Data/TDProto.h"

#include "td/Data/TextSplitter.h"

#include <tinyxml2.h>

#include <cmath>
#include <type_traits>

namespace {

using R = TDColumnRule;

// Record order. "air", "aimed" and "rotating" are flags whose rules are given by the rule column.
const TDProtoColumn kColumns[] = {
    {"parent", "parent", &TDProto::parent, R::Plain},
    {"type", "type", &TDProto::type, R::Plain},
    {"id", "id", &TDProto::id, R::Plain},
    {"strength", "strength", &TDProto::strength, R::Plain},
    {"cooldown", "cooldown", &TDProto::cooldown, R::Plain},
    {"health", "health", &TDProto::health, R::Plain},
    {"speed", "speed", &TDProto::speed, R::Plain},
    {"r", "r", &TDProto::r, R::Plain},
    {"special", "special", &TDProto::special, R::Plain},
    {"psd", "psd", &TDProto::psd, R::Plain},
    {"img", "img", &TDProto::img, R::Plain},
    {"hasteBuff", "haste_buff", &TDProto::hasteBuff, R::Plain},
    {"fireDamageOnly", "fire_dmg_only", &TDProto::fireDamageOnly, R::Plain},
    {"explodeStrength", "explodeStr", &TDProto::explodeStrength, R::Plain},
    {"explodeRadius", "explodeRadius", &TDProto::explodeRadius, R::Plain},
    {"debuffTower", "debufftower", &TDProto::debuffTower, R::FloatFlag},
    {"poisonImmune", "poisonImmun", &TDProto::poisonImmune, R::Plain},
    {"regen", "regen", &TDProto::regen, R::Plain},
    {"raiseDead", "raiseDead", &TDProto::raiseDead, R::Plain},
    {"invisible", "invisible", &TDProto::invisible, R::Plain},
    {"invisibleArea", "invisibleArea", &TDProto::invisibleArea, R::Plain},
    {"blockTower", "blocktower", &TDProto::blockTower, R::Plain},
    {"healer", "healer", &TDProto::healer, R::Plain},
    {"commander", "commander", &TDProto::commander, R::Plain},
    {"summon", "summon", &TDProto::summon, R::Plain},
    {"carrier", "carrier", &TDProto::carrier, R::Plain},
    {"straight", "straight", &TDProto::straight, R::Plain},
    {"ice", "ice", &TDProto::ice, R::Plain},
    {"stone", "stone", &TDProto::stone, R::Plain},
    {"pierce", "pierce", &TDProto::pierce, R::Plain},
    {"splash", "splash", &TDProto::splash, R::Plain},
    {"fireSplash", "firesplash", &TDProto::fireSplash, R::Plain},
    {"dot", "dot", &TDProto::dot, R::Plain},
    {"aoe", "aoe", &TDProto::aoe, R::Plain},
    {"hold", "hold", &TDProto::hold, R::Plain},
    {"stun", "stun", &TDProto::stun, R::Plain},
    {"boostTower", "boostTower", &TDProto::boostTower, R::Plain},
    {"showInvisible", "showInvisible", &TDProto::showInvisible, R::Plain},
    {"air", "air", &TDProto::air, R::IntIsOne},
    {"aimed", "aimed", &TDProto::aimed, R::Plain},
    {"rotating", "rotating", &TDProto::rotating, R::Plain},
    {"ammoId", "ammoid", &TDProto::ammoId, R::Plain},
    {"tierUpdates", "tierUpdates", &TDProto::tierUpdates, R::Plain},
    {"tierK", "tierK", &TDProto::tierK, R::Plain},
    {"cost", "cost", &TDProto::cost, R::Plain},
    {"tierCost", "tierCost", &TDProto::tierCost, R::Plain},
    {"require", "require", &TDProto::require, R::Plain},
    {"levelId", "levelid", &TDProto::levelId, R::Plain},
    {"level", "level", &TDProto::level, R::Plain},
    {"fps", "fps", &TDProto::fps, R::Plain},
    {"timeout", "timeout", &TDProto::timeout, R::Plain},
    {"teleportEnemy", "teleportEnemy", &TDProto::teleportEnemy, R::Plain},
    {"goldIncome", "goldIncome", &TDProto::goldIncome, R::Plain},
    {"stars", "stars", &TDProto::stars, R::Plain},
    {"dropChance", "dropChance", &TDProto::dropChance, R::Plain},
    // fillColor sits here in the record; it has its own reader.
    {"onFire", "onFire", &TDProto::onFire, R::Plain},
    {"onAmmo", "onAmmo", &TDProto::onAmmo, R::Plain},
    {"onHit", "onHit", &TDProto::onHit, R::Plain},
};

// Numeric columns keep tinyxml2's own conversions (leading-number scanning, hexadecimal "0x"
// integers, "true"/"True"/"TRUE" booleans): the sheets were tuned against exactly these rules.
void readColumn(const tinyxml2::XMLElement& row, const TDProtoColumn& c, TDProto& p)
{
    // An absent column leaves the member at its default.
    const char* text = row.Attribute(c.column);
    if (!text)
        return;
    // c.member holds a pointer to a member of one of several types, and the branch for that type
    // is chosen at compile time.
    std::visit(
        [&](auto member) {
            using T = std::remove_reference_t<decltype(p.*member)>;
            if constexpr (std::is_same_v<T, std::string>)
            {
                p.*member = text;
            }
            else if constexpr (std::is_same_v<T, int>)
            {
                int v = 0;
                if (tinyxml2::XMLUtil::ToInt(text, &v))
                    p.*member = v;
            }
            else if constexpr (std::is_same_v<T, float>)
            {
                float v = 0.0f;
                if (tinyxml2::XMLUtil::ToFloat(text, &v))
                    p.*member = v;
            }
            else if constexpr (std::is_same_v<T, bool>)
            {
                // Any non-zero number sets the flag, e.g. "0.5" sets it and "0.0" clears it;
                // unreadable text leaves it unchanged.
                if (c.rule == R::FloatFlag)
                {
                    float v = 0.0f;
                    if (tinyxml2::XMLUtil::ToFloat(text, &v))
                        p.*member = v != 0.0f;
                }
                else if (c.rule == R::IntIsOne)
                {
                    // "true" is no integer, so it leaves the flag clear.
                    int v = 0;
                    // Only exactly 1 sets the flag, so "2" clears it. Unreadable text clears it
                    // too, instead of leaving the default.
                    p.*member = tinyxml2::XMLUtil::ToInt(text, &v) && v == 1;
                }
                else
                {
                    bool v = false;
                    // ToBool also accepts integers, where non-zero means true.
                    if (tinyxml2::XMLUtil::ToBool(text, &v))
                        p.*member = v;
                }
            }
        },
        c.member);
}

// Any character that is not a hex digit counts as 0.
int hexDigit(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return 0;
}

} // namespace

// The whole table, in record order.
std::span<const TDProtoColumn> tdProtoColumns() { return kColumns; }

// Each character shifts in four bits: "FF8000" gives 0xFF8000, and "#FF8000" gives the same value
// because '#' adds a leading zero. Beyond eight characters the high digits shift out of the 32
// bits, and empty text gives 0.
std::uint32_t parseFillColor(const std::string& text)
{
    std::uint32_t v = 0;
    for (char c : text)
        v = (v << 4) + static_cast<std::uint32_t>(hexDigit(c));
    return v;
}

TDProto readProtoRow(const tinyxml2::XMLElement& row, const TDArtResolver& art)
{
    TDProto p;
    // Only attributes named in the table are read, in table order.
    for (const TDProtoColumn& c : tdProtoColumns())
        readColumn(row, c, p);
    if (const char* color = row.Attribute("fillColor"))
        p.fillColor = parseFillColor(color);
    if (const char* addons = row.Attribute("addons"))
    {
        // The raw text is kept, and its '/'-separated parts go into addonList in order.
        p.addons = addons;
        TextSplitter parts(p.addons, '/', true);
        std::string part;
        while (parts.next(part))
            p.addonList.push_back(part);
    }
    // A resolver with no target is skipped, leaving art at its default.
    if (art)
        p.art = art(row);
    return p;
}

TDProto withUpgrades(const TDProto& row, std::span<const TDUpgradeStep> steps)
{
    TDProto copy = row;
    // The upgraded copy keeps no tiers and cannot drop anything.
    copy.tiers.clear();
    copy.dropChance = 0;
    for (const TDUpgradeStep& s : steps)
    {
        // The steps compound. Strength 10 with two 25% steps goes 10 + ceil(2.5) = 13, then 13 +
        // ceil(3.25) = 17. Cost 50 at 15% gains floor(7.5) = 7, and cooldown 2.0 at 10% falls to
        // 1.8.
        copy.r += copy.r * s.radius / 100.0f;
        copy.strength += std::ceil(copy.strength * s.strength / 100.0f);
        copy.cost += std::floor(copy.cost * s.cost / 100.0f);
        copy.cooldown -= copy.cooldown * s.cooldown / 100.0f;
        // The int cast truncates towards zero, so 9 gold at 10% gains nothing.
        copy.goldIncome += static_cast<int>(static_cast<float>(copy.goldIncome) * s.goldIncome / 100.0f);
        copy.speed += std::floor(copy.speed * s.speed / 100.0f);
    }
    return copy;
}
