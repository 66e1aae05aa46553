#pragma once
// Reads a level file (XML) into its points, links, build spots, budget, waves and the folder of
// its layered picture. Pure parsing: the caller (TDMap) owns the result and does the rest of the
// level start (purse, pre-built towers, path cache).

#include "td/Battle/TDLevel.h"
#include "td/Battle/TDWaves.h"

#include <string>
#include <vector>

struct LevelData
{
    int budget = 0;
    std::vector<TDPoint> points;
    std::vector<TDLink> links;
    std::vector<BuildSpot> spots;
    WaveManager waves;
    std::string liText;        // the picture path as the level editor saved it
    std::string pictureFolder; // the layered picture folder derived from liText
};

/// The layered picture folder of a level from its "li" text (C:/art/td/data/lv/forest/map.psd and
/// td/data/forest/map.psd both give td/data/forest).
std::string levelPictureFolder(const std::string& liText);

/// Parses the level XML text. episode and level (0-based) decide whether gem costs of spots apply.
/// Returns false when the text is not well-formed XML or has no "map" root; out is then empty.
bool parseLevel(const std::string& xmlText, int episode, int level, const std::wstring& nameForLog, LevelData& out);

/// Lays out the boost icons under a spot whose picture is centred on (centreX, centreY).
void buildSpotIcons(BuildSpot& spot, float centreX, float centreY);

/// A float converted to int by truncation, clamped to the int range (NaN gives 0).
int truncToInt(float v);
