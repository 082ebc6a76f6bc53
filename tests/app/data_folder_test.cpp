// Where the salon command keeps its files: the user's data folder, or the one --data-dir
// names; with no folder of the user's it does not start, rather than write elsewhere.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "app/app.h"
#include "app/demo_scenes.h"
#include "engine/core/world.h"
#include "engine/prefs/prefs.h"
#include "scenes/level_scenes.h"

namespace {

namespace fs = std::filesystem;
using frontend::kExitOk;
using frontend::kExitUsage;

// An environment variable set (or unset) for a while, then put back.
class ScopedEnv {
  public:
    // No value means the variable is removed, while an empty string sets it to empty; the cases
    // below rely on the difference. Only the pointer to the name is kept, so the name must outlive
    // the object, as a literal does.
    ScopedEnv(const char* name, const std::optional<std::string>& value) : name_(name) {
        // The old value is copied into a string before the change, because setenv and unsetenv may
        // invalidate the pointer that getenv returned.
        if (const char* old = std::getenv(name)) old_ = old;
        if (value)
            ::setenv(name, value->c_str(), 1);
        else
            ::unsetenv(name);
    }
    ~ScopedEnv() {
        if (old_)
            ::setenv(name_, old_->c_str(), 1);
        else
            ::unsetenv(name_);
    }
    // A copy would put the old value back a second time, possibly over a later change.
    ScopedEnv(const ScopedEnv&) = delete;
    ScopedEnv& operator=(const ScopedEnv&) = delete;

  private:
    const char* name_;
    std::optional<std::string> old_;
};

// The current folder changed for a while, then put back.
class ScopedCwd {
  public:
    // The old folder is stored before the body moves to the new one. If the move throws, the
    // destructor does not run, and none is needed since nothing has changed.
    explicit ScopedCwd(const fs::path& dir) : old_(fs::current_path()) { fs::current_path(dir); }
    ~ScopedCwd() { fs::current_path(old_); }

  private:
    fs::path old_;
};

struct CommandRun {
    int code = -1;
    std::string out, err;
};

// Runs the command; `passwordHome` stands for the user's entry in the password database.
CommandRun runCommand(std::vector<const char*> args, std::string passwordHome = "") {
    args.insert(args.begin(), "salon");
    frontend::RunOptions options;
    options.passwordHome = passwordHome;
    std::ostringstream out, err;
    CommandRun r;
    // A code from the parser means the command is already settled, as with help or a bad argument,
    // and no scene is run. No code means the options are complete and the run itself gives the
    // result.
    if (auto code = frontend::parseCommandLine(static_cast<int>(args.size()), args.data(), options,
                                               out, err))
        r.code = *code;
    else
        r.code = frontend::runSalon(options, frontend::registerDemoScenes, out, err);
    r.out = out.str();
    r.err = err.str();
    return r;
}

TEST(DataFolder, IsTheUsersOrTheOneNamedAndNeverTheCurrentOrATemporaryOne) {
    // Found before any case sets TMPDIR, which temp_directory_path reads. Worked out inside a
    // case, the root would move into that case's own temporary folder.
    const fs::path root =
        fs::temp_directory_path() / ("salon_data_folder_" + std::to_string(::getpid()));
    fs::remove_all(root);
    const fs::path home = root / "home", xdg = root / "xdg", given = root / "given",
                   pw = root / "pw";
    // In xdg and home, no value stands for an unset variable. In folder, no value stands for a
    // refusal: the command must then write nothing and explain itself on the error stream.
    struct Case {
        const char* what;
        std::optional<std::string> xdg, home;
        bool dataDirArg;
        int code;
        std::optional<fs::path> folder;  // where the log goes
        std::string passwordHome = "";
    };
    const std::string homeDir = home.string(), xdgDir = xdg.string();
    // Where the data goes when XDG_DATA_HOME is unset, empty or relative and HOME is an absolute
    // path.
    const fs::path homeData = home / ".local" / "share" / "salon";
    const Case cases[] = {
        {"absolute XDG_DATA_HOME", xdgDir, homeDir, false, kExitOk, xdg / "salon"},
        {"relative XDG_DATA_HOME", "reldir", homeDir, false, kExitOk, homeData},
        {"empty XDG_DATA_HOME", "", homeDir, false, kExitOk, homeData},
        {"HOME only", std::nullopt, homeDir, false, kExitOk, homeData},
        {"relative XDG_DATA_HOME, no HOME", "reldir", std::nullopt, false, kExitUsage, {}},
        {"relative HOME only", std::nullopt, "relhome", false, kExitUsage, {}},
        {"neither", std::nullopt, std::nullopt, false, kExitUsage, {}},
        {"neither, with --data-dir", std::nullopt, std::nullopt, true, kExitOk, given},
        {"empty both, with --data-dir", "", "", true, kExitOk, given},
        {"neither, a home in the password database", std::nullopt, std::nullopt, false, kExitOk,
         pw / ".local" / "share" / "salon", pw.string()},
        {"HOME wins over the password database", std::nullopt, homeDir, false, kExitOk, homeData,
         pw.string()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Clears what the case before wrote, so that the checks for existing files speak of this
        // case alone. Only cwd and tmp are made again; the data folder is left for the command to
        // create.
        fs::remove_all(root);
        const fs::path cwd = root / "cwd", tmp = root / "tmp";
        fs::create_directories(cwd);
        fs::create_directories(tmp);
        // These put the variables back at the end of each pass, so no case sees the settings of
        // another.
        const ScopedEnv xdgEnv("XDG_DATA_HOME", c.xdg), homeEnv("HOME", c.home),
            tmpEnv("TMPDIR", tmp.string());
        // Destroyed at the end of the pass, so the process has left this folder before remove_all
        // deletes it.
        const ScopedCwd inCwd(cwd);
        std::vector<const char*> args{"--list-scenes"};
        // The argument list keeps bare pointers, so this string has to live until the command has
        // run and cannot move inside the if.
        const std::string givenDir = given.string();
        if (c.dataDirArg) args.insert(args.end(), {"--data-dir", givenDir.c_str()});
        const CommandRun r = runCommand(args, c.passwordHome);
        EXPECT_EQ(r.code, c.code) << r.err;
        if (c.folder) {
            EXPECT_TRUE(fs::exists(*c.folder / "log.txt")) << c.folder->string();
            EXPECT_NE(r.out.find("Demo"), std::string::npos) << r.out;
        } else {
            // The refusal has to name both ways out, the option and the variable.
            EXPECT_NE(r.err.find("--data-dir"), std::string::npos) << r.err;
            EXPECT_NE(r.err.find("XDG_DATA_HOME"), std::string::npos) << r.err;
            EXPECT_TRUE(r.out.empty()) << r.out;
            for (const fs::path& dir : {home, xdg, given, pw})
                EXPECT_FALSE(fs::exists(dir)) << "nothing written in " << dir.string();
        }
        // Holds for accepted and refused cases alike, including those with a relative path, which
        // would otherwise end up under the current folder.
        EXPECT_TRUE(fs::is_empty(cwd)) << "nothing in the current folder";
        EXPECT_TRUE(fs::is_empty(tmp)) << "nothing in the temporary folder";
    }
    fs::remove_all(root);
}

TEST(DataFolder, ASharedOrSystemFolderIsRefusedAndNothingIsWrittenThere) {
    const fs::path root =
        fs::temp_directory_path() / ("salon_data_refused_" + std::to_string(::getpid()));
    fs::remove_all(root);
    const fs::path shared = root / "shared";
    fs::create_directories(shared);
    // Set explicitly because the umask limits what create_directories grants. This is the usual
    // mode of a shared temporary folder, and the sticky bit must not make it acceptable.
    fs::permissions(shared, fs::perms::all | fs::perms::sticky_bit);
    struct Case {
        std::string dir;
        const char* why;
    };
    // The last path checks that ".." is resolved before the folder is judged. With /tmp as the
    // temporary folder it climbs from shared to root, to /tmp and to /, and so ends at /proc.
    const Case cases[] = {
        {shared.string(), "other users may write into it"},
        {"/", "it is a system folder"},
        {"/etc/salon", "it is a system folder"},
        {(shared / ".." / ".." / ".." / "proc").string(), "it is a system folder"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.dir);
        const CommandRun r = runCommand({"--list-scenes", "--data-dir", c.dir.c_str()});
        EXPECT_EQ(r.code, frontend::kExitIo);
        // The whole message is compared, so it must quote the folder as the user typed it, not in
        // its resolved form.
        EXPECT_EQ(r.err, std::string("salon: cannot use the data folder '")
                             .append(c.dir)
                             .append("': ")
                             .append(c.why)
                             .append("\n"));
        EXPECT_TRUE(r.out.empty()) << r.out;
    }
    // The refusal must come before the log is opened, or a log.txt would already be lying in the
    // folder.
    EXPECT_TRUE(fs::is_empty(shared));
    EXPECT_FALSE(fs::exists("/log.txt"));
    EXPECT_FALSE(fs::exists("/etc/salon"));
    fs::remove_all(root);
}

TEST(DataFolder, HelpSaysWhenTheCommandRefusesToStart) {
    const CommandRun help = runCommand({"--help"});
    EXPECT_EQ(help.code, kExitOk);
    EXPECT_NE(help.out.find("2 bad argument (or no data folder"), std::string::npos) << help.out;
    EXPECT_NE(help.out.find("required when neither is an absolute path"), std::string::npos)
        << help.out;
}

TEST(DataFolder, TheStoreThereIsOpenedAtStartSoWhatAnEarlierRunKeptIsReadAndKept) {
    const fs::path dir =
        fs::temp_directory_path() / ("salon_data_store_" + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);
    // Leaves access to the owner alone, since the command refuses a folder that other users may
    // write into.
    fs::permissions(dir, fs::perms::owner_all);
    {
        // The inner scope ends this store before the command opens the same folder.
        eng::World earlier;
        eng::Prefs store(earlier);
        ASSERT_TRUE(store.open(dir));
        store.setFloat("Music", 0.3f);
    }
    const std::string d = dir.string();
    // Built by hand because runCommand registers the demo scenes, and this run needs a real level.
    std::vector<const char*> args{"salon",     "--headless", "--scene",    "Customer1",
                                  "--seconds", "0.2",        "--data-dir", d.c_str()};
    frontend::RunOptions options;
    std::ostringstream out, err;
    ASSERT_FALSE(
        frontend::parseCommandLine(static_cast<int>(args.size()), args.data(), options, out, err));
    ASSERT_EQ(frontend::runSalon(options, scenes::registerLevelScenes, out, err), kExitOk)
        << err.str();
    // A new world and store see only what is on disk, not anything the earlier store still had in
    // memory.
    eng::World later;
    eng::Prefs store(later);
    ASSERT_TRUE(store.open(dir));
    EXPECT_FLOAT_EQ(store.getFloat("Music"), 0.3f) << "the earlier run's music level was read";
    EXPECT_FLOAT_EQ(store.getFloat("Sound"), 1.0f) << "the first level of sound was kept";
    fs::remove_all(dir);
}

}  // namespace
