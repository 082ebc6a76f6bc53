// A level's placements, read from its layout file (assets/layout/<Scene>.json) and the files
// it extends. The builder asks for each object it places by its path ("Canvas/Customer/Twig0")
// and for each tool's drawing by the tool's name, then for the fields it needs; a missing or
// mistyped field, a missing object and an entry no build asked for are errors that name the
// file, the object and the field.
//
// A layout file:
//   {
//     "extends": "boy.json",                       (optional, a file beside this one)
//     "tools":   { "Shower": { "sprite": "tools/shower", "size": [300, 300], ... } },
//     "objects": { "Canvas/Customer/Twig0": { "spot": [300, 220], "size": [200, 120] } }
//   }
// An entry of the extending file adds to the same entry of the file it extends, field by
// field, and its fields win.
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <nlohmann/json_fwd.hpp>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/core/math.h"

namespace scenes {

// A layout that cannot be read or does not fit the level; what() says where.
class LayoutError : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

class Layout;

// One object's (or tool's) fields.
class LayoutEntry {
  public:
    eng::Vec2 vec2(const std::string& field) const;  // [x, y]
    float number(const std::string& field) const;
    std::string text(const std::string& field) const;
    bool has(const std::string& field) const;

  private:
    friend class Layout;
    LayoutEntry(const Layout& layout, std::string section, std::string key)
        : layout_(&layout), section_(std::move(section)), key_(std::move(key)) {}
    const Layout* layout_;
    std::string section_, key_;
};

class Layout {
  public:
    // Reads the text of a file named in "extends" (a name beside the first file); throws
    // LayoutError when there is none.
    using Reader = std::function<std::string(const std::string& name)>;

    // Reads `file` and the files it extends from its folder.
    static Layout read(const std::string& file);
    // The layout in `text`, called `name` in errors.
    static Layout parse(const std::string& name, const std::string& text, const Reader& read);

    Layout(Layout&&) noexcept;
    Layout& operator=(Layout&&) noexcept;
    ~Layout();

    // The object at `path`, or the tool called `name`; throws when the layout has none.
    LayoutEntry object(const std::string& path) const;
    // Whether the layout places the object `path` (asking does not count as using it).
    bool placesObject(const std::string& path) const;
    LayoutEntry tool(const std::string& name) const;

    // Throws for the first entry or field no one asked for (an unknown object path, tool or
    // field).
    void requireAllUsed() const;

    const std::string& name() const { return name_; }

  private:
    friend class LayoutEntry;
    struct Data;
    Layout();
    LayoutEntry entry(const std::string& section, const std::string& key) const;
    // "<this file> (nor <the files it extends>)", where a missing thing is looked for.
    std::string chain() const;
    const nlohmann::json* field(const std::string& section, const std::string& key,
                                const std::string& field) const;
    [[noreturn]] void fail(const std::string& section, const std::string& key,
                           const std::string& field, const std::string& what) const;

    std::string name_;
    std::unique_ptr<Data> data_;
};

}  // namespace scenes
