#pragma once
// Named float values read from the child elements of a level element (points, build spots) and of
// upgrade steps. Each child gives "name" -> "value"; a later child with the same name wins. Asking
// for an absent name yields 0 and records it, as the game's data rules expect.

#include <map>
#include <string>

namespace tinyxml2 {
class XMLElement;
}

class AttributeList
{
public:
    /// Reads every child element of e (any element name). A value that is not a number reads 0.
    void load(const tinyxml2::XMLElement* e);

    /// The value for name; an absent name is added with 0 and yields 0.
    float get(const std::string& name);
    /// The value for name without adding it (0 when absent).
    float peek(const std::string& name) const;
    bool has(const std::string& name) const { return mValues.count(name) != 0; }
    void set(const std::string& name, float value) { mValues[name] = value; }

    const std::map<std::string, float>& values() const { return mValues; }

private:
    std::map<std::string, float> mValues;
};
