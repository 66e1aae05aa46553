/*
 * Reads typed attribute values and element text from tinyxml2 elements, and parses documents with
 * logged errors. Each attribute reader goes through rawAttr, so a null element reads the same as a
 * missing attribute and yields the default.
 */
#include "Core/File/XmlReader.h"

#include "Core/App/Log.h"
#include "Core/File/TextEncoding.h"

#include <tinyxml2.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>

namespace xml {
namespace {

const char* rawAttr(const tinyxml2::XMLElement* e, const char* name)
{
    return e ? e->Attribute(name) : nullptr;
}

} // namespace

int intAttr(const tinyxml2::XMLElement* e, const char* name, int def)
{
    const char* s = rawAttr(e, name);
    if (!s)
        return def;
    char* end = nullptr;
    errno = 0;
    // strtoll skips leading spaces and stops at the first non-digit, so "12px" reads 12, while
    // "px" leaves end == s and returns def.
    long long v = std::strtoll(s, &end, 10);
    if (end == s)
        return def;
    // Out-of-range values clamp instead of wrapping; for example, "3000000000" gives 2147483647.
    if (errno == ERANGE || v > 2147483647LL || v < -2147483647LL - 1)
        return v < 0 ? -2147483647 - 1 : 2147483647;
    return static_cast<int>(v);
}

unsigned uintAttr(const tinyxml2::XMLElement* e, const char* name, unsigned def)
{
    const char* s = rawAttr(e, name);
    if (!s)
        return def;
    char* end = nullptr;
    unsigned long long v = std::strtoull(s, &end, 10);
    if (end == s)
        return def;
    // strtoull accepts a leading minus and negates in unsigned arithmetic, so "-1" reads as the
    // largest value and clamps to 0xFFFFFFFF.
    return v > 0xFFFFFFFFull ? 0xFFFFFFFFu : static_cast<unsigned>(v);
}

float floatAttr(const tinyxml2::XMLElement* e, const char* name, float def)
{
    return static_cast<float>(doubleAttr(e, name, def));
}

double doubleAttr(const tinyxml2::XMLElement* e, const char* name, double def)
{
    const char* s = rawAttr(e, name);
    if (!s)
        return def;
    char* end = nullptr;
    double v = std::strtod(s, &end);
    return end == s ? def : v;
}

bool boolAttr(const tinyxml2::XMLElement* e, const char* name, bool def)
{
    const char* s = rawAttr(e, name);
    if (!s)
        return def;
    if (std::strcmp(s, "true") == 0 || std::strcmp(s, "True") == 0)
        return true;
    if (std::strcmp(s, "false") == 0 || std::strcmp(s, "False") == 0)
        return false;
    // Other text is read as a number: "1" is true, while "yes" or "0" is false rather than def.
    return std::strtol(s, nullptr, 10) != 0;
}

std::string strAttr(const tinyxml2::XMLElement* e, const char* name, const std::string& def)
{
    const char* s = rawAttr(e, name);
    return s ? std::string(s) : def;
}

std::wstring wstrAttr(const tinyxml2::XMLElement* e, const char* name, const std::wstring& def)
{
    const char* s = rawAttr(e, name);
    if (!s)
        return def;
    return toWide(s);
}

bool hasAttr(const tinyxml2::XMLElement* e, const char* name) { return rawAttr(e, name) != nullptr; }

std::string text(const tinyxml2::XMLElement* e)
{
    const char* s = e ? e->GetText() : nullptr;
    return s ? std::string(s) : std::string();
}

bool parse(tinyxml2::XMLDocument& doc, const std::string& utf8, const std::wstring& nameForLog)
{
    // The explicit length makes tinyxml2 parse exactly utf8.size() bytes.
    if (doc.Parse(utf8.data(), utf8.size()) != tinyxml2::XML_SUCCESS)
    {
        CV_LOG_ERROR(L"XML error in '%s' at line %d: %s\n", nameForLog, doc.ErrorLineNum(),
                     std::string(doc.ErrorStr() ? doc.ErrorStr() : ""));
        return false;
    }
    return true;
}

} // namespace xml
