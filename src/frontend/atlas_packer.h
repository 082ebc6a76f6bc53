// Places rectangles on one square atlas page, bottom-left first along a skyline: the page's
// filled outline from left to right, each rectangle set where its top ends lowest. Much less
// is left empty than on shelves when the pictures differ in height.
#pragma once

#include <optional>
#include <vector>

namespace frontend {

class SkylinePacker {
  public:
    explicit SkylinePacker(int size) : size_(size), skyline_{{0, 0, size}} {}

    struct Spot {
        int x = 0, y = 0;
    };
    // Where a w x h rectangle goes (and it is taken), or nothing when it does not fit.
    std::optional<Spot> place(int w, int h);
    // The extent of what is placed.
    int usedWidth() const { return usedW_; }
    int usedHeight() const { return usedH_; }

  private:
    struct Segment {
        int x, y, width;  // [x, x + width) is filled up to y
    };
    // The height a w-wide rectangle starting at segment i rests on; -1 when it does not fit.
    int restingHeight(std::size_t i, int w, int h) const;
    int size_;
    std::vector<Segment> skyline_;
    int usedW_ = 0, usedH_ = 0;
};

}  // namespace frontend
