/*
 * Fills a name-to-value map from child elements; get inserts absent names, peek does not.
 */
#include "td/Battle/AttributeList.h"

#include "Core/File/XmlReader.h"

#include <tinyxml2.h>

void AttributeList::load(const tinyxml2::XMLElement* e)
{
    if (!e)
        return;
    for (const tinyxml2::XMLElement* c = e->FirstChildElement(); c; c = c->NextSiblingElement())
        mValues[xml::strAttr(c, "name")] = xml::floatAttr(c, "value", 0.0f);
}

float AttributeList::get(const std::string& name)
{
    // operator[] inserts a 0 entry for an absent name, so has() then reports it.
    return mValues[name];
}

float AttributeList::peek(const std::string& name) const
{
    auto it = mValues.find(name);
    return it == mValues.end() ? 0.0f : it->second;
}
