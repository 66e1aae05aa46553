#pragma once
// The mount list of a data folder ("data/packs.xml"): which content prefixes are served from which
// pack archives. Read when the data folder is set; `fenrow --pack <mount list>` writes the archives.
//
//   <Packs>
//     <Pack prefix="td/" archive="td.cvpack"/>
//   </Packs>
//
// Both attributes are paths relative to the data folder. The prefix names a folder (a trailing "/"
// is added when missing); the archive holds that folder's files under names relative to it.

#include "Core/App/ResultCode.h"
#include "Core/File/Container.h"

#include <string>

namespace file {

/// The data folder's own mount list, read by FileManager::setDataPath.
inline constexpr const wchar_t* kMountListPath = L"data/packs.xml";

/// Parses a mount list. Entries with a missing, absolute or ".." path are left out with a log line.
/// CV_FAIL (logged) when the text is not a well-formed list.
CVResultEnum parseMountList(const std::string& xml, const std::wstring& nameForLog, MountTable& out);

/// Writes one pack archive per entry of the mount list at the given path (relative to the data
/// folder or absolute), each from the folder of its prefix. Returns CV_OK when all were written.
CVResultEnum packFromMountList(const std::wstring& mountListPath);

} // namespace file
