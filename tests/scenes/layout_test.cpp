/*
 * Exercises scenes::Layout on JSON texts held in a map, so no layout is read from disk. The parse
 * helper hands over the first text and a callback that finds the files named by "extends", and
 * errorOf turns a thrown LayoutError into its message for comparison. Values are read through
 * tool() and object() with typed getters. requireAllUsed() has to come after those reads, because
 * it complains about entries and fields that nobody has asked for.
 */
#include "scenes/layout.h"

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <string>
#include <vector>

namespace {

using scenes::Layout;
using scenes::LayoutError;

// Layout texts by file name, the first one read by `parse`.
Layout parse(const std::map<std::string, std::string>& files, const std::string& first) {
    // The first name must be in the map: at() throws std::out_of_range otherwise, which errorOf
    // does not catch.
    return Layout::parse(first, files.at(first), [&](const std::string& name) {
        const auto f = files.find(name);
        // Takes the place of a file that cannot be opened; the "missing base" case gets its
        // message from here.
        if (f == files.end()) throw LayoutError(name + ": cannot be read");
        return f->second;
    });
}

// Returns the message of the LayoutError that f throws. If f throws nothing the result is "(no
// error)", which matches no expected text, so a mistake that goes unnoticed fails its case. Other
// exception types pass through.
std::string errorOf(const std::function<void()>& f) {
    try {
        f();
    } catch (const LayoutError& e) {
        return e.what();
    }
    return "(no error)";
}

TEST(Layout, ReadsEachFieldAsTheFloatTheSourceWrites) {
    const Layout l = parse({{"Level.json", R"({
        "tools": {"Shower": {"sprite": "tools/shower", "size": [300, 300], "scale": 0.75}},
        "objects": {"Canvas/Customer/Twig0": {"spot": [300.5, -220], "turn": 0.72}}
    })"}},
                           "Level.json");
    const auto shower = l.tool("Shower");
    EXPECT_EQ(shower.text("sprite"), "tools/shower");
    EXPECT_EQ(shower.vec2("size"), (eng::Vec2{300, 300}));
    EXPECT_EQ(shower.number("scale"), 0.75f);
    const auto twig = l.object("Canvas/Customer/Twig0");
    EXPECT_EQ(twig.vec2("spot"), (eng::Vec2{300.5f, -220}));
    // Compared without tolerance: 0.72 has no exact binary form, so the value read must be the
    // very float that the literal gives.
    EXPECT_EQ(twig.number("turn"), 0.72f);
    EXPECT_TRUE(twig.has("spot"));
    EXPECT_FALSE(twig.has("size"));
    // Passes because each of the five fields in the text has been read above.
    EXPECT_NO_THROW(l.requireAllUsed());
}

// A level's file extends a shared one: its fields win, field by field, the others stay.
TEST(Layout, AnExtendingFileOverridesFieldByField) {
    // The chain runs Customer1.json, boy.json, salon.json. The bin's "at" becomes [3, 4] from
    // boy.json while its size [10, 20] stays from salon.json, and the tap's [5, 5] gives way to
    // [6, 6] two files further on.
    const std::map<std::string, std::string> files{
        {"salon.json", R"({"objects": {
            "Canvas/Bin": {"at": [1, 2], "size": [10, 20]},
            "Canvas/Tap": {"at": [5, 5]}}})"},
        {"boy.json", R"({"extends": "salon.json", "objects": {"Canvas/Bin": {"at": [3, 4]}}})"},
        {"Customer1.json", R"({"extends": "boy.json", "objects": {"Canvas/Tap": {"at": [6, 6]}}})"},
    };
    const Layout l = parse(files, "Customer1.json");
    EXPECT_EQ(l.object("Canvas/Bin").vec2("at"), (eng::Vec2{3, 4}));
    EXPECT_EQ(l.object("Canvas/Bin").vec2("size"), (eng::Vec2{10, 20}));
    EXPECT_EQ(l.object("Canvas/Tap").vec2("at"), (eng::Vec2{6, 6}));
    // The overridden values, such as the bin's [1, 2], do not count as unused.
    EXPECT_NO_THROW(l.requireAllUsed());
}

// Every broken layout names its file, and where it can, the object and the field.
TEST(Layout, ABrokenLayoutNamesFileObjectAndField) {
    struct Case {
        const char* what;
        std::string text;
        // Left null where parsing alone must already fail.
        std::function<void(const Layout&)> use;
        std::string error;
    };
    // Makes a reader for one field of the twig. The inner lambda copies the pointer, which stays
    // valid because it points to a string literal.
    const auto twig = [](const char* field) {
        return [field](const Layout& l) { l.object("Canvas/Twig").vec2(field); };
    };
    // The cases with a null use fail while parsing, the next ones when a value is read, and the
    // last two in requireAllUsed. In the first, the text is 43 characters long and lacks its last
    // brace, so the error is placed at column 44, just past the end.
    const std::vector<Case> cases{
        {"bad JSON", R"({"objects": {"Canvas/Twig": {"at": [1, 2]}})", nullptr,
         "L.json: is not JSON: parse error at line 1, column 44"},
        {"number too big for a float", R"({"objects": {"Canvas/Twig": {"at": [1e400, 2]}}})",
         nullptr, "L.json: is not JSON: number overflow parsing '1e400'"},
        {"not an object", "[1, 2]", nullptr, "L.json: should hold one JSON object"},
        {"unknown key", R"({"object": {}})", nullptr, "L.json: unknown key \"object\""},
        {"entry not an object", R"({"objects": {"Canvas/Twig": [1, 2]}})", nullptr,
         "L.json: object \"Canvas/Twig\" should be a JSON object of fields"},
        {"missing base", R"({"extends": "gone.json"})", nullptr, "gone.json: cannot be read"},
        {"extends itself", R"({"extends": "L.json"})", nullptr, "L.json: extends itself"},
        {"missing field", R"({"objects": {"Canvas/Twig": {"size": [1, 2]}}})", twig("at"),
         "L.json: object \"Canvas/Twig\": field \"at\" is missing"},
        {"wrong type", R"({"objects": {"Canvas/Twig": {"at": "left"}}})", twig("at"),
         "L.json: object \"Canvas/Twig\": field \"at\" should be [x, y], is \"left\""},
        {"three numbers", R"({"objects": {"Canvas/Twig": {"at": [1, 2, 3]}}})", twig("at"),
         "field \"at\" should be [x, y], is [1,2,3]"},
        {"text for a number", R"({"tools": {"Comb": {"scale": "big"}}})",
         [](const Layout& l) { l.tool("Comb").number("scale"); },
         "L.json: tool \"Comb\": field \"scale\" should be a number, is \"big\""},
        {"number for a text", R"({"tools": {"Comb": {"sprite": 3}}})",
         [](const Layout& l) { l.tool("Comb").text("sprite"); },
         "L.json: tool \"Comb\": field \"sprite\" should be a text, is 3"},
        {"object not placed", R"({"objects": {}})", twig("at"),
         "L.json: object \"Canvas/Twig\" is not placed"},
        {"unknown object path", R"({"objects": {"Canvas/Twigg": {"at": [1, 2]}}})",
         [](const Layout& l) { l.requireAllUsed(); },
         "L.json: object \"Canvas/Twigg\" is not in the scene (unknown object path)"},
        {"unknown field", R"({"objects": {"Canvas/Twig": {"at": [1, 2], "sise": [3, 3]}}})",
         [](const Layout& l) {
             // Reading "at" first leaves the misspelt "sise" as the only field to complain about.
             l.object("Canvas/Twig").vec2("at");
             l.requireAllUsed();
         },
         "L.json: object \"Canvas/Twig\": field \"sise\" is not one it has"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Parsing happens inside the lambda too, so errors from either stage are caught.
        const std::string error = errorOf([&] {
            const Layout l = parse({{"L.json", c.text}}, "L.json");
            // Calling an empty std::function would throw std::bad_function_call, hence the test.
            if (c.use) c.use(l);
        });
        // A substring is enough, as some cases give only the end of the message.
        EXPECT_NE(error.find(c.error), std::string::npos) << error;
    }
}

// A field the level's file lacks but a file it extends has wrong is blamed on that file; an
// object placed nowhere names the whole chain.
TEST(Layout, AnErrorNamesTheFileThatHoldsTheMistake) {
    const std::map<std::string, std::string> files{
        {"salon.json", R"({"objects": {"Canvas/Bin": {"at": [1]}}})"},
        {"Customer2.json", R"({"extends": "salon.json", "objects": {}})"},
    };
    // Parsing accepts the one-number [1]; its shape is checked only when vec2 reads it below.
    const Layout l = parse(files, "Customer2.json");
    EXPECT_EQ(errorOf([&] { l.object("Canvas/Bin").vec2("at"); }),
              "salon.json: object \"Canvas/Bin\": field \"at\" should be [x, y], is [1]");
    // The tap is in neither file, so no single one can be blamed and the message lists both, the
    // level's own first.
    EXPECT_EQ(errorOf([&] { l.object("Canvas/Tap"); }),
              "Customer2.json (nor salon.json): object \"Canvas/Tap\" is not placed");
}

}  // namespace
