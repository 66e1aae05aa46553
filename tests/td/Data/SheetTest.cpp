/*
 * Covers the semicolon-separated sheet loader, the row reader, the record store and the game-table
 * loader. loadSheetText turns CSV text into child elements of an XML element, with one attribute
 * per header column, and nests rows under an earlier top-level row named in their parent column.
 * readProtoRow reads one element into a TDProto. TDProtoStore::fill reads the units, towers and
 * ammo children of a data element into records with nested tiers, and readGameTables runs the same
 * chain on files in the data path's td folder. Sheet and attr wrap the XML plumbing so that cases
 * read as text and strings.
 */
#include "td/Data/GameTables.h"

#include "Core/File/FileManager.h"
#include "td/Data/SheetLoader.h"
#include "td/Data/TDProto.h"
#include "td/Data/TDProtoStore.h"

#include "Support/TestPaths.h"

#include <gtest/gtest.h>
#include <tinyxml2.h>

#include <filesystem>
#include <fstream>
#include <string>

namespace {

// A sheet element filled from inline CSV text.
struct Sheet
{
    // Owns every element; element and the pointers returned by row point into it.
    tinyxml2::XMLDocument doc;
    tinyxml2::XMLElement* element;

    explicit Sheet(const std::string& csv)
    {
        element = doc.NewElement("units");
        doc.InsertEndChild(element);
        loadSheetText(csv, *element, L"test sheet");
    }
    // Counts direct children only, so tier rows nested under a parent are left out.
    int topLevelCount() const
    {
        int n = 0;
        for (auto* e = element->FirstChildElement(); e; e = e->NextSiblingElement())
            ++n;
        return n;
    }
    // Walks the direct children and returns null when index is past the last one, which attr then
    // reports as absent.
    const tinyxml2::XMLElement* row(int index) const
    {
        auto* e = element->FirstChildElement();
        while (e && index-- > 0)
            e = e->NextSiblingElement();
        return e;
    }
};

// Gives "<absent>" for a null element and for a missing attribute alike, so a check compares one
// string in either case.
std::string attr(const tinyxml2::XMLElement* e, const char* name)
{
    const char* v = e ? e->Attribute(name) : nullptr;
    return v ? v : "<absent>";
}

// Header names and cells are expected trimmed, the decimal comma turned into a point, blank and
// whitespace-only lines dropped, and a field beyond the header discarded.
TEST(SheetLoader, DecimalCommasLineEndsAndHeaderNames)
{
    // Header with CRLF, a blank line, a line of only a carriage return, an extra field.
    Sheet s("id ; cost;r\r\n\r\n 5; 12,5 ;80\r\n\t\r\n7;1;2;extra\r\n");
    ASSERT_EQ(s.topLevelCount(), 2);
    EXPECT_EQ(attr(s.row(0), "id"), "5");
    EXPECT_EQ(attr(s.row(0), "cost"), "12.5");
    EXPECT_EQ(attr(s.row(0), "r"), "80"); // no carriage return left in the last column
    // readProtoRow sees the rewritten text and reads cost as 12.5.
    EXPECT_FLOAT_EQ(readProtoRow(*s.row(0)).cost, 12.5f);
    EXPECT_EQ(attr(s.row(1), "r"), "2");
    EXPECT_EQ(attr(s.row(1), "extra"), "<absent>");
}

// A row becomes a tier only when its parent is already a top-level row at the time it is read; any
// other parent value leaves it at the top level.
TEST(SheetLoader, TiersAttachToEarlierTopLevelRowsOnly)
{
    Sheet s("id;parent;name\n"
            "2;10;orphan\n"  // parent listed later: stays top level
            "10;-1;base\n"
            "11;10;tier1\n"
            "12;11;tierOfTier\n" // tiers are looked up among top-level rows only
            "13;;blankParent\n"
            "14;x;textParent\n"
            "15;10;tier2\n");
    // Top level holds orphan, base, tierOfTier, blankParent and textParent; tier1 and tier2 sit
    // under base in sheet order.
    ASSERT_EQ(s.topLevelCount(), 5);
    EXPECT_EQ(attr(s.row(0), "name"), "orphan");
    const tinyxml2::XMLElement* base = s.row(1);
    ASSERT_EQ(attr(base, "name"), "base");
    const tinyxml2::XMLElement* t1 = base->FirstChildElement();
    ASSERT_NE(t1, nullptr);
    EXPECT_EQ(attr(t1, "name"), "tier1");
    EXPECT_EQ(attr(t1->NextSiblingElement(), "name"), "tier2");
    EXPECT_EQ(attr(s.row(2), "name"), "tierOfTier");
    EXPECT_EQ(attr(s.row(3), "name"), "blankParent");
    EXPECT_EQ(attr(s.row(4), "name"), "textParent");
}

// An empty id cell is expected to match parent 0, and when a header name repeats, the later
// column's value is kept.
TEST(SheetLoader, ParentZeroFindsRowWithoutIdAndRepeatedColumnKeepsLast)
{
    Sheet s("id;parent;v;v\n"
            ";-1;a;b\n"
            "3;0;c;d\n");
    // Row 3 nests under the row with the empty id, leaving one top-level row.
    ASSERT_EQ(s.topLevelCount(), 1);
    EXPECT_EQ(attr(s.row(0), "v"), "b");
    ASSERT_NE(s.row(0)->FirstChildElement(), nullptr);
    EXPECT_EQ(attr(s.row(0)->FirstChildElement(), "v"), "d");
}

TEST(SheetLoader, EmptyOrHeaderOnlyGivesNoRows)
{
    for (const char* text : {"", "\n\n", "id;cost\r\n", " \t\n"})
    {
        SCOPED_TRACE(text);
        Sheet s(text);
        EXPECT_EQ(s.topLevelCount(), 0);
    }
}

// The whitespace line is dropped, so row 0 is the one with id 7, and every other column must equal
// a default-built record.
TEST(TDProtoRow, EmptyRowHoldsEveryDefault)
{
    Sheet s("id\n \n7\n");
    const TDProto p = readProtoRow(*s.row(0));
    const TDProto fresh;
    EXPECT_EQ(p.id, 7);
    EXPECT_EQ(p.parent, 0); // the record's default differs from the sheet's -1 for attaching
    EXPECT_EQ(p.fillColor, 0xffffffffu);
    EXPECT_FLOAT_EQ(p.alpha(), 1.0f);
    EXPECT_TRUE(p.addonList.empty());
    EXPECT_EQ(p.art, nullptr);
    for (const TDProtoColumn& c : tdProtoColumns())
    {
        SCOPED_TRACE(c.field);
        if (std::string(c.field) == "id")
            continue;
        // Each descriptor holds a member pointer in a variant; visiting it compares that member of
        // both records, whatever its type.
        std::visit([&](auto m) { EXPECT_EQ(p.*m, fresh.*m); }, c.member);
    }
}

// One cell: the sheet column to set, its text, the TDProto member name as listed by
// tdProtoColumns, and the expected value.
struct ValueCase
{
    const char* column;
    const char* text;
    const char* field;
    double expected; // numbers; flags as 0/1
};

// Finds the descriptor by member name and returns the member as a double. String members give
// -12345 so they never match a numeric expectation, and an unknown name fails the test.
double fieldValue(const TDProto& p, const char* field)
{
    for (const TDProtoColumn& c : tdProtoColumns())
        if (std::string(c.field) == field)
            return std::visit(
                [&](auto m) -> double {
                    using T = std::remove_cvref_t<decltype(p.*m)>;
                    if constexpr (std::is_same_v<T, std::string>)
                        return -12345.0;
                    else
                        return static_cast<double>(p.*m);
                },
                c.member);
    ADD_FAILURE() << "no field " << field;
    return 0.0;
}

// Each row holds one attribute, so everything else keeps its default. The cases show that air
// needs the integer 1, aimed takes true in any letter case or a nonzero number, and debufftower
// takes any nonzero number. Cost reads a leading number, levelid accepts hex and drops the
// fraction, and column names may differ from member names.
TEST(TDProtoRow, ColumnsReadWithTheirRules)
{
    const ValueCase cases[] = {
        {"air", "1", "air", 1},
        {"air", "true", "air", 0}, // only the integer 1 makes a flyer
        {"air", "2", "air", 0},
        {"air", "1.5", "air", 1}, // the integer read stops at the point
        {"aimed", "true", "aimed", 1},
        {"aimed", "TRUE", "aimed", 1},
        {"aimed", "2", "aimed", 1},
        {"aimed", "yes", "aimed", 0},
        {"regen", "0", "regen", 0},
        {"debufftower", "0.5", "debuffTower", 1},
        {"debufftower", "0", "debuffTower", 0},
        {"debufftower", "abc", "debuffTower", 0},
        {"cost", "abc", "cost", 0},
        {"cost", "12.5abc", "cost", 12.5},
        {"cost", "-3", "cost", -3},
        {"levelid", "0x10", "levelId", 16},
        {"levelid", "2.9", "levelId", 2},
        {"ammoid", "", "ammoId", 0},
        {"explodeStr", "4", "explodeStrength", 4},
        {"haste_buff", "1", "hasteBuff", 1},
        {"fire_dmg_only", "1", "fireDamageOnly", 1},
        {"poisonImmun", "1", "poisonImmune", 1},
        {"blocktower", "1", "blockTower", 1},
        {"firesplash", "1", "fireSplash", 1},
        {"dropChance", "35", "dropChance", 35},
        {"goldIncome", "7", "goldIncome", 7},
    };
    for (const ValueCase& c : cases)
    {
        SCOPED_TRACE(std::string(c.column) + "=" + c.text);
        tinyxml2::XMLDocument doc;
        tinyxml2::XMLElement* row = doc.NewElement("unit");
        row->SetAttribute(c.column, c.text);
        EXPECT_DOUBLE_EQ(fieldValue(readProtoRow(*row), c.field), c.expected);
    }
}

// The expected values fit a reading where each character shifts the result left four bits and adds
// its hex digit: for 8g, the 8 gives 0x8 and g shifts it to 0x80.
TEST(TDProtoRow, FillColourTextsAndAddons)
{
    const struct
    {
        const char* text;
        std::uint32_t expected;
    } colors[] = {
        {"80ff0000", 0x80ff0000u},
        {"FFffFFff", 0xffffffffu},
        {"ff", 0xffu},
        {"", 0u},                  // present but empty: nothing added
        {"8g", 0x80u},             // a non-hex character still shifts
        {"123456789", 0x23456789u} // only the last eight digits survive
    };
    for (const auto& c : colors)
    {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(parseFillColor(c.text), c.expected);
    }
    Sheet s("id;fillColor;addons;psd;special\n1;80ff0000;acid//beam/;units/orc;a b\n");
    const TDProto p = readProtoRow(*s.row(0));
    // The top byte 0x80 is alpha, 128 / 255, and the next byte 0xff is red; the green byte is 0.
    EXPECT_FLOAT_EQ(p.alpha(), 128.0f / 255.0f);
    EXPECT_FLOAT_EQ(p.red(), 1.0f);
    EXPECT_FLOAT_EQ(p.green(), 0.0f);
    EXPECT_EQ(p.addons, "acid//beam/");
    // addonList splits addons at slashes and skips the empty pieces, while addons keeps the raw
    // text.
    EXPECT_EQ(p.addonList, (std::vector<std::string>{"acid", "beam"}));
    EXPECT_EQ(p.psd, "units/orc");
    EXPECT_EQ(p.special, "a b");
}

// fill calls the resolver for every row, tiers included, in sheet order, and accepts a null
// result.
TEST(TDProtoRow, ArtResolverSeesEveryRowAndTier)
{
    tinyxml2::XMLDocument doc;
    tinyxml2::XMLElement* data = doc.NewElement("data");
    doc.InsertEndChild(data);
    auto* units = data->InsertNewChildElement("units");
    loadSheetText("id;parent;psd\n1;-1;a\n2;1;b\n", *units, L"units");
    std::vector<std::string> asked;
    TDProtoStore store;
    store.fill(*data, [&](const tinyxml2::XMLElement& row) -> TDSpriteSet* {
        asked.push_back(row.Attribute("psd"));
        return nullptr;
    });
    EXPECT_EQ(asked, (std::vector<std::string>{"a", "b"}));
}

// Builds a data element with towers, units and ammo children from three CSV texts and fills the
// store. Clear runs first so a second fill starts from an empty document.
class StoreTest : public ::testing::Test
{
protected:
    void fill(const char* towers, const char* units, const char* ammo)
    {
        doc.Clear();
        tinyxml2::XMLElement* data = doc.NewElement("data");
        doc.InsertEndChild(data);
        loadSheetText(towers, *data->InsertNewChildElement("towers"), L"towers");
        loadSheetText(units, *data->InsertNewChildElement("units"), L"units");
        loadSheetText(ammo, *data->InsertNewChildElement("ammo"), L"ammo");
        store.fill(*data);
    }
    tinyxml2::XMLDocument doc;
    TDProtoStore store;
};

// Records come as units, then towers, then ammo, each in sheet order. Id 5 therefore appears twice
// and find returns the earlier one, the unit; find also searches tiers.
TEST_F(StoreTest, OrderIsUnitsTowersAmmoAndFindPrefersEarlierRecords)
{
    fill("id;parent;cost\n100;-1;50\n101;100;70\n5;-1;1\n",
         "id;parent;cost\n1;-1;3\n5;-1;9\n",
         "id;parent;cost\n2001;-1;0\n");
    // Five top-level records: unit 1, unit 5, tower 100, tower 5 and ammo 2001; tower 101 is a
    // tier of 100.
    ASSERT_EQ(store.records().size(), 5u);
    const int order[] = {1, 5, 100, 5, 2001};
    for (size_t i = 0; i < 5; ++i)
        EXPECT_EQ(store.records()[i].id, order[i]);
    ASSERT_NE(store.find(5), nullptr);
    EXPECT_FLOAT_EQ(store.find(5)->cost, 9.0f); // the unit row wins over the tower row
    ASSERT_NE(store.find(101), nullptr);
    EXPECT_FLOAT_EQ(store.find(101)->cost, 70.0f);
    // find returns a pointer to the stored tier itself.
    EXPECT_EQ(store.find(101), &store.records()[2].tiers[0]);
    EXPECT_TRUE(store.records()[2].tiers[0].tiers.empty());
    EXPECT_EQ(store.find(999), nullptr);
}

// A second fill drops every earlier record rather than adding to them.
TEST_F(StoreTest, RefillReplacesRecords)
{
    fill("id\n1\n2\n", "id\n3\n", "id\n");
    ASSERT_EQ(store.records().size(), 3u);
    fill("id\n7\n", "", "");
    ASSERT_EQ(store.records().size(), 1u);
    EXPECT_EQ(store.find(1), nullptr);
    EXPECT_NE(store.find(7), nullptr);
}

// Steps are applied one after another to the copy, so percentages compound; the traced values show
// strength rounding its gain up and cost, gold and speed rounding theirs down.
TEST(WithUpgrades, StepsCompoundOnTheCopy)
{
    TDProto row;
    row.id = 100;
    row.r = 200.0f;
    row.strength = 10.0f;
    row.cost = 50.0f;
    row.cooldown = 2.0f;
    row.goldIncome = 30;
    row.speed = 15.0f;
    row.dropChance = 40;
    row.tiers.push_back(TDProto{});
    const TDUpgradeStep steps[] = {{10, 15, 10, 25, 10, 10}, {10, 15, 10, 25, 10, 10}};
    const TDProto up = withUpgrades(row, steps);
    EXPECT_FLOAT_EQ(up.r, 242.0f);         // 200 -> 220 -> 242
    EXPECT_FLOAT_EQ(up.strength, 14.0f);   // 10 + ceil(1.5) = 12; 12 + ceil(1.8) = 14
    EXPECT_FLOAT_EQ(up.cost, 60.0f);       // 50 + 5 = 55; 55 + floor(5.5) = 60
    EXPECT_FLOAT_EQ(up.cooldown, 1.125f);  // 2 -> 1.5 -> 1.125
    EXPECT_EQ(up.goldIncome, 36);          // 30 + 3 = 33; 33 + 3 = 36
    EXPECT_FLOAT_EQ(up.speed, 17.0f);      // 15 + 1 = 16; 16 + 1 = 17
    // The upgraded copy loses dropChance and tiers but keeps id.
    EXPECT_EQ(up.dropChance, 0);
    EXPECT_TRUE(up.tiers.empty());
    EXPECT_EQ(up.id, 100);
    // With no steps the values stay as they are, yet tiers are still dropped from the copy.
    const TDProto same = withUpgrades(row);
    EXPECT_FLOAT_EQ(same.cost, 50.0f);
    EXPECT_TRUE(same.tiers.empty());
}

// Reads the three sheets and the set-up from a data folder made for the test.
class GameTablesTest : public ::testing::Test
{
protected:
    // Each test gets a fresh scratch folder with a td subfolder, made the data path so that
    // readGameTables finds the sheets there.
    void SetUp() override
    {
        mDir = testsupport::makeTempDir("gamedata_tables");
        std::filesystem::create_directories(mDir / "td");
        ASSERT_EQ(file::FileManager::instance().setDataPath(mDir.wstring()), CV_OK);
    }
    void write(const char* name, const std::string& text)
    {
        std::ofstream(mDir / "td" / name, std::ios::binary) << text;
    }
    std::filesystem::path mDir;
};

// The tower sheet starts with a byte-order mark and puts parent before id, so its columns are
// matched by header name; the setup sheet has no header.
TEST_F(GameTablesTest, ReadsEverySheetAndSurvivesMissingOnes)
{
    write("towers_sheet.csv", "\xEF\xBB\xBFparent;id;type;cost\r\n-1;100;1;50\r\n100;101;0;70\r\n");
    write("units_sheet.csv", "parent;id;air\n-1;1;1\n");
    write("setup_sheet.csv", "0;3;1;0;1\n");
    TDProtoStore store;
    EpisodeSetupMap episodes;
    readGameTables(store, episodes);
    // Units come first, so record 0 is the flyer and record 1 is tower 100, with tower 101 as its
    // tier.
    ASSERT_EQ(store.records().size(), 2u);
    EXPECT_TRUE(store.records()[0].air);
    EXPECT_EQ(store.records()[1].type, 1); // the byte-order mark did not spoil the first column
    EXPECT_EQ(store.records()[1].parent, -1);
    ASSERT_EQ(store.records()[1].tiers.size(), 1u);
    ASSERT_EQ(episodes.count(0), 1u);
    EXPECT_EQ(episodes[0].levelsNormal, 3);

    // With the towers sheet gone, a second read leaves only the unit; the old towers are not kept.
    std::filesystem::remove(mDir / "td" / "towers_sheet.csv");
    readGameTables(store, episodes);
    EXPECT_EQ(store.records().size(), 1u);
    EXPECT_EQ(store.find(100), nullptr);
}

} // namespace
