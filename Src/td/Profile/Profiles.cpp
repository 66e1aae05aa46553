/*
 * Keeps the player profiles as one tinyxml2 document: a "Profiles" root holds "Profile" elements,
 * the root's currentProfile attribute names the selected one, and mCurrent points at its element.
 * Loading tries the user file first, then its backup, then a fresh document that holds only the
 * default profile. parse builds into a separate document, so a failed parse leaves the held one as
 * it was. save holds back repeated attempts while writes fail, and write keeps the file it
 * replaces as the backup when that file still parses.
 */
#include "td/Profile/Profiles.h"

#include "Core/App/Log.h"
#include "Core/File/FileManager.h"
#include "Core/File/UserDataFileContainer.h"
#include "td/Data/DataFiles.h"
#include "td/Data/GameConstants.h"

#include <tinyxml2.h>

namespace file {
namespace {

// Names relative to the per-user root; the full path is getRootPath() followed by these.
const std::wstring kFile = td::widen(td::kProfilesFile);
const std::wstring kBackup = kFile + L".bak";

std::string toUtf8(const std::wstring& s)
{
    return td::narrow(s);
}

} // namespace

// The document is never empty: even before load, it holds the default profile as current.
Profiles::Profiles() : mDoc(std::make_unique<tinyxml2::XMLDocument>())
{
    fresh();
}

// Reports changes that no save managed to write, except for a read-only object, which never
// writes.
Profiles::~Profiles()
{
    if (mUnsaved && !readOnly)
        CV_LOG_ERROR(L"The latest progress could not be saved to '%s%s'\n",
                     UserDataFileContainer::instance().getRootPath(), kFile);
}

// mRoot is set before select runs, so the select call does not come back into fresh.
void Profiles::fresh()
{
    mDoc = std::make_unique<tinyxml2::XMLDocument>();
    mRoot = mDoc->NewElement("Profiles");
    mDoc->InsertEndChild(mRoot);
    mCurrent = nullptr;
    select(td::widen(td::kDefaultProfileName));
}

// Parses into a separate document; on failure the held document and mCurrent stay untouched.
bool Profiles::parse(const std::string& text)
{
    auto doc = std::make_unique<tinyxml2::XMLDocument>();
    if (doc->Parse(text.data(), text.size()) != tinyxml2::XML_SUCCESS)
        return false;
    tinyxml2::XMLElement* root = doc->FirstChildElement("Profiles");
    if (!root)
        return false;
    mDoc = std::move(doc);
    mRoot = root;
    mCurrent = nullptr;
    const char* cur = mRoot->Attribute("currentProfile");
    // A file without currentProfile selects the default name, and select adds that profile when
    // the file lacks it.
    select(td::widen(cur ? cur : td::kDefaultProfileName));
    return true;
}

bool Profiles::loadText(const std::string& text)
{
    if (parse(text))
        return true;
    fresh();
    return false;
}

// Uses the first free suffix, for example ".damaged-3" when 1 and 2 exist, so an earlier damaged
// copy is never replaced. When all 9999 names are taken, nothing is moved or logged.
void Profiles::moveAsideDamaged()
{
    UserDataFileContainer& user = UserDataFileContainer::instance();
    const std::wstring root = user.getRootPath();
    for (int n = 1; n < 10000; ++n)
    {
        const std::wstring aside = kFile + L".damaged-" + std::to_wstring(n);
        if (user.fileExists(aside))
            continue;
        if (FileManager::instance().renameFile(root + kFile, root + aside) == CV_OK)
            CV_LOG_ERROR(L"'%s' cannot be read; it is kept as '%s' and the backup or a new file is used\n",
                         root + kFile, aside);
        else
            CV_LOG_ERROR(L"'%s' cannot be read and cannot be moved aside\n", root + kFile);
        return;
    }
}

void Profiles::load()
{
    UserDataFileContainer& user = UserDataFileContainer::instance();
    std::string text;
    if (user.readFile(kFile, text) == CV_OK)
    {
        // A file that cannot be read at all (missing) goes straight to the backup; only a file
        // that was read but does not parse is moved aside.
        if (parse(text))
            return;
        // A damaged file is kept for the player, never written over.
        moveAsideDamaged();
    }
    if (user.readFile(kBackup, text) == CV_OK && parse(text))
    {
        CV_LOG(L"profiles read from the backup '%s'\n", kBackup);
        return;
    }
    fresh();
}

// Finds the first "Profile" whose name equals the UTF-8 form of name; when none matches, a new
// element is appended. Either way the root's currentProfile is updated.
void Profiles::select(const std::wstring& name)
{
    if (!mRoot)
        fresh();
    const std::string n = toUtf8(name);
    mCurrent = nullptr;
    for (tinyxml2::XMLElement* p = mRoot->FirstChildElement("Profile"); p; p = p->NextSiblingElement("Profile"))
    {
        const char* pn = p->Attribute("name");
        if (pn && n == pn)
        {
            mCurrent = p;
            break;
        }
    }
    if (!mCurrent)
    {
        mCurrent = mDoc->NewElement("Profile");
        mCurrent->SetAttribute("name", n.c_str());
        mRoot->InsertEndChild(mCurrent);
    }
    // Copies from the element rather than from n, so root and element hold the same stored string.
    mRoot->SetAttribute("currentProfile", mCurrent->Attribute("name"));
}

// The root attribute changes too, so a reload selects the renamed profile.
void Profiles::rename(const std::wstring& newName)
{
    if (!mCurrent)
        return;
    const std::string n = toUtf8(newName);
    mCurrent->SetAttribute("name", n.c_str());
    mRoot->SetAttribute("currentProfile", n.c_str());
}

std::wstring Profiles::currentName() const
{
    const char* n = mCurrent ? mCurrent->Attribute("name") : nullptr;
    return n ? td::widen(n) : std::wstring();
}

std::vector<std::wstring> Profiles::listNames() const
{
    std::vector<std::wstring> out;
    for (const tinyxml2::XMLElement* p = mRoot->FirstChildElement("Profile"); p; p = p->NextSiblingElement("Profile"))
        out.push_back(td::widen(p->Attribute("name") ? p->Attribute("name") : ""));
    return out;
}

// Only the first match is removed. The loop returns at once, because DeleteChild frees p.
void Profiles::remove(const std::wstring& name)
{
    const std::string n = toUtf8(name);
    for (tinyxml2::XMLElement* p = mRoot->FirstChildElement("Profile"); p; p = p->NextSiblingElement("Profile"))
    {
        const char* pn = p->Attribute("name");
        if (!pn || n != pn)
            continue;
        const bool wasCurrent = p == mCurrent;
        mRoot->DeleteChild(p);
        if (wasCurrent)
        {
            mCurrent = nullptr;
            const tinyxml2::XMLElement* first = mRoot->FirstChildElement("Profile");
            const char* fn = first ? first->Attribute("name") : nullptr;
            // The first remaining profile becomes current; when none is left, select creates the
            // default one.
            select(td::widen(fn ? fn : td::kDefaultProfileName));
        }
        return;
    }
}

std::string Profiles::text() const
{
    tinyxml2::XMLPrinter printer;
    mDoc->Print(&printer);
    // CStrSize counts the terminating zero, so it is dropped: a printed size of 12 yields 11
    // characters.
    return std::string(printer.CStr(), static_cast<size_t>(printer.CStrSize() > 0 ? printer.CStrSize() - 1 : 0));
}

// mUnsaved is set before trying, and only a successful write clears it. While writes fail, a Soon
// save within retryDelay (30000 ms by default) of the last failure returns CV_FAIL without
// touching the disk: at 10 s it is skipped, at 31 s it is tried.
CVResultEnum Profiles::save(SaveWhen when)
{
    if (readOnly)
        return CV_OK;
    mUnsaved = true;
    if (mFailing && when == SaveWhen::Soon && std::chrono::steady_clock::now() - mLastFailure < retryDelay)
        return CV_FAIL;
    return write();
}

CVResultEnum Profiles::write()
{
    UserDataFileContainer& user = UserDataFileContainer::instance();
    const std::wstring path = user.getRootPath() + kFile;
    const std::string bytes = text();
    // The file being replaced becomes the backup, but only a readable one.
    std::string previous;
    std::wstring backupFailure;
    // Backing up only when the content differs keeps an older distinct version as backup across
    // saves that change nothing.
    if (user.readFile(kFile, previous) == CV_OK && previous != bytes)
    {
        tinyxml2::XMLDocument check;
        // A damaged file is never made the backup, so the backup always parses with a "Profiles"
        // root.
        if (check.Parse(previous.data(), previous.size()) == tinyxml2::XML_SUCCESS &&
            check.FirstChildElement("Profiles"))
            (void)user.writeFile(kBackup, previous, &backupFailure);
    }
    std::wstring why;
    if (user.writeFile(kFile, bytes, &why) != CV_OK)
    {
        ++failedWrites;
        mLastFailure = std::chrono::steady_clock::now();
        // Only the first failure in a row is logged; mFailing stays set until a write succeeds.
        if (!mFailing)
            CV_LOG_ERROR(L"Cannot write '%s': %s. Progress is kept while the game runs and saved as soon as writing "
                         L"works again (tried at most every %d s, at each level's end and at exit)\n",
                         path, why, static_cast<int>(retryDelay.count() / 1000));
        mFailing = true;
        return CV_FAIL;
    }
    if (mFailing)
        CV_LOG(L"'%s' is written again: progress is saved\n", path);
    // A backup failure is reported only once the main file is written, and it does not fail the
    // save.
    if (!backupFailure.empty())
        CV_LOG_ERROR(L"Cannot keep the backup '%s%s': %s\n", user.getRootPath(), kBackup, backupFailure);
    mFailing = false;
    mUnsaved = false;
    ++writes;
    return CV_OK;
}

} // namespace file
