#pragma once
// The per-user folder (profiles, log): a container whose paths are relative to that folder. Every
// operation puts the folder in front of its path and asks the file manager. Files written here go
// through writeFile, which replaces them atomically so that saved player data is never half written.

#include "Core/App/Singletone.h"
#include "Core/File/Container.h"

#include <string>

namespace file {

class UserDataFileContainer final : public base::Singletone<UserDataFileContainer>, public FileContainer
{
public:
    UserDataFileContainer();
    ~UserDataFileContainer() override;

    /// Stores the folder (a trailing "/" is added when missing) and creates it when absent; the
    /// temporary files that saves cut off by a kill left there are removed.
    /// CV_FAIL when it cannot be made or written into; the folder is stored anyway, so that what
    /// it already holds can still be read.
    CVResultEnum setPath(const std::wstring& folder);
    std::wstring getRootPath() const override { return mRoot; }

    std::unique_ptr<FileInfo> open(const std::wstring& path, const ExtensionList& extensions = {},
                                   int* index = nullptr) override;
    std::unique_ptr<base::Stream> openStream(const std::wstring& path) override;
    CVResultEnum listFiles(const std::wstring& folder, std::vector<std::wstring>& out, bool recursive,
                           bool relative) override;
    CVResultEnum listFolders(const std::wstring& folder, std::vector<std::wstring>& out, bool relative) override;
    bool fileExists(const std::wstring& path, const ExtensionList& extensions = {}, int* index = nullptr) override;
    bool folderExists(const std::wstring& path) override;

    /// The whole file, CV_FAIL (not logged) when missing or unreadable.
    CVResultEnum readFile(const std::wstring& path, std::string& out);
    /// Replaces the file atomically (see writeFileAtomic). CV_FAIL on failure, with the reason
    /// logged, or given in *why when why is set.
    CVResultEnum writeFile(const std::wstring& path, const std::string& bytes, std::wstring* why = nullptr);
    CVResultEnum deleteFile(const std::wstring& path);

protected:
    CVResultEnum listFilesHere(const std::wstring& outputFolder, const std::wstring& folder,
                               const std::wstring& subPath, bool recursive, std::vector<std::wstring>& out,
                               bool relative) override;
    CVResultEnum listFoldersHere(const std::wstring& outputFolder, const std::wstring& folder,
                                 std::vector<std::wstring>& out, bool relative) override;
    bool fileExistsHere(const std::wstring& path, const ExtensionList& extensions, int* index) override;
    bool folderExistsHere(const std::wstring& path) override;

private:
    std::wstring full(const std::wstring& path) const { return mRoot + path; }

    std::wstring mRoot;
};

} // namespace file
