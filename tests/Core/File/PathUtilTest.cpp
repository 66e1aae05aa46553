/*
 * Table-driven checks of the path helpers, with each case pairing a helper with an input and its
 * expected output, and SCOPED_TRACE labels failures with the helper's name.
 */
#include "Core/File/PathUtil.h"

#include <gtest/gtest.h>

namespace {

using namespace file;

TEST(PathUtil, Helpers)
{
    struct Case
    {
        std::wstring (*fn)(const std::wstring&);
        const char* name;
        std::wstring in;
        std::wstring out;
    };
    // normalizeFolder turns backslashes into '/', merges repeated separators, adds one trailing
    // '/', and turns a string of only separators into empty. directoryOf keeps the last separator
    // of either kind, and extensionOf looks only in the last segment, so "a.d/b" has none.
    const Case cases[] = {
        {normalizeFolder, "normalizeFolder", L"C:\\x\\\\", L"C:/x/"},
        {normalizeFolder, "normalizeFolder", L"", L""},
        {normalizeFolder, "normalizeFolder", L"//\\", L""},
        {normalizeFolder, "normalizeFolder", L"data\\levels", L"data/levels/"},
        {normalizeFolder, "normalizeFolder", L"td/", L"td/"},
        {directoryOf, "directoryOf", L"td/ui\\b.png", L"td/ui\\"},
        {directoryOf, "directoryOf", L"b.png", L""},
        {fileNameOf, "fileNameOf", L"td\\ui/b.png", L"b.png"},
        {fileNameOf, "fileNameOf", L"b.png", L"b.png"},
        {fileNameOf, "fileNameOf", L"td/", L""},
        {baseNameOf, "baseNameOf", L"a/b.c.png", L"b.c"},
        {baseNameOf, "baseNameOf", L"a.d/b", L"b"},
        {baseNameOf, "baseNameOf", L"été.ogg", L"été"},
        {extensionOf, "extensionOf", L"a/b.c.png", L".png"},
        {extensionOf, "extensionOf", L"a.d/b", L""},
        {extensionOf, "extensionOf", L"a.d\\b", L""},
        {stripTrailingSeparators, "stripTrailingSeparators", L"a/b/\\/", L"a/b"},
        {stripTrailingSeparators, "stripTrailingSeparators", L"\\/", L""},
        {toForwardSlashes, "toForwardSlashes", L"a\\b\\c", L"a/b/c"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message() << c.name);
        EXPECT_EQ(c.fn(c.in), c.out);
    }
}

} // namespace
