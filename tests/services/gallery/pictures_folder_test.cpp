/*
 * Checks how the pictures folder is found. The first test feeds settings text straight to the
 * parser, while the second goes through the lookup that falls back to Pictures under home or reads
 * user-dirs.dirs from a given config folder. That second test builds its home in a temporary
 * folder, so the result doesn't depend on the user running it.
 */
#include "services/gallery/pictures_folder.h"

#include <gtest/gtest.h>

#include <fstream>

#include "png_bytes.h"

namespace fs = std::filesystem;

namespace {

TEST(PicturesFolder, TheUserDirsFileNamesThePicturesFolder) {
    struct Case {
        const char* text;
        const char* expected;  // "" for nothing
    } cases[] = {
        {"XDG_PICTURES_DIR=\"$HOME/Bilder\"\n", "/home/kid/Bilder"},
        {"# comment\nXDG_MUSIC_DIR=\"$HOME/Music\"\nXDG_PICTURES_DIR=\"/data/photos\"\n",
         "/data/photos"},
        {"XDG_PICTURES_DIR=\"$HOME/\"\n", ""},  // switched off
        {"XDG_PICTURES_DIR=$HOME/Unquoted\n", ""},
        {"XDG_PICTURES_DIR=\"relative/path\"\n", ""},
        {"XDG_PICTURES_DIR=\"$HOMEX/x\"\n", ""},
        {"", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        const auto p = services::picturesDirIn(c.text, "/home/kid");
        // No value becomes "", so the same comparison covers accepted and refused text.
        EXPECT_EQ(p ? p->string() : std::string(), c.expected);
    }
}

TEST(PicturesFolder, WithoutAUserDirsFileItIsPicturesInTheHomeFolder) {
    const fs::path home = gallery_test::freshFolder("home");
    EXPECT_EQ(services::picturesFolderFor(home.c_str(), nullptr), home / "Pictures");
    fs::create_directories(home / "cfg");
    // The unnamed stream closes at the end of this statement, so the text is written out before
    // the lookup below reads it.
    std::ofstream(home / "cfg" / "user-dirs.dirs") << "XDG_PICTURES_DIR=\"$HOME/Fotos\"\n";
    EXPECT_EQ(services::picturesFolderFor(home.c_str(), (home / "cfg").c_str()), home / "Fotos");
    EXPECT_FALSE(services::picturesFolderFor(nullptr, nullptr));
    EXPECT_FALSE(services::picturesFolderFor("relative", nullptr));
    EXPECT_EQ(services::dataGalleryRoot("/d"), fs::path("/d/gallery"));
}

}  // namespace
