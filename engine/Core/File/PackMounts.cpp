/*
 * Turns a mount list (XML naming which content prefix is served from which pack archive) into a
 * prefix-to-archive table, then writes one archive per entry. parseMountList reads and checks the
 * entries. packFromMountList reads the list straight from disk, parses it with parseMountList and
 * hands each pair to writePack. Entries whose prefix or archive could leave the data folder are
 * dropped with a log line instead of failing the whole list.
 */
#include "Core/File/PackMounts.h"

#include "Core/App/Log.h"
#include "Core/File/Archiver.h"
#include "Core/File/FileManager.h"
#include "Core/File/PathUtil.h"
#include "Core/File/XmlReader.h"

#include <tinyxml2.h>

namespace file {
namespace {

// Mount paths stay inside the data folder: no absolute paths and no ".." segments.
bool isInsideDataFolder(const std::wstring& path)
{
    // Backslashes are turned into "/" first, so "\x" and "C:\x" are caught by the same checks as
    // "/x" and "C:/x". An empty path, which is what a missing attribute gives, is refused here
    // too.
    const std::wstring p = toForwardSlashes(path);
    if (p.empty() || p[0] == L'/' || (p.size() > 1 && p[1] == L':'))
        return false;
    std::size_t start = 0;
    // The loop uses "<=" so the last segment is checked even when the path has no "/". Only a
    // whole segment equal to ".." is refused: "a/../b" fails at its second segment, while "a..b/c"
    // passes.
    while (start <= p.size())
    {
        std::size_t end = p.find(L'/', start);
        if (end == std::wstring::npos)
            end = p.size();
        if (p.compare(start, end - start, L"..") == 0)
            return false;
        start = end + 1;
    }
    return true;
}

} // namespace

CVResultEnum parseMountList(const std::string& xmlText, const std::wstring& nameForLog, MountTable& out)
{
    tinyxml2::XMLDocument doc;
    if (!xml::parse(doc, xmlText, nameForLog))
        return CV_FAIL;
    const tinyxml2::XMLElement* root = doc.FirstChildElement("Packs");
    if (!root)
    {
        CV_LOG_ERROR(L"Mount list '%s' has no \"Packs\" element\n", nameForLog);
        return CV_FAIL;
    }
    for (const tinyxml2::XMLElement* e = root->FirstChildElement("Pack"); e; e = e->NextSiblingElement("Pack"))
    {
        // normalizeFolder appends "/", so prefix="td" and prefix="td\" both become the key "td/".
        const std::wstring prefix = normalizeFolder(xml::wstrAttr(e, "prefix"));
        const std::wstring archive = toForwardSlashes(xml::wstrAttr(e, "archive"));
        if (!isInsideDataFolder(prefix) || !isInsideDataFolder(archive))
        {
            CV_LOG_ERROR(L"Mount list '%s': entry prefix='%s' archive='%s' skipped (paths must be relative to the "
                         L"data folder)\n",
                         nameForLog, prefix, archive);
            continue;
        }
        // A later entry with the same prefix replaces the earlier one's archive.
        out[prefix] = archive;
    }
    return CV_OK;
}

CVResultEnum packFromMountList(const std::wstring& mountListPath)
{
    FileManager& fm = FileManager::instance();
    std::string text;
    // The list is read from disk: it is a file of the data tree, never one of its packs.
    auto stream = std::make_unique<base::FileStream>();
    if (stream->open(toWide(fm.nativePath(mountListPath)), AccessRead, OpenExisting) != CV_OK ||
        base::readWhole(*stream, text) != CV_OK)
    {
        CV_LOG_ERROR(L"Cannot read the mount list '%s'\n", mountListPath);
        return CV_FAIL;
    }
    MountTable mounts;
    // A malformed list stops here before any archive is written. A list whose entries were all
    // skipped gives an empty table and continues.
    CV_RETURN_IF_FAILED(parseMountList(text, mountListPath, mounts));
    if (mounts.empty())
        CV_LOG(L"Mount list '%s' names no packs\n", mountListPath);
    CVResultEnum result = CV_OK;
    // Every entry is attempted even after a failure, so one bad folder does not stop the other
    // packs. The overall result still reports CV_FAIL.
    for (const auto& [prefix, archive] : mounts)
    {
        if (writePack(prefix, archive) != CV_OK)
            result = CV_FAIL;
        else
            CV_LOG(L"Packed '%s' into '%s'\n", prefix, archive);
    }
    return result;
}

} // namespace file
