// The desktop's link opener: started without a shell, the link its one argument, and a
// program that cannot be started says why.
#include "frontend/link_opener.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>

namespace frontend {
namespace {

namespace fs = std::filesystem;

TEST(LinkOpener, TheLinkIsOneArgumentAndNothingInItRunsAsACommand) {
    const fs::path dir = fs::temp_directory_path() / ("salon_opener_" + std::to_string(getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);
    const fs::path opener = dir / "opener";
    {
        // The inner block closes the stream before the script is started: the text is flushed, and
        // a system may refuse to run a file still open for writing.
        std::ofstream script(opener);
        // Records the argument count and the first argument. The rename makes "seen" appear only
        // once complete, so the polling below cannot read half of it.
        script << "#!/bin/sh\nprintf '%s\\n' \"$#\" \"$1\" > '" << (dir / "seen").string()
               << ".tmp' && mv '" << (dir / "seen").string() << ".tmp' '" << (dir / "seen").string()
               << "'\n";
    }
    fs::permissions(opener, fs::perms::owner_all);
    // A shell reading this link would split it at the semicolon and create "pwned".
    const std::string link =
        "https://example.org/?a=1;touch " + (dir / "pwned").string() + "&b=$(id) `id` | x";
    LinkOpener o;
    std::string why;
    ASSERT_TRUE(o.open(link, &why, opener.c_str())) << why;
    // The script runs in its own process, so its result is polled for, up to 200 times 10 ms.
    for (int i = 0; i < 200 && !fs::exists(dir / "seen"); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    std::ifstream seen(dir / "seen");
    std::stringstream text;
    text << seen.rdbuf();
    EXPECT_EQ(text.str(), "1\n" + link + "\n");
    EXPECT_FALSE(fs::exists(dir / "pwned"));
    for (int i = 0; i < 200 && o.running() > 0; ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    EXPECT_EQ(o.running(), 0u) << "the finished opener was reaped";

    // The file does not exist, so the start itself has to fail and fill in why.
    EXPECT_FALSE(o.open("https://example.org", &why, (dir / "missing").c_str()));
    EXPECT_NE(why.find("cannot start"), std::string::npos) << why;
    fs::remove_all(dir);
}

}  // namespace
}  // namespace frontend
