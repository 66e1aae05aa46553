/*
 * Reads the level results out of a profiles.xml with tinyxml2 and compares two such readings.
 * readResults builds a map keyed by profile name, episode, level and mode; lostResult walks the
 * earlier map and reports the first key that is missing, or has fewer stars or a lower high score,
 * in the later one.
 */
#include "ProfileResults.h"

#include "ChildProcess.h"

#include <tinyxml2.h>

namespace release {

SavedResults readResults(const std::filesystem::path& profilesXml)
{
    SavedResults saved;
    const std::string text = readFile(profilesXml);
    tinyxml2::XMLDocument doc;
    // An empty or unparsable file leaves parsed false and no levels; lostResult treats that as no
    // longer loading only when the earlier reading had parsed.
    if (text.empty() || doc.Parse(text.data(), text.size()) != tinyxml2::XML_SUCCESS)
        return saved;
    const tinyxml2::XMLElement* root = doc.FirstChildElement("Profiles");
    if (!root)
        return saved;
    saved.parsed = true;
    for (const auto* p = root->FirstChildElement("Profile"); p; p = p->NextSiblingElement("Profile"))
    {
        const char* name = p->Attribute("name");
        const tinyxml2::XMLElement* levels = p->FirstChildElement("levels");
        for (const auto* l = levels ? levels->FirstChildElement("level") : nullptr; l; l = l->NextSiblingElement("level"))
            saved.levels[{name ? name : "", l->IntAttribute("episode"), l->IntAttribute("n"), l->IntAttribute("mode")}] =
                {l->IntAttribute("stars"), l->Int64Attribute("high")};
    }
    return saved;
}

std::string lostResult(const SavedResults& before, const SavedResults& after)
{
    if (before.parsed && !after.parsed)
        return "the file no longer loads";
    for (const auto& [key, value] : before.levels)
    {
        const auto found = after.levels.find(key);
        const std::string what = std::get<0>(key) + " episode " + std::to_string(std::get<1>(key)) + " level " +
                                 std::to_string(std::get<2>(key)) + " mode " + std::to_string(std::get<3>(key));
        if (found == after.levels.end())
            return what + " is gone";
        // Stars and high score are checked apart: a result with more stars but a lower score still
        // counts as lost.
        if (found->second.first < value.first || found->second.second < value.second)
            return what + " lost stars or score";
    }
    return {};
}

} // namespace release
