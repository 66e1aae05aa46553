#pragma once
// fenrow-tool subcommands. Each takes the arguments after its name and returns the exit status.
// Each group lives in its own file and is a thin layer over the engine's own code.

#include <string>
#include <vector>

namespace tool {

using Args = std::vector<std::string>;

// Files and packs (CmdFiles.cpp)
int cmdPack(const Args& args);
int cmdListPack(const Args& args);
int cmdCat(const Args& args);
// Layered images and decoding (CmdImages.cpp)
int cmdLayers(const Args& args);
int cmdDecode(const Args& args);
// Rendering (CmdRender.cpp)
int cmdRenderImage(const Args& args);
// Layer trees of layered folders (CmdLayers.cpp)
int cmdDrawLayers(const Args& args);
// Game data (CmdGameData.cpp)
int cmdSheets(const Args& args);
int cmdText(const Args& args);
int cmdSprites(const Args& args);
// Data folder checks (CmdCheckData.cpp)
int cmdCheckData(const Args& args);
// Audio files (CmdSounds.cpp)
int cmdSounds(const Args& args);
// Battle (CmdBattle.cpp)
int cmdBakeCache(const Args& args);
int cmdCheckLevel(const Args& args);
int cmdSim(const Args& args);
int cmdBalance(const Args& args);
// Particle effects (CmdParticles.cpp)
int cmdParticles(const Args& args);
// Battle drawing (CmdView.cpp)
int cmdDrawBattle(const Args& args);
// Dialog effects (CmdAnim.cpp)
int cmdAnim(const Args& args);

} // namespace tool
