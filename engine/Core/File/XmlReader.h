#pragma once
// Typed reading of XML elements over tinyxml2. Game data are trusted: a missing attribute or child
// reads as the given default (0, false or empty), never as an error. Every XML reader of the engine
// and the game goes through these helpers instead of calling tinyxml2's Query functions itself.

#include <string>

namespace tinyxml2 {
class XMLElement;
class XMLDocument;
} // namespace tinyxml2

namespace xml {

int intAttr(const tinyxml2::XMLElement* e, const char* name, int def = 0);
unsigned uintAttr(const tinyxml2::XMLElement* e, const char* name, unsigned def = 0);
float floatAttr(const tinyxml2::XMLElement* e, const char* name, float def = 0.0f);
double doubleAttr(const tinyxml2::XMLElement* e, const char* name, double def = 0.0);
bool boolAttr(const tinyxml2::XMLElement* e, const char* name, bool def = false);
/// The attribute's UTF-8 text, or def when missing.
std::string strAttr(const tinyxml2::XMLElement* e, const char* name, const std::string& def = {});
/// The attribute's text as a wide string (UTF-8 decoded), or def when missing.
std::wstring wstrAttr(const tinyxml2::XMLElement* e, const char* name, const std::wstring& def = {});
bool hasAttr(const tinyxml2::XMLElement* e, const char* name);
/// The element's text content (UTF-8), empty when none.
std::string text(const tinyxml2::XMLElement* e);

/// Parses UTF-8 text into doc. Returns false (and logs with the given name) when it is not well formed.
bool parse(tinyxml2::XMLDocument& doc, const std::string& utf8, const std::wstring& nameForLog);

} // namespace xml
