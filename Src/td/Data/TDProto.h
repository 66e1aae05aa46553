#pragma once
// TDProto: the typed record of one row of the game tables (units, towers, tower tiers,
// ammunition and spells share it). Rows come from the sheet document built by loadSheet; every
// column has a default that a missing or non-numeric value leaves in place. The battle keeps
// pointers to records of the current TDProtoStore only, never across a level start.

#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <variant>
#include <vector>

namespace tinyxml2 {
class XMLElement;
}

class TDSpriteSet;

struct TDProto
{
    int parent = 0;
    int type = 0;
    int id = 0;
    float strength = 0.0f;
    float cooldown = 0.0f;
    float health = 0.0f;
    float speed = 0.0f;
    float r = 0.0f; // a diameter
    std::string special;
    std::string psd;
    std::string img;
    TDSpriteSet* art = nullptr; // owned by the sprite registry
    bool hasteBuff = false;
    bool fireDamageOnly = false;
    float explodeStrength = 0.0f;
    float explodeRadius = 0.0f;
    bool debuffTower = false;
    bool poisonImmune = false;
    bool regen = false;
    bool raiseDead = false;
    bool invisible = false;
    bool invisibleArea = false;
    bool blockTower = false;
    bool healer = false;
    bool commander = false;
    bool summon = false;
    bool carrier = false;
    bool straight = false;
    bool ice = false;
    bool stone = false;
    bool pierce = false;
    bool splash = false;
    bool fireSplash = false;
    bool dot = false;
    bool aoe = false;
    bool hold = false;
    bool stun = false;
    bool boostTower = false;
    bool showInvisible = false;
    bool air = false;
    bool aimed = false;
    bool rotating = false;
    int ammoId = 0;
    int tierUpdates = 0;
    float tierK = 0.0f;
    float cost = 0.0f;
    float tierCost = 0.0f;
    int require = 0;
    int levelId = 0;
    int level = 0;
    float fps = 0.0f;
    float timeout = 0.0f;
    bool teleportEnemy = false;
    int goldIncome = 0;
    int stars = 0;
    int dropChance = 0;
    std::uint32_t fillColor = 0xffffffffu; // ARGB
    std::string onFire;
    std::string onAmmo;
    std::string onHit;
    std::string addons;                 // raw text
    std::vector<std::string> addonList; // its parts split at '/', empty parts skipped
    std::vector<TDProto> tiers;         // child rows, in file order (top-level rows only)

    /// fillColor's channels as floats 0..1.
    float alpha() const { return static_cast<float>((fillColor >> 24) & 0xffu) / 255.0f; }
    float red() const { return static_cast<float>((fillColor >> 16) & 0xffu) / 255.0f; }
    float green() const { return static_cast<float>((fillColor >> 8) & 0xffu) / 255.0f; }
    float blue() const { return static_cast<float>(fillColor & 0xffu) / 255.0f; }
};

/// Finds (or creates) the sprite set of a row; none when the row has no art.
using TDArtResolver = std::function<TDSpriteSet*(const tinyxml2::XMLElement& row)>;

/// Builds a record from one sheet row (its tiers are left empty). Without a resolver the record
/// gets no art.
TDProto readProtoRow(const tinyxml2::XMLElement& row, const TDArtResolver& art = {});

/// Reads a fillColor text: every character shifts the value by one hex digit; characters that are
/// not hex digits add nothing.
std::uint32_t parseFillColor(const std::string& text);

/// One column of the table: the record field it fills and how its text is read. The same table
/// drives reading and dumping, so the two never disagree about the columns.
enum class TDColumnRule
{
    Plain,     // read with the field's own type
    FloatFlag, // read as a float; any non-zero value sets the flag
    IntIsOne,  // read as an int; only the value 1 sets the flag
};

using TDProtoMember = std::variant<int TDProto::*, float TDProto::*, bool TDProto::*, std::string TDProto::*>;

struct TDProtoColumn
{
    const char* field;
    const char* column;
    TDProtoMember member;
    TDColumnRule rule;
};

/// The scalar columns in record order (fillColor, addons, art and tiers are read apart).
std::span<const TDProtoColumn> tdProtoColumns();

/// The percentages of one bought upgrade step that change a row ("radius", "strength", "cost",
/// "cooldown", "goldIncome", "speed").
struct TDUpgradeStep
{
    float radius = 0.0f;
    float strength = 0.0f;
    float cost = 0.0f;
    float cooldown = 0.0f;
    float goldIncome = 0.0f;
    float speed = 0.0f;
};

/// A fresh copy of a row without its tiers and with dropChance at its default, with the given
/// steps applied in order, each on the result of the previous one. Which steps apply to a row is
/// the upgrade shop's business; it passes them here.
TDProto withUpgrades(const TDProto& row, std::span<const TDUpgradeStep> steps = {});
