// The makeover's wardrobe as the build made it: every picture the makeover asks for exists at
// the size it is laid out at, the seven colours of a hairstyle (and its dye-paste picture)
// stack exactly on one another, and the tops hide the shirt each customer came in with.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "frontend/image.h"
#include "support/frontend/asset_dir.h"

namespace frontend {
namespace {

namespace fs = std::filesystem;

const std::vector<std::string> kColours{"black",  "blue",   "brown", "green",
                                        "orange", "purple", "red"};

std::string spritePath(const std::string& id) {
    return (fs::path(testing::builtAssetDir()) / "sprites" / (id + ".png")).string();
}

// `prefix` + 0..count-1 + `suffix` for each suffix.
std::vector<std::string> numbered(const std::string& prefix, int count,
                                  const std::vector<std::string>& suffixes = {""}) {
    std::vector<std::string> ids;
    for (int i = 0; i < count; ++i)
        for (const std::string& s : suffixes) ids.push_back(prefix + std::to_string(i) + s);
    return ids;
}

std::vector<std::string> colourSuffixes(bool paint) {
    std::vector<std::string> out;
    for (const std::string& c : kColours) out.push_back(std::string("_").append(c));
    if (paint) out.push_back("_paint");
    return out;
}

struct SizedSet {
    std::vector<std::string> ids;
    int width, height;  // the whole picture each is drawn from
};

std::vector<SizedSet> contract() {
    const std::string m = "makeover/";
    auto join = [](std::vector<std::vector<std::string>> parts) {
        std::vector<std::string> all;
        for (auto& p : parts) all.insert(all.end(), p.begin(), p.end());
        return all;
    };
    std::vector<std::string> colourIcons, bowls;
    for (const std::string& c : kColours) {
        colourIcons.push_back(m + "icons/color_" + c);
        bowls.push_back(m + "bowl_" + c);
    }
    bowls.push_back(m + "bowl");
    return {
        {join(
             {numbered(m + "boy/hair_", 4, colourSuffixes(true)), numbered(m + "boy/shirt_", 4),
              numbered(m + "boy/beard_", 3), numbered(m + "boy/cap_", 3),
              numbered(m + "boy/glasses_", 3), numbered(m + "girl/shape_", 2, colourSuffixes(true)),
              numbered(m + "girl/style_", 4, colourSuffixes(false)), numbered(m + "girl/shirt_", 4),
              numbered(m + "girl/hairband_", 3), numbered(m + "girl/necklace_", 3)}),
         900, 1000},
        {join({numbered(m + "icons/boy_hair_", 4),
               numbered(m + "icons/boy_shirt_", 4),
               numbered(m + "icons/boy_beard_", 3),
               numbered(m + "icons/boy_cap_", 3),
               numbered(m + "icons/boy_glasses_", 3),
               numbered(m + "icons/girl_style_", 4),
               numbered(m + "icons/girl_shirt_", 4),
               numbered(m + "icons/girl_hairband_", 3),
               numbered(m + "icons/girl_necklace_", 3),
               colourIcons,
               {m + "icons/unequip"}}),
         150, 150},
        {bowls, 300, 220},
        {{m + "color_brush"}, 120, 360},
        {{m + "steamer"}, 640, 520},
        {{m + "frame_before", m + "frame_after"}, 820, 980},
        {{m + "camera_button", m + "continue_button", m + "gallery_button"}, 220, 220},
    };
}

TEST(MakeoverArt, EveryPictureTheMakeoverAsksForIsBuiltAtItsSize) {
    for (const SizedSet& set : contract()) {
        for (const std::string& id : set.ids) {
            SCOPED_TRACE(id);
            PngHeader header;
            std::string error;
            ASSERT_TRUE(readPngHeader(spritePath(id), header, error)) << error;
            ASSERT_TRUE(header.placed);
            EXPECT_EQ(header.placement.fullWidth, set.width);
            EXPECT_EQ(header.placement.fullHeight, set.height);
        }
    }
}

Image whole(const std::string& id) {
    Image img;
    std::string error;
    EXPECT_TRUE(readWholePng(spritePath(id), img, error)) << error;
    return img;
}

std::uint8_t alpha(const Image& img, int x, int y) {
    return img.at(x, y)[3];
}

// A recoloured picture shows exactly where its black source does, so the hair faded in by the
// steamer lies on the hair under it; the dye paste hides every hair pixel it is painted over.
TEST(MakeoverArt, HairColoursAndPasteStackExactlyOnTheirStyle) {
    struct Family {
        std::string prefix;
        int styles;
        bool paint;
    };
    const std::vector<Family> families{
        {"makeover/boy/hair_", 4, true},
        {"makeover/girl/shape_", 2, true},
        {"makeover/girl/style_", 4, false},
    };
    for (const Family& f : families) {
        for (int s = 0; s < f.styles; ++s) {
            const std::string style = f.prefix + std::to_string(s);
            SCOPED_TRACE(style);
            const Image black = whole(style + "_black");
            ASSERT_FALSE(black.empty());
            for (const std::string& c : kColours) {
                SCOPED_TRACE(c);
                const Image coloured = whole(style + "_" + c);
                ASSERT_EQ(coloured.width, black.width);
                ASSERT_EQ(coloured.height, black.height);
                int differing = 0;
                for (int y = 0; y < black.height; ++y)
                    for (int x = 0; x < black.width; ++x)
                        if (alpha(coloured, x, y) != alpha(black, x, y)) ++differing;
                EXPECT_EQ(differing, 0);
            }
            if (!f.paint) continue;
            const Image paste = whole(style + "_paint");
            ASSERT_EQ(paste.width, black.width);
            int uncovered = 0;
            for (int y = 0; y < black.height; ++y)
                for (int x = 0; x < black.width; ++x)
                    if (alpha(paste, x, y) < alpha(black, x, y)) ++uncovered;
            EXPECT_EQ(uncovered, 0) << "hair pixels the paste leaves showing";
        }
    }
}

// Below the neckline each new top covers the customer's own top at least as much as it shows
// (edges included): nothing of the old top or its collar peeks out, on any level's customer
// of that gender.
TEST(MakeoverArt, EveryTopHidesTheTopEachCustomerCameIn) {
    struct Case {
        std::vector<std::string> bodies;
        std::string shirts;
        int fromY;  // rows below the neck's curve at its lowest
    };
    const std::vector<Case> cases{
        {{"boy/body", "boy/body_alt", "customer1/body", "customer4/body"},
         "makeover/boy/shirt_",
         816},
        {{"girl/body", "girl/body_alt", "customer3/body"}, "makeover/girl/shirt_", 816},
    };
    for (const Case& c : cases) {
        for (const std::string& bodyId : c.bodies) {
            const Image body = whole(bodyId);
            ASSERT_FALSE(body.empty()) << bodyId;
            for (int i = 0; i < 4; ++i) {
                const std::string shirtId = c.shirts + std::to_string(i);
                SCOPED_TRACE(bodyId + " under " + shirtId);
                const Image shirt = whole(shirtId);
                ASSERT_EQ(shirt.width, body.width);
                ASSERT_EQ(shirt.height, body.height);
                int showing = 0;
                for (int y = c.fromY; y < body.height; ++y)
                    for (int x = 0; x < body.width; ++x)
                        if (alpha(shirt, x, y) < alpha(body, x, y)) ++showing;
                EXPECT_EQ(showing, 0);
            }
        }
    }
}

}  // namespace
}  // namespace frontend
