/*
 * Converts semicolon-separated sheet text into rows of a tinyxml2 document. The first line names
 * the columns, and every later non-blank line becomes a "unit" element with one attribute per
 * field, named by the header column at the same position. A row whose parent matches the id of a
 * row already at the sheet's top level is appended under that row; any other row goes under the
 * sheet itself, so a parent must come earlier in the file than its tiers. buildSheetDocument
 * resets the document and fills its three sheets through loadSheet, which reads a file and hands
 * its bytes to loadSheetText.
 */
#include "td/Data/SheetLoader.h"

#include "Core/App/Log.h"
#include "td/Data/DataFiles.h"
#include "td/Data/TextSplitter.h"

#include <tinyxml2.h>

#include <algorithm>
#include <vector>

namespace {

// Columns every row reads without a default; a sheet without them still loads, with the values
// empty, but the designers should hear about it.
const char* const kRequiredColumns[] = {"psd", "img", "onFire", "onAmmo", "onHit"};

void dropTrailingCR(std::string& s)
{
    if (!s.empty() && s.back() == '\r')
        s.pop_back();
}

// -1 stays when the attribute is absent and means the row belongs at the sheet's top level.
int parentOf(const tinyxml2::XMLElement& row)
{
    int parent = -1;
    if (const char* text = row.Attribute("parent"))
        tinyxml2::XMLUtil::ToInt(text, &parent);
    return parent;
}

// An absent or non-integer id reads as 0, so a row with parent 0 attaches to the first top-level
// row whose id is absent, unreadable or 0.
int idOf(const tinyxml2::XMLElement& row)
{
    int id = 0;
    if (const char* text = row.Attribute("id"))
        if (!tinyxml2::XMLUtil::ToInt(text, &id))
            id = 0;
    return id;
}

// Only direct children of the sheet are searched, so a parent that names a tier finds nothing and
// the row stays top-level; on duplicate ids the earliest row wins.
tinyxml2::XMLElement* topLevelRow(tinyxml2::XMLElement& sheet, int id)
{
    for (tinyxml2::XMLElement* e = sheet.FirstChildElement(); e; e = e->NextSiblingElement())
        if (idOf(*e) == id)
            return e;
    return nullptr;
}

} // namespace

void loadSheetText(const std::string& bytes, tinyxml2::XMLElement& sheetElement, const std::wstring& nameForLog)
{
    TextSplitter lines(bytes, '\n', true);
    std::string line;
    if (!lines.next(line))
        return;

    dropTrailingCR(line);
    std::vector<std::string> header;
    {
        TextSplitter names(line, ';', false);
        std::string name;
        while (names.next(name))
            header.push_back(name);
    }
    if (std::all_of(header.begin(), header.end(), [](const std::string& n) { return n.empty(); }))
        CV_LOG_ERROR(L"Sheet '%s': its first line names no columns; no row will have a readable value\n", nameForLog);
    std::string missing;
    // Collects every absent column into one message such as "img, onHit" so they are all reported
    // in a single log line.
    for (const char* required : kRequiredColumns)
        if (std::find(header.begin(), header.end(), required) == header.end())
            missing += (missing.empty() ? "" : ", ") + std::string(required);
    if (!missing.empty())
        CV_LOG_ERROR(L"Sheet '%s' lacks the column(s) %s; its rows read them as empty\n", nameForLog, missing);

    // Rows are created by the sheet's own document so that they can be inserted into it.
    tinyxml2::XMLDocument* doc = sheetElement.GetDocument();
    int linesWithExtraFields = 0;
    while (lines.next(line))
    {
        // Decimal commas become points; no text field may therefore hold a comma.
        std::replace(line.begin(), line.end(), ',', '.');
        dropTrailingCR(line);
        const std::string trimmed(TextSplitter::trim(line));
        if (trimmed.empty())
            continue; // a line that held only a carriage return

        tinyxml2::XMLElement* row = doc->NewElement("unit");
        TextSplitter fields(trimmed, ';', false);
        std::string field;
        size_t i = 0;
        for (; fields.next(field); ++i)
        {
            // A line is counted once however many fields overflow, and the fields before the
            // overflow are still kept on the row.
            if (i >= header.size())
            {
                ++linesWithExtraFields;
                break;
            }
            row->SetAttribute(header[i].c_str(), field.c_str());
        }

        const int parent = parentOf(*row);
        tinyxml2::XMLElement* owner = parent != -1 ? topLevelRow(sheetElement, parent) : nullptr;
        (owner ? owner : &sheetElement)->InsertEndChild(row);
    }
    if (linesWithExtraFields > 0)
        CV_LOG(L"Sheet '%s': %d line(s) have more fields than the header has columns; the extra fields were ignored\n",
               nameForLog, linesWithExtraFields);
}

void loadSheet(const std::wstring& path, tinyxml2::XMLElement& sheetElement)
{
    const std::string bytes = td::readDataFile(path);
    if (bytes.empty())
    {
        CV_LOG_ERROR(L"Cannot read sheet '%s' (missing or empty); it adds no rows\n", path);
        return;
    }
    loadSheetText(bytes, sheetElement, path);
}

void buildSheetDocument(tinyxml2::XMLDocument& doc)
{
    // Clearing first makes each call replace the earlier rows instead of adding to them.
    doc.Clear();
    tinyxml2::XMLElement* data = doc.NewElement("data");
    doc.InsertEndChild(data);
    // The document keeps the towers-units-ammo order; the store reorders them.
    tinyxml2::XMLElement* towers = data->InsertNewChildElement("towers");
    tinyxml2::XMLElement* units = data->InsertNewChildElement("units");
    tinyxml2::XMLElement* ammo = data->InsertNewChildElement("ammo");
    loadSheet(L"td/towers_sheet.csv", *towers);
    loadSheet(L"td/units_sheet.csv", *units);
    loadSheet(L"td/ammo_sheet.csv", *ammo);
}
