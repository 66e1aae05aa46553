#pragma once
// Plain records of a level's path graph and build spots, and the polyline samples units walk on.
// They are filled by LevelLoader and owned by TDMap for the duration of one level.

#include "td/Battle/AttributeList.h"

#include <string>
#include <vector>

/// Node of the path graph.
struct TDPoint
{
    int id = 0;
    float x = 0.0f;
    float y = 0.0f;
    AttributeList attributes;

    float attr(const char* name) const { return attributes.peek(name); }
    bool isSpawn() const { return attr("spawn") == 1.0f; }
    bool isGoal() const { return attr("goal") == 1.0f; }
};

/// Undirected edge of the path graph; units follow a quadratic curve through the anchor.
struct TDLink
{
    int sid = 0;
    int eid = 0;
    float anchorX = 0.0f;
    float anchorY = 0.0f;
};

/// A small picture placed under a build spot (boost markers).
struct SpotIcon
{
    std::string image; // sprite image name, or a texture path for the income icon
    int x = 0;
    float y = 0.0f;
    float depth = 0.0f;
};

/// A place where a tower may stand.
struct BuildSpot
{
    float x = 0.0f;
    float y = 0.0f;
    AttributeList attributes;
    int costGold = 0;
    int costGems = 0;
    int type = 0;
    bool open = false;
    std::string picture; // "spots/s", "spots/g" or "spots/p"
    std::vector<SpotIcon> icons;

    /// A multiplier attribute, with an absent or zero value read as 1 (reach and income rules).
    float multiplier(const char* name) const
    {
        float v = attributes.peek(name);
        return v == 0.0f ? 1.0f : v;
    }
};

/// One sample of a lane polyline: the curve's unit normal and the position shifted by the lane.
struct CurveSample
{
    float nx = 0.0f;
    float ny = 0.0f;
    float x = 0.0f;
    float y = 0.0f;
    int reserved = 0;
};

using Polyline = std::vector<CurveSample>;
