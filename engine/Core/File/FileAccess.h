#pragma once
// How a file is opened: what may be done with it, and what happens when it exists or not.

namespace file {

enum FileAccess : int
{
    AccessRead = 0,
    AccessWrite = 1,
    /// Read and write; other openers may read and write the same file meanwhile.
    AccessReadWrite = 2,
};

enum FileDisposition : int
{
    CreateOrTruncate = 0,
    CreateIfAbsent = 1,
    OpenExisting = 2,
};

} // namespace file
