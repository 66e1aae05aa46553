// The game as a player installs it: `cmake --install` into a fresh prefix whose path holds a space
// and non-ASCII letters, then the installed program started from a folder outside the build.

#include "ChildProcess.h"
#include "Support/TestPaths.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <sys/stat.h>
#include <vector>

namespace {

using namespace std::chrono_literals;
namespace fs = std::filesystem;
using release::Child;
using release::readFile;

class InstalledGame : public ::testing::Test
{
protected:
    // The cases share the install that the ctest fixture makes (FENROW_INSTALL_ROOT); run on their
    // own, they make one with the same script. Each process has its own scratch folder.
    static void SetUpTestSuite()
    {
        root = testsupport::makeTempDir("install");
        const char* shared = std::getenv("FENROW_INSTALL_ROOT");
        installRoot = shared && *shared ? fs::path(shared) : root / "install";
        if (!fs::exists(installRoot / "prefix.txt"))
        {
            installRoot = root / "install";
            const std::string command = "'" + std::string(FENROW_CMAKE) + "' -DBUILD='" + FENROW_BUILD_DIR +
                                        "' -DROOT='" + installRoot.string() + "' -P '" + FENROW_INSTALL_SCRIPT +
                                        "' > '" + (root / "script.txt").string() + "' 2>&1";
            (void)std::system(command.c_str());
        }
        prefix = readFile(installRoot / "prefix.txt");
        installed = !prefix.empty() && fs::exists(prefix / "bin/fenrow");
    }
    static void TearDownTestSuite() { fs::remove_all(root); }

    void SetUp() override
    {
        ASSERT_TRUE(installed) << readFile(installRoot / "install.txt") << readFile(root / "script.txt");
    }

    /// Runs the installed fenrow from a folder outside the build, with a fresh per-user folder.
    int runInstalled(const std::vector<std::string>& args, const std::string& tag, std::chrono::seconds limit = 60s,
                     const fs::path& program = {})
    {
        const fs::path cwd = root / tag;
        fs::create_directories(cwd);
        home = cwd / "home";
        err = cwd / "err.txt";
        out = cwd / "out.txt";
        Child game({program.empty() ? prefix / "bin/fenrow" : program, args, cwd, home, err, out});
        return game.started() ? game.waitFor(limit) : -1;
    }

    static inline fs::path root;
    static inline fs::path installRoot;
    static inline fs::path prefix;
    static inline bool installed = false;
    fs::path home, err, out;
};

/// The program and arguments of a desktop entry's Exec line, read as a launcher reads them: the
/// value's string escapes first (\\, \s...), then the command line's quoting (double quotes, with
/// a backslash before ", `, $ and \ inside them). Field codes are not expected: empty when found.
std::vector<std::string> execCommand(const std::string& entry)
{
    const std::size_t at = entry.find("\nExec=");
    if (at == std::string::npos)
        return {};
    const std::size_t from = at + 6;
    const std::string raw = entry.substr(from, entry.find('\n', from) - from);
    std::string value;
    for (std::size_t i = 0; i < raw.size(); ++i)
    {
        if (raw[i] != '\\' || i + 1 == raw.size())
        {
            value += raw[i];
            continue;
        }
        const char c = raw[++i];
        value += c == 's' ? ' ' : c == 'n' ? '\n' : c == 't' ? '\t' : c == 'r' ? '\r' : c;
    }
    std::vector<std::string> args;
    std::string arg;
    bool quoted = false, any = false;
    for (std::size_t i = 0; i < value.size(); ++i)
    {
        const char c = value[i];
        if (quoted && c == '\\' && i + 1 < value.size())
            arg += value[++i];
        else if (c == '"')
            quoted = !quoted, any = true;
        else if (c == '%' && i + 1 < value.size() && value[i + 1] == '%')
            arg += value[++i];
        else if (c == '%')
            return {};
        else if (c == ' ' && !quoted)
        {
            if (any || !arg.empty())
                args.push_back(arg);
            arg.clear();
            any = false;
        }
        else
            arg += c, any = true;
    }
    if (quoted)
        return {};
    if (any || !arg.empty())
        args.push_back(arg);
    return args;
}

TEST(DesktopEntryExec, IsReadAsALauncherReadsIt)
{
    struct Case
    {
        const char* line;
        std::vector<std::string> args;
    };
    const Case cases[] = {
        {"Exec=/usr/bin/fenrow", {"/usr/bin/fenrow"}},
        {"Exec=\"/opt/fen row/bin/fenrow\" --level 1", {"/opt/fen row/bin/fenrow", "--level", "1"}},
        {"Exec=\"/a/\\\\$x\\\\\"q\\\\\\\\b%%/fenrow\"", {"/a/$x\"q\\b%/fenrow"}},
        {"Exec=/opt/fen row/bin/fenrow", {"/opt/fen", "row/bin/fenrow"}},
        {"Exec=fenrow %f", {}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(execCommand(std::string("[Desktop Entry]\n") + c.line + "\n"), c.args) << c.line;
}

bool isPng(const fs::path& file)
{
    const std::string bytes = readFile(file);
    return bytes.size() > 24 && bytes.compare(0, 8, "\x89PNG\r\n\x1a\n") == 0;
}

TEST_F(InstalledGame, HoldsProgramsDataIconsManualAndDesktopEntry)
{
    for (const char* program : {"bin/fenrow", "bin/fenrow-tool"})
    {
        struct stat st {};
        ASSERT_EQ(stat((prefix / program).c_str(), &st), 0) << program;
        EXPECT_TRUE(st.st_mode & S_IXUSR) << program;
    }
    // The data folder without the programs the build puts beside it.
    const fs::path data = prefix / "share/fenrow";
    EXPECT_TRUE(fs::is_regular_file(data / "td/strings.csv"));
    EXPECT_TRUE(fs::is_directory(data / "td/levels_normal"));
    EXPECT_FALSE(fs::exists(data / "fenrow"));
    EXPECT_FALSE(fs::exists(data / "fenrow-tool"));

    for (const char* size : {"16x16", "32x32", "48x48", "64x64", "128x128", "256x256"})
        EXPECT_TRUE(isPng(prefix / "share/icons/hicolor" / size / "apps/fenrow.png")) << size;

    // The desktop entry starts the installed program and shows the installed icon.
    const std::string entry = readFile(prefix / "share/applications/fenrow.desktop");
    EXPECT_EQ(entry.rfind("[Desktop Entry]\n", 0), 0u) << entry;
    const std::vector<std::string> keys = {
        "Type=Application\n", "Name=Fenrow\n", "Categories=Game;StrategyGame;\n",
        "TryExec=" + (prefix / "bin/fenrow").string() + "\n",
        "Icon=" + (prefix / "share/icons/hicolor/256x256/apps/fenrow.png").string() + "\n"};
    for (const std::string& key : keys)
        EXPECT_NE(entry.find(key), std::string::npos) << key << "\n" << entry;
    // The prefix holds a space: a launcher must still find one program there, and start it.
    const std::vector<std::string> command = execCommand(entry);
    ASSERT_EQ(command, std::vector<std::string>{(prefix / "bin/fenrow").string()}) << entry;
    ASSERT_EQ(runInstalled({"--headless", "20"}, "desktop", 60s, command[0]), 0) << readFile(err);

    // The manual page names every option that --help lists.
    ASSERT_EQ(runInstalled({"--help"}, "help"), 0) << readFile(err);
    const std::string help = readFile(out);
    const std::string manual = readFile(prefix / "share/man/man6/fenrow.6");
    ASSERT_FALSE(manual.empty());
    std::istringstream words(help);
    std::string word;
    int options = 0;
    while (words >> word)
    {
        if (word.rfind("--", 0) != 0 || word.size() < 3)
            continue;
        // "--level:" in a description names the option "--level".
        word = word.substr(0, word.find_first_not_of("-_abcdefghijklmnopqrstuvwxyz0123456789"));
        ++options;
        std::string escaped = word;
        for (std::size_t at = escaped.find('-'); at != std::string::npos; at = escaped.find('-', at + 2))
            escaped.insert(at, "\\");
        EXPECT_NE(manual.find(escaped), std::string::npos) << word << " is not in the manual page";
    }
    EXPECT_GE(options, 8) << help;
}

TEST_F(InstalledGame, FindsItsDataFromItsOwnPlaceAndDataPathStillWins)
{
    // Started from elsewhere, nothing beside the program: the installed data folder is read.
    ASSERT_EQ(runInstalled({"--headless", "20"}, "headless"), 0) << readFile(err);
    const std::string log = readFile(home / "Brackwen/Fenrow/log.html");
    EXPECT_NE(log.find("the installed data"), std::string::npos) << log;
    EXPECT_EQ(readFile(err).find("Cannot start"), std::string::npos) << readFile(err);

    // A level, drawn through the window back end, from a data path with a space and "ü".
    const fs::path script = root / "level.txt";
    std::ofstream(script) << "90 key escape\n120 quit\n";
    EXPECT_EQ(runInstalled({"--level", "1", "1", "--script", script.string()}, "level", 120s), 0) << readFile(err);
    EXPECT_NE(readFile(home / "Brackwen/Fenrow/log.html").find("Input script ends at frame 120"), std::string::npos);

    // --data_path names another folder: that one is used, even when it is empty.
    const fs::path empty = testsupport::makeTempDir("nodata");
    EXPECT_EQ(runInstalled({"--data_path", empty.string(), "--headless", "5"}, "datapath"), 1);
    EXPECT_NE(readFile(err).find(empty.string()), std::string::npos) << readFile(err);
    fs::remove_all(empty);
}

} // namespace
