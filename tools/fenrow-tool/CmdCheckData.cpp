// check-data: compares a data folder with what the game reads and lists every missing or
// malformed item. Exit status 1 when anything required is missing.
//
//   fenrow-tool check-data [--data_path D] [--errors-only]

#include "Commands.h"
#include "ToolCommon.h"

#include "td/Manifest/TDDataCheck.h"

#include <cstdio>

namespace tool {

int cmdCheckData(const Args& argsIn)
{
    Args args = argsIn;
    std::string dataPath;
    bool missingValue = false;
    if (!takeOption(args, "--data_path", dataPath, &missingValue))
    {
        if (missingValue)
            return fail("--data_path needs a folder");
        dataPath = executableFolder();
    }
    const bool errorsOnly = takeFlag(args, "--errors-only");
    if (rejectUnknownOptions(args))
        return 1;
    if (!args.empty())
        return fail("check-data takes no arguments besides its options");

    const td::DataCheckReport report = td::checkDataFolder(dataPath);
    for (const td::DataIssue& issue : report.issues)
    {
        if (errorsOnly && !issue.required)
            continue;
        std::printf("%s: %s: %s\n", issue.required ? "error" : "warning", issue.where.c_str(), issue.what.c_str());
    }
    std::printf("check-data: %s: %d error(s), %d warning(s)\n", dataPath.c_str(), report.errorCount(), report.warningCount());
    return report.passed() ? 0 : 1;
}

} // namespace tool
