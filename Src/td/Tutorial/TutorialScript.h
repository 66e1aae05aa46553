#pragma once
// The tutorial script "td/tutorial.xml": numbered steps, each waiting for a named game event in a
// place (one level, or anywhere), showing a picture group of "td/data/tutorial" with texts in its
// boxes, and running commands when it starts and when it is done.
//
//   <tutorial>
//     <step id="0" activate="level_1_1_start" complete="tower_built">
//       <condition shop="-1" episode="0" level="0"/>      shop -1: only in that level
//       <show folder="step_00"><text place="step_00/text1|box" string="tut_build"/></show>
//       <cmds><cmd param="pause" value="1"/></cmds>          when the step starts
//       <onComplete><cmd param="pause" value="0"/></onComplete>   when it is done
//     </step>
//   </tutorial>
//
// "complete" may name several events separated by '|' ("shop_upgrade_bought|shop_state_changed"):
// the first of them to come finishes the step.

#include <map>
#include <string>
#include <vector>

struct TutorialCommand
{
    std::wstring name;
    int value = 0;
};

struct TutorialStep
{
    int id = 0;
    int state = 0; // 0 waiting, 1 active, 2 done (the profile holds the real value)
    std::wstring activateEvent;
    std::wstring completeEvent; // as written: one event, or several separated by '|'
    int level = 0;   // 0-based
    int episode = 0; // 0-based
    int shop = 0;    // -1: the step reacts only in that episode and level
    std::vector<TutorialCommand> activationCommands;
    std::vector<TutorialCommand> completionCommands;
    std::wstring showFolder;
    /// Text box layer's full name -> string key (looked up when the step is shown).
    std::map<std::wstring, std::wstring> texts;

    /// The events that finish the step: completeEvent split at '|' (one entry when it names one).
    std::vector<std::wstring> completeEvents() const;

    /// Whether event is one of the events that finish the step.
    bool completesOn(const std::wstring& event) const;

    /// Whether the step reacts while that episode and level (0-based) are played.
    bool conditionHolds(int currentEpisode, int currentLevel) const
    {
        return shop != -1 || (currentEpisode == episode && currentLevel == level);
    }
};

/// Parses the script's text. A text that is not well-formed XML or has no "tutorial" root gives no
/// steps and a log line naming nameForLog.
std::vector<TutorialStep> parseTutorialScript(const std::string& utf8, const std::wstring& nameForLog);

/// Reads "td/tutorial.xml" through the file manager (no steps, with a log line, when missing).
std::vector<TutorialStep> loadTutorialScript();
