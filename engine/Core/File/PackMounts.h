#pragma once
// The mount list of a data folder ("data/packs.xml"): which content prefixes are served from which
// pack archives. Read when the data folder is set; `fenrow --pack <mount list>` writes the archives.

#include "Core/App/ResultCode.h"

#include <string>

namespace file {

/// Writes one pack archive per entry of the mount list at the given path (relative to the data
/// folder or absolute), each from the folder of its prefix. Returns CV_OK when all were written.
CVResultEnum packFromMountList(const std::wstring& mountListPath);

} // namespace file
