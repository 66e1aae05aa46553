#pragma once
// Sheet reader: turns the semicolon-separated tables "td/towers_sheet.csv", "td/units_sheet.csv"
// and "td/ammo_sheet.csv" into rows of one in-memory XML document (root "data" with "towers",
// "units", "ammo"). Each data line becomes a "unit" element whose attributes are named by the
// header; a row whose "parent" names an earlier top-level row becomes that row's child (a tier).
// The document lives only while the TDProtoStore is built from it.

#include <string>

namespace tinyxml2 {
class XMLDocument;
class XMLElement;
} // namespace tinyxml2

/// Appends the rows of one sheet's bytes to sheetElement. nameForLog names the sheet in log lines
/// about columns that are missing and lines that were skipped.
void loadSheetText(const std::string& bytes, tinyxml2::XMLElement& sheetElement, const std::wstring& nameForLog);

/// Reads one sheet file from the data folder and appends its rows; a file that cannot be read
/// adds no rows (and is logged).
void loadSheet(const std::wstring& path, tinyxml2::XMLElement& sheetElement);

/// Builds the whole sheet document from the three sheet files of the data folder.
void buildSheetDocument(tinyxml2::XMLDocument& doc);
