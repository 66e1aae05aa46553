#pragma once
// file::Profiles: the parsed "profiles.xml" of the per-user folder, its list of named player
// profiles and the current one. ProfileProgress reads and writes the current profile's elements.
//
// Saving never loses data: the document is written to a temporary file in the same folder, synced
// and renamed over "profiles.xml" (a process killed at any moment leaves the old or the new file);
// the file it replaces is kept as "profiles.xml.bak". A "profiles.xml" that does not parse is moved
// aside as "profiles.xml.damaged-<n>" (never overwritten) with a log line, and the backup is loaded
// instead, or a fresh document when there is none.
//
// A folder that cannot be written (read-only, full disk) is said once in the log, not at every
// change: while saves fail, a save asked for Soon within retryDelay of the last failed attempt is
// not tried. It returns CV_FAIL like a failed one, and the change waits in the document until a
// later attempt (the next Soon after the delay, or any Now: a level's end, exit) writes it.

#include "Core/App/ResultCode.h"

#include <chrono>
#include <memory>
#include <string>
#include <vector>

namespace tinyxml2 {
class XMLDocument;
class XMLElement;
} // namespace tinyxml2

namespace file {

class Profiles
{
public:
    Profiles();
    ~Profiles();
    Profiles(const Profiles&) = delete;
    Profiles& operator=(const Profiles&) = delete;

    /// (Re)reads "profiles.xml" from the per-user folder and selects the stored current profile.
    /// A missing file starts a document with the default profile (written at the first save).
    void load();
    /// Reads a document from text (a profiles file named on a command line, tests). False, with a
    /// fresh document, when it does not parse.
    bool loadText(const std::string& text);

    /// Makes the profile with that name current, creating it if absent.
    void select(const std::wstring& name);
    /// Renames the current profile.
    void rename(const std::wstring& newName);
    std::wstring currentName() const;
    /// Every profile's name, in document order.
    std::vector<std::wstring> listNames() const;
    /// Deletes the first profile with that name; when it was current, the first remaining (or a
    /// new default one) becomes current.
    void remove(const std::wstring& name);
    enum class SaveWhen
    {
        Soon, // a setting or a step of play: may wait while saves fail
        Now,  // a level's result, exit: always tried
    };
    /// Writes the document (see above). CV_FAIL when it is not written (the first failure logged);
    /// the document in memory and the file on disk then stay as they were. Does nothing when
    /// readOnly is set.
    CVResultEnum save(SaveWhen when = SaveWhen::Now);
    /// Whether the document holds changes that could not be written yet.
    bool unsaved() const { return mUnsaved; }
    /// The document as saved.
    std::string text() const;

    tinyxml2::XMLElement* current() { return mCurrent; }
    tinyxml2::XMLDocument& document() { return *mDoc; }

    /// Set for a file that must never be written (a tool reading a player's profiles).
    bool readOnly = false;
    /// How many times the file was written since this object was made.
    int writes = 0;
    /// How many times writing was tried and failed.
    int failedWrites = 0;
    /// How long Soon saves wait after a failed attempt.
    std::chrono::milliseconds retryDelay{30000};

private:
    void fresh();
    bool parse(const std::string& text);
    void moveAsideDamaged();
    CVResultEnum write();

    std::unique_ptr<tinyxml2::XMLDocument> mDoc;
    tinyxml2::XMLElement* mRoot = nullptr;
    tinyxml2::XMLElement* mCurrent = nullptr;
    bool mFailing = false;
    bool mUnsaved = false;
    std::chrono::steady_clock::time_point mLastFailure{};
};

} // namespace file
