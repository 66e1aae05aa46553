#pragma once
// The platform file handle behind base::FileStream, chosen here for the whole engine.

#include "Core/File/Posix/FileHandlePosix.h"

namespace file {

using FileHandle = FileHandlePosix;

} // namespace file
