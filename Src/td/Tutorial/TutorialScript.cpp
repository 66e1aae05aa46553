/*
 * Turns the tutorial XML into TutorialStep values. loadTutorialScript reads the data file and
 * hands it to parseTutorialScript. parseTutorialScript checks that the document parses and has its
 * root, then readStep builds one step per "step" element in document order. readCommands collects
 * the start and finish command lists. Any failure gives an empty vector and a log line.
 * completeEvents and completesOn split the "complete" attribute at '|' to match game events.
 */
#include "td/Tutorial/TutorialScript.h"

#include "Core/App/Log.h"
#include "Core/File/XmlReader.h"
#include "td/Data/DataFiles.h"
#include "td/Data/GameConstants.h"

#include <tinyxml2.h>

#include <algorithm>

namespace {

void readCommands(const tinyxml2::XMLElement* list, std::vector<TutorialCommand>& out)
{
    // A missing list element leaves out as it is. Commands are appended in document order.
    if (!list)
        return;
    for (const auto* c = list->FirstChildElement("cmd"); c; c = c->NextSiblingElement("cmd"))
        out.push_back({xml::wstrAttr(c, "param"), xml::intAttr(c, "value")});
}

TutorialStep readStep(const tinyxml2::XMLElement* s)
{
    TutorialStep step;
    step.id = xml::intAttr(s, "id");
    step.activateEvent = xml::wstrAttr(s, "activate");
    step.completeEvent = xml::wstrAttr(s, "complete");
    // Without a "condition" element, shop stays 0, so conditionHolds lets the step react anywhere.
    if (const auto* c = s->FirstChildElement("condition"))
    {
        step.shop = xml::intAttr(c, "shop");
        step.level = xml::intAttr(c, "level");
        step.episode = xml::intAttr(c, "episode");
    }
    if (const auto* show = s->FirstChildElement("show"))
    {
        step.showFolder = xml::wstrAttr(show, "folder");
        for (const auto* t = show->FirstChildElement("text"); t; t = t->NextSiblingElement("text"))
            step.texts[xml::wstrAttr(t, "place")] = xml::wstrAttr(t, "string");
    }
    // "cmds" are the activation commands and "onComplete" the completion ones.
    readCommands(s->FirstChildElement("cmds"), step.activationCommands);
    readCommands(s->FirstChildElement("onComplete"), step.completionCommands);
    return step;
}

} // namespace

// For example, "a|b" gives {"a", "b"}, "a||b" gives {"a", "", "b"}, and an empty attribute gives
// one empty entry.
std::vector<std::wstring> TutorialStep::completeEvents() const
{
    std::vector<std::wstring> events;
    size_t start = 0;
    while (true)
    {
        const size_t bar = completeEvent.find(L'|', start);
        // When no bar follows, npos takes the rest of the string.
        events.push_back(completeEvent.substr(start, bar == std::wstring::npos ? std::wstring::npos : bar - start));
        if (bar == std::wstring::npos)
            return events;
        start = bar + 1;
    }
}

bool TutorialStep::completesOn(const std::wstring& event) const
{
    // The attribute is split again on every call.
    const std::vector<std::wstring> events = completeEvents();
    return std::find(events.begin(), events.end(), event) != events.end();
}

std::vector<TutorialStep> parseTutorialScript(const std::string& utf8, const std::wstring& nameForLog)
{
    std::vector<TutorialStep> steps;
    tinyxml2::XMLDocument doc;
    if (!xml::parse(doc, utf8, nameForLog))
    {
        CV_LOG_ERROR(L"'%s' does not parse: the game runs without a tutorial\n", nameForLog);
        return steps;
    }
    const auto* root = doc.FirstChildElement("tutorial");
    if (!root)
    {
        CV_LOG_ERROR(L"'%s' has no \"tutorial\" root: the game runs without a tutorial\n", nameForLog);
        return steps;
    }
    for (const auto* s = root->FirstChildElement("step"); s; s = s->NextSiblingElement("step"))
        steps.push_back(readStep(s));
    return steps;
}

std::vector<TutorialStep> loadTutorialScript()
{
    const std::wstring path = td::widen(td::kTutorial);
    const std::string text = td::readDataFile(path);
    // An empty file is treated the same as a missing one.
    if (text.empty())
    {
        CV_LOG_ERROR(L"'%s' cannot be read: the game runs without a tutorial\n", path);
        return {};
    }
    return parseTutorialScript(text, path);
}
