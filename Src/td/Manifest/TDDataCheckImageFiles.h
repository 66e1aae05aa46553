#pragma once
// Data-check rule: a layer of a layered image folder whose picture exists under more than one image
// extension ("bg.jpg" beside "bg.png"). The game loads the first in the search order that decodes
// and never the others, so the second file is almost always a stray that silently changes the
// picture, or one that the game refuses and skips. Each such file is reported with what the game
// does about it.

#include "td/Manifest/TDDataCheck.h"

#include <filesystem>

namespace file {
class FileContainer;
}

namespace td::datacheck {

/// Reports every shadowed or refused layer picture of every layered folder (a folder with
/// "layers.xml") found in data, one error per file the game does not load.
void checkShadowedImageFiles(file::FileContainer& data, DataCheckReport& report);
/// The same on the data folder at root, read through the file manager.
void checkShadowedImageFiles(const std::filesystem::path& root, DataCheckReport& report);

} // namespace td::datacheck
