#pragma once
// Episode set-up from "td/setup_sheet.csv": how many levels each episode has in each mode and
// what opens it. Lines are "episode;levelsNormal;levelsHardcore;starsRequired;alwaysOpen" with no
// header; blanks anywhere are ignored; a first field of -1 marks a comment line.

#include <map>
#include <string>

struct EpisodeSetup
{
    int levelsNormal = 0;
    int levelsHardcore = 0;
    int starsRequired = 0;
    bool alwaysOpen = false;
};

/// Episode id to set-up, in id order. Loads add to it; a later line for an id replaces it.
using EpisodeSetupMap = std::map<int, EpisodeSetup>;

void parseSetupSheet(const std::string& bytes, EpisodeSetupMap& episodes);
/// Reads "td/setup_sheet.csv" from the data folder into episodes (a missing file adds nothing).
void loadSetupSheet(EpisodeSetupMap& episodes);
