/*
 * Turns a chain of JSON layout files into one merged table of fields and hands them out entry by
 * entry, noting what was asked for. Layout::parse follows "extends" from file to file, checks the
 * shape of each, then merges from the farthest base back to the first file. Lookups run from a
 * LayoutEntry back into its Layout, which marks entries and fields as used even through const
 * calls. requireAllUsed reads those marks, so it has to come after the build's last lookup. Each
 * field keeps the name of the file that set it, so that an error can point there.
 */
#include "scenes/layout.h"

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <utility>

namespace scenes {

namespace {

using Json = nlohmann::json;

struct Field {
    Json value;
    std::string file;  // the file that set it
};
using Fields = std::map<std::string, Field>;

std::string quoted(const std::string& s) {
    return "\"" + s + "\"";
}

// "object \"Canvas/Customer\"" or "tool \"Shower\"".
std::string subject(const std::string& section, const std::string& key) {
    return (section == "objects" ? "object " : "tool ") + quoted(key);
}

// nlohmann's message without its "[json.exception.parse_error.101] " prefix.
std::string plain(const std::exception& e) {
    std::string m = e.what();
    // rfind with position 0 can match only at the very start, so this is a prefix test; a message
    // without the prefix comes back whole.
    if (m.rfind("[json.exception.", 0) == 0)
        if (const auto end = m.find("] "); end != std::string::npos) m.erase(0, end + 2);
    return m;
}

}  // namespace

// The keys nest as section, then object path or tool name, then field name. Both sections exist
// from the start, even when no file has them, so at("objects") and at("tools") find a map, and
// parse fills just these two.
struct Layout::Data {
    std::map<std::string, std::map<std::string, Fields>> sections{{"objects", {}}, {"tools", {}}};
    std::vector<std::string> files;  // this file first, then the ones it extends
    mutable std::set<std::pair<std::string, std::string>> used;
    mutable std::set<std::vector<std::string>> usedFields;  // {section, key, field}
};

Layout::Layout() : data_(std::make_unique<Data>()) {}
// Defined here, where Data is complete, because the unique_ptr needs the full type to destroy it.
// A move leaves the source without data, and a LayoutEntry taken earlier still points at the
// source, so take entries only once the layout has settled in its place.
Layout::Layout(Layout&&) noexcept = default;
Layout& Layout::operator=(Layout&&) noexcept = default;
Layout::~Layout() = default;

// The folder is that of the first file and stays so for the whole chain: a base's own "extends" is
// looked up there too.
Layout Layout::read(const std::string& file) {
    const std::filesystem::path folder = std::filesystem::path(file).parent_path();
    auto readFile = [](const std::string& path) {
        std::ifstream in(path, std::ios::binary);
        if (!in) throw LayoutError(path + ": cannot be read");
        std::ostringstream text;
        text << in.rdbuf();
        return text.str();
    };
    return parse(file, readFile(file),
                 [&](const std::string& name) { return readFile((folder / name).string()); });
}

Layout Layout::parse(const std::string& name, const std::string& text, const Reader& read) {
    Layout layout;
    layout.name_ = name;
    // The chain of files, this one first; each adds to the one it extends.
    std::vector<std::pair<std::string, Json>> chain;
    std::string file = name;
    std::string body = text;
    for (;;) {
        // Names are compared as built below. If assets/layout/a.json extends "a.json", the second
        // round has the same path and stops here. A different spelling such as "./a.json" slips
        // through once and is caught a round later, when it repeats itself.
        for (const auto& [seen, json] : chain)
            if (seen == file) throw LayoutError(name + ": extends itself through " + file);
        Json json;
        try {
            json = Json::parse(body);
        } catch (const Json::exception& e) {  // a syntax error, or a number too big (1e400)
            throw LayoutError(file + ": is not JSON: " + plain(e));
        }
        if (!json.is_object()) throw LayoutError(file + ": should hold one JSON object");
        for (const auto& [key, value] : json.items()) {
            if (key == "extends") {
                if (!value.is_string())
                    throw LayoutError(file + ": \"extends\" should name a file");
            } else if (key == "objects" || key == "tools") {
                if (!value.is_object())
                    throw LayoutError(file + ": " + quoted(key) + " should be a JSON object");
                for (const auto& [entry, fields] : value.items())
                    if (!fields.is_object())
                        throw LayoutError(file + ": " + subject(key, entry) +
                                          " should be a JSON object of fields");
            } else {
                throw LayoutError(file + ": unknown key " + quoted(key) +
                                  " (a layout has \"extends\", \"tools\" and \"objects\")");
            }
        }
        const auto base = json.find("extends");
        // The key loop has already made sure that "extends" is a string, and an empty one ends the
        // chain like an absent one. The name is copied out before the move below, which takes the
        // JSON that `base` points into.
        const std::string next = base == json.end() ? "" : base->get<std::string>();
        chain.emplace_back(file, std::move(json));
        if (next.empty()) break;
        // Named in errors beside the first file, whose folder it lies in.
        file = (std::filesystem::path(name).parent_path() / next).string();
        // The reader gets the name as written in "extends", not the joined path, and finds the
        // folder itself.
        body = read(next);
    }
    // Farthest base first, so that later writes win. If the base gives a twig "spot" and "size"
    // and the first file only "spot", the result has the first file's spot and the base's size,
    // each with its own file name. A value is replaced whole: a new [x, y] never keeps half of the
    // old one.
    for (auto it = chain.rbegin(); it != chain.rend(); ++it) {
        const auto& [from, json] = *it;
        for (auto& [section, entries] : layout.data_->sections)
            if (const auto s = json.find(section); s != json.end())
                for (const auto& [key, fields] : s->items())
                    for (const auto& [field, value] : fields.items())
                        entries[key][field] = Field{value, from};
    }
    for (const auto& [from, json] : chain) layout.data_->files.push_back(from);
    return layout;
}

// For a/x.json, which extends y.json, which extends z.json, this gives "a/x.json (nor y.json,
// z.json)"; a file that extends nothing gives just its name.
std::string Layout::chain() const {
    std::string where = name_;
    for (std::size_t i = 1; i < data_->files.size(); ++i)
        where +=
            (i == 1 ? " (nor " : ", ") + std::filesystem::path(data_->files[i]).filename().string();
    if (data_->files.size() > 1) where += ")";
    return where;
}

// The returned entry holds a pointer to this layout, not a copy of the fields, so the layout must
// outlive it.
LayoutEntry Layout::entry(const std::string& section, const std::string& key) const {
    const auto& entries = data_->sections.at(section);
    if (!entries.count(key))
        throw LayoutError(chain() + ": " + subject(section, key) + " is not placed");
    data_->used.emplace(section, key);
    return LayoutEntry(*this, section, key);
}

LayoutEntry Layout::object(const std::string& path) const {
    return entry("objects", path);
}

bool Layout::placesObject(const std::string& path) const {
    const auto it = data_->sections.find("objects");
    return it != data_->sections.end() && it->second.count(path) > 0;
}

LayoutEntry Layout::tool(const std::string& name) const {
    return entry("tools", name);
}

// The maps are sorted, so the first error is the first by name, objects before tools, whatever the
// order in the files. Fields are looked at only for entries that were asked for.
void Layout::requireAllUsed() const {
    for (const auto& [section, entries] : data_->sections)
        for (const auto& [key, fields] : entries)
            if (!data_->used.count({section, key})) {
                const std::string& from = fields.empty() ? name_ : fields.begin()->second.file;
                throw LayoutError(from + ": " + subject(section, key) +
                                  " is not in the scene (unknown " +
                                  (section == "objects" ? "object path" : "tool") + ")");
            } else {
                for (const auto& [field, value] : fields)
                    if (!data_->usedFields.count({section, key, field}))
                        throw LayoutError(value.file + ": " + subject(section, key) + ": field " +
                                          quoted(field) + " is not one it has");
            }
}

// Blames the file that set the field, or the whole chain when none did. The entry itself is there,
// since only entry() makes a LayoutEntry and it checks first.
void Layout::fail(const std::string& section, const std::string& key, const std::string& field,
                  const std::string& what) const {
    const auto& fields = data_->sections.at(section).at(key);
    const auto f = fields.find(field);
    const std::string from = f == fields.end() ? chain() : f->second.file;
    throw LayoutError(from + ": " + subject(section, key) + ": field " + quoted(field) + " " +
                      what);
}

const nlohmann::json* Layout::field(const std::string& section, const std::string& key,
                                    const std::string& field) const {
    // Noted before the search, so has() also counts as asking: an optional field that is merely
    // probed does not trip requireAllUsed.
    data_->usedFields.insert({section, key, field});
    const auto& fields = data_->sections.at(section).at(key);
    const auto f = fields.find(field);
    return f == fields.end() ? nullptr : &f->second.value;
}

bool LayoutEntry::has(const std::string& field) const {
    return layout_->field(section_, key_, field) != nullptr;
}

eng::Vec2 LayoutEntry::vec2(const std::string& field) const {
    const Json* v = layout_->field(section_, key_, field);
    // fail() does not return, so `v` is not null below this line.
    if (!v) layout_->fail(section_, key_, field, "is missing");
    // The order matters: the size is known to be 2 before [0] and [1] are read, as indexing a
    // const JSON array past its end is undefined.
    if (!v->is_array() || v->size() != 2 || !(*v)[0].is_number() || !(*v)[1].is_number())
        layout_->fail(section_, key_, field, "should be [x, y], is " + v->dump());
    return {(*v)[0].get<float>(), (*v)[1].get<float>()};
}

float LayoutEntry::number(const std::string& field) const {
    const Json* v = layout_->field(section_, key_, field);
    if (!v) layout_->fail(section_, key_, field, "is missing");
    if (!v->is_number())
        layout_->fail(section_, key_, field, "should be a number, is " + v->dump());
    return v->get<float>();
}

std::string LayoutEntry::text(const std::string& field) const {
    const Json* v = layout_->field(section_, key_, field);
    if (!v) layout_->fail(section_, key_, field, "is missing");
    if (!v->is_string()) layout_->fail(section_, key_, field, "should be a text, is " + v->dump());
    return v->get<std::string>();
}

}  // namespace scenes
