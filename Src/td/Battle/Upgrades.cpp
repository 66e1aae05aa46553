/*
 * Reads upgrade definitions from XML and turns the bought step of each into battle effects.
 * parseUpgrades builds UpgradeDef records, keeping each step's attributes as a name-to-value map.
 * UpgradeRules picks, per upgrade, the step at the bought index, gated by whether its targets are
 * available. That step is used three ways: as percentage row steps for upgraded copies of rows, as
 * additions to a tower's bonus record, and as game-wide values for upgrades whose first target is
 * -1.
 */
#include "td/Battle/Upgrades.h"

#include "Core/App/Log.h"
#include "Core/File/FileManager.h"
#include "Core/File/XmlReader.h"
#include "td/Battle/TDTower.h"
#include "td/Data/DataFiles.h"
#include "td/Data/GameConstants.h"

#include <tinyxml2.h>

#include <algorithm>
#include <cmath>

namespace {

// Caps the steps kept per upgrade. Bought levels index into this list.
constexpr int kMaxSteps = 64;

UpgradeStep readStep(const tinyxml2::XMLElement* s, int upgradeId, const std::wstring& name)
{
    UpgradeStep step;
    step.costG = xml::intAttr(s, "cost_g");
    step.costR = xml::intAttr(s, "cost_r");
    // Each price is clamped on its own: cost_g -5 with cost_r 3 reads 0 and 3.
    if (step.costR < 0 || step.costG < 0)
    {
        CV_LOG_ERROR(L"'%s': upgrade %d has a step with a negative price; it reads 0\n", name, upgradeId);
        step.costR = std::max(step.costR, 0);
        step.costG = std::max(step.costG, 0);
    }
    if (const auto* attrs = s->FirstChildElement("attributes"))
    {
        for (const auto* a = attrs->FirstChildElement(); a; a = a->NextSiblingElement())
        {
            float v = xml::floatAttr(a, "value");
            // NaN, infinity and magnitudes above 10000 become 0. An attribute name given twice
            // keeps the later value.
            if (!std::isfinite(v) || std::fabs(v) > 10000.0f)
            {
                CV_LOG_ERROR(L"'%s': upgrade %d: attribute value out of range; it reads 0\n", name, upgradeId);
                v = 0.0f;
            }
            step.attributes[xml::strAttr(a, "name")] = v;
        }
    }
    return step;
}

} // namespace

float UpgradeStep::value(const char* name) const
{
    // A missing attribute reads 0, so a step without "radius" adds nothing to a tower's radius
    // bonus.
    auto it = attributes.find(name);
    return it == attributes.end() ? 0.0f : it->second;
}

// Only these six names reach the row step. Game-wide names such as "maxHP" are read by global
// instead.
TDUpgradeStep UpgradeStep::rowStep() const
{
    TDUpgradeStep s;
    s.radius = value("radius");
    s.strength = value("strength");
    s.cost = value("cost");
    s.cooldown = value("cooldown");
    s.goldIncome = value("goldIncome");
    s.speed = value("speed");
    return s;
}

std::vector<UpgradeDef> parseUpgrades(const std::string& xmlText, const std::wstring& name)
{
    std::vector<UpgradeDef> out;
    tinyxml2::XMLDocument doc;
    if (!xml::parse(doc, xmlText, name))
        return out;
    const auto* root = doc.FirstChildElement("upgrades");
    if (!root)
    {
        CV_LOG_ERROR(L"'%s' has no \"upgrades\" root; no upgrades apply\n", name);
        return out;
    }
    for (const auto* u = root->FirstChildElement("upgrade"); u; u = u->NextSiblingElement())
    {
        UpgradeDef d;
        d.id = xml::intAttr(u, "id");
        d.section = xml::intAttr(u, "section");
        // Any section outside 0..2 becomes 0. For example, section 5 lists the upgrade on tab 0.
        if (d.section < 0 || d.section > 2)
        {
            CV_LOG_ERROR(L"'%s': upgrade %d has section %d; it is listed on tab 0\n", name, d.id, d.section);
            d.section = 0;
        }
        d.icon = xml::wstrAttr(u, "icon");
        // Without an "unlock" element, the unlock episode and level stay 0.
        if (const auto* unlock = u->FirstChildElement("unlock"))
        {
            d.unlockEpisode = xml::intAttr(unlock, "episode");
            d.unlockLevel = xml::intAttr(unlock, "level");
        }
        const auto* targets = u->FirstChildElement("targets");
        // Only a missing "targets" element drops the upgrade. An empty one keeps it with no
        // targets, and it then applies to no row.
        if (!targets)
        {
            CV_LOG_ERROR(L"'%s': upgrade %d has no targets; it is skipped\n", name, d.id);
            continue;
        }
        for (const auto* t = targets->FirstChildElement("target"); t; t = t->NextSiblingElement())
            d.targets.push_back(xml::intAttr(t, "id"));
        if (const auto* steps = u->FirstChildElement("steps"))
        {
            for (const auto* s = steps->FirstChildElement("step"); s; s = s->NextSiblingElement())
            {
                // For example, 70 step elements keep the first 64.
                if (static_cast<int>(d.steps.size()) >= kMaxSteps)
                {
                    CV_LOG_ERROR(L"'%s': upgrade %d has more than %d steps; the rest are ignored\n", name, d.id,
                                 kMaxSteps);
                    break;
                }
                d.steps.push_back(readStep(s, d.id, name));
            }
        }
        out.push_back(std::move(d));
    }
    return out;
}

std::vector<UpgradeDef> loadUpgrades()
{
    const std::wstring path = td::widen(td::kUpgrades);
    std::string text;
    if (file::FileManager::instance().readFile(path, text) != CV_OK)
    {
        CV_LOG_ERROR(L"cannot read '%s'; no upgrades apply\n", path);
        return {};
    }
    return parseUpgrades(text, path);
}

int UpgradeRules::boughtLevel(int upgradeId) const
{
    auto it = bought.find(upgradeId);
    return it == bought.end() ? -1 : it->second;
}

std::vector<const UpgradeStep*> UpgradeRules::stepsFor(int rowId, const IdAvailable& available) const
{
    std::vector<const UpgradeStep*> out;
    // An upgrade applies to rowId only when rowId is among its targets and at least one target is
    // -1 or available. Targets {-1, 12} apply to row 12 whatever the unlock table says. Targets
    // {12, 15} apply to row 12 when only 15 is available. With an empty available function, only
    // -1 counts.
    for (const UpgradeDef& u : defs)
    {
        bool usable = false;
        for (int t : u.targets)
            if (t == -1 || (available && available(t)))
            {
                usable = true;
                break;
            }
        if (!usable || std::find(u.targets.begin(), u.targets.end(), rowId) == u.targets.end())
            continue;
        // The step at the bought index is selected. No purchase (-1) or an index past the last
        // step selects nothing: a bought level of 3 on an upgrade with 3 steps is skipped.
        int k = boughtLevel(u.id);
        if (k >= 0 && k < static_cast<int>(u.steps.size()))
            out.push_back(&u.steps[static_cast<size_t>(k)]);
    }
    return out;
}

TDProto UpgradeRules::upgraded(const TDProto& row, const IdAvailable& available) const
{
    std::vector<TDUpgradeStep> steps;
    // Steps are passed in defs order, the order withUpgrades compounds them in.
    for (const UpgradeStep* s : stepsFor(row.id, available))
        steps.push_back(s->rowStep());
    return withUpgrades(row, steps);
}

void UpgradeRules::applyTowerUpgrades(TDTower& tower, const IdAvailable& available) const
{
    // A tower without a tier gets no bonus.
    if (!tower.tier)
        return;
    const TDProto& t = *tower.tier;
    for (const UpgradeStep* s : stepsFor(t.id, available))
    {
        // Percentages are of the tier's base values and are added onto whatever the bonus record
        // already holds. Radius 10 on a tier with r 120 adds 12. Strength is rounded up per step:
        // 15 on strength 50 adds ceil(7.5) = 8.
        tower.bonus.r += s->value("radius") / 100.0f * t.r;
        tower.bonus.strength += std::ceil(s->value("strength") / 100.0f * t.strength);
        // A positive percentage shortens the reload, as it does for the copies.
        tower.bonus.cooldown += s->value("cooldown") / 100.0f * t.cooldown;
    }
}

UpgradeRules::Global UpgradeRules::global() const
{
    Global g;
    for (const UpgradeDef& u : defs)
    {
        // Only upgrades whose first target is -1 count as game-wide.
        if (u.targets.empty() || u.targets.front() != -1)
            continue;
        int k = boughtLevel(u.id);
        if (k < 0 || k >= static_cast<int>(u.steps.size()))
            continue;
        const UpgradeStep& s = u.steps[static_cast<size_t>(k)];
        // Only positive values are assigned, and a later upgrade in defs overwrites an earlier
        // one. maxHP 2.7 gives 2 extra lives, and enemyCost 25 gives a fraction of 0.25.
        if (s.value("maxHP") > 0.0f)
            g.extraLives = std::trunc(s.value("maxHP"));
        if (s.value("enemyCost") > 0.0f)
            g.enemyCostFraction = s.value("enemyCost") / 100.0f;
        if (s.value("startBudget") > 0.0f)
            g.startBudgetFraction = s.value("startBudget") / 100.0f;
    }
    return g;
}
