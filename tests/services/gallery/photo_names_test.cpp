/*
 * Checks the rules for photo names: the time stamp that forms a name, the number added when a name
 * is taken, and the folder or prefix texts that are refused. The functions work on plain values,
 * so no files are needed.
 */
#include "services/gallery/photo_names.h"

#include <gtest/gtest.h>

namespace {

// std::tm counts years from 1900 and months from 0, hence the two subtractions.
std::tm at(int y, int mo, int d, int h, int mi, int s) {
    std::tm t{};
    t.tm_year = y - 1900;
    t.tm_mon = mo - 1;
    t.tm_mday = d;
    t.tm_hour = h;
    t.tm_min = mi;
    t.tm_sec = s;
    return t;
}

TEST(PhotoNames, APhotoIsNamedByItsPrefixAndTheLocalTime) {
    EXPECT_EQ(services::photoFileName("Salon_", at(2024, 3, 3, 14, 5, 9)),
              "Salon_2024-03-03_14-05-09.png");
    EXPECT_EQ(services::photoFileName("", at(1999, 12, 31, 23, 59, 59)), "1999-12-31_23-59-59.png");
}

TEST(PhotoNames, ATakenNameGetsTheNextNumberBeforeItsExtension) {
    // Number 1 means the plain name, so the first duplicate is numbered 2. Without an extension
    // the number goes at the end.
    struct Case {
        const char* name;
        int n;
        const char* expected;
    } cases[] = {
        {"Salon_2024-03-03_14-05-09.png", 1, "Salon_2024-03-03_14-05-09.png"},
        {"Salon_2024-03-03_14-05-09.png", 2, "Salon_2024-03-03_14-05-09_2.png"},
        {"Salon_2024-03-03_14-05-09.png", 13, "Salon_2024-03-03_14-05-09_13.png"},
        {"noextension", 3, "noextension_3"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.expected);
        EXPECT_EQ(services::numberedName(c.name, c.n), c.expected);
    }
}

TEST(PhotoNames, ANamePartThatCouldLeaveThePicturesFolderIsRefused) {
    // Separators of both kinds, control characters and any ".." are refused, even inside a word as
    // in "x..y". Empty text passes just where the caller allows it.
    struct Case {
        const char* part;
        bool allowEmpty;
        bool safe;
    } cases[] = {
        {"Salon", false, true},
        {"My Salon 2", false, true},
        {"", true, true},
        {"", false, false},
        {"..", false, false},
        {".", false, false},
        {"../Documents", false, false},
        {"a/b", false, false},
        {"a\\b", false, false},
        {"x..y", false, false},
        {"tab\there", false, false},
        {"/abs", false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string("part '") + c.part + "'");
        // The function returns the reason for refusing, so an empty result means the part is
        // accepted.
        EXPECT_EQ(services::unsafeNamePart(c.part, c.allowEmpty).empty(), c.safe);
    }
}

}  // namespace
