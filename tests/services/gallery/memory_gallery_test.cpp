/*
 * Saves and loads photos through the gallery service of a fresh world, which keeps them in memory.
 * Numbering, newest-first listing and refused album names must match the folder gallery.
 */
#include "services/gallery/memory_gallery.h"

#include <gtest/gtest.h>

#include "engine/core/world.h"
#include "png_bytes.h"
#include "services/gallery/gallery_service.h"

namespace {

TEST(MemoryGallery, AFreshRunKeepsItsPhotosInMemoryByTheFolderGallerysRules) {
    eng::World w;
    auto& g = services::gallery(w);
    const auto first = g.save(gallery_test::gradient(8, 4), "A", "P.png");
    const auto second = g.save(gallery_test::gradient(6, 3), "A", "P.png");
    ASSERT_TRUE(first.ok && second.ok);
    EXPECT_EQ(first.path, "memory:A/P.png");
    EXPECT_EQ(second.path, "memory:A/P_2.png");
    // Both saves happen within moments, so the order has to come from the saving itself.
    EXPECT_EQ(g.gallery()->photos("A"), (std::vector<std::string>{second.path, first.path}));
    EXPECT_TRUE(g.gallery()->photos("B").empty());
    eng::RgbaImage img;
    std::string why;
    ASSERT_TRUE(g.gallery()->load(first.path, {}, img, why)) << why;
    EXPECT_EQ(img.width, 8);
    EXPECT_FALSE(g.gallery()->load("memory:A/none.png", {}, img, why));
    EXPECT_FALSE(g.save(gallery_test::gradient(2, 2), "../x", "P.png").ok);
    // With no gallery installed, a save must return an error and not crash.
    g.install(nullptr);
    const auto none = g.save(gallery_test::gradient(2, 2), "A", "P.png");
    EXPECT_FALSE(none.ok);
    EXPECT_EQ(none.error, "no photo gallery is set up");
}

}  // namespace
