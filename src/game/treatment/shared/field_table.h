// The field table of a treatment manager: one entry per field that its transition rows name
// or its scene check asks for, each with the field's name, the member it is, what the scene
// check requires of it and the row enumerator (a scene object or a tool record) that names
// it. The manager's record and object lookups, their names in the log and its check() all
// read the one table, so a field is written once.
//
// Entries are made with the builders of Fields<...> (set, tool, atLeast ...), each taking
// only the members its requirement fits. The check runs the entries in the table's order,
// which is also the order in which the scene dump lists a manager's references.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>
#include <type_traits>
#include <variant>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/core/ref.h"
#include "engine/core/scene.h"
#include "engine/ui/picture.h"
#include "game/treatment/shared/scene_steps.h"

namespace eng {
class Animator;
class ParticleSystem;
}  // namespace eng

namespace game::treatment {

// What the scene check requires of a field.
enum class Needs : std::uint8_t {
    Nothing,     // named by rows only
    Set,         // the reference is set
    Tool,        // set, and carries a MyDragScript
    Children,    // set, with at least `count` children
    Parent,      // set, and its object has a parent (else fails with `what`)
    AtLeast,     // at least `count` entries, every one set
    Exactly,     // exactly `count` entries, every one set (a count a task waits for)
    OnePerItem,  // at least as many entries as the record `perItemOf` has items, every one set
    Sprites,     // at least `count` sprites
};

// A member of one of the manager's tool records: `(m.*record).*part`.
template <class M, class Record, class T>
struct RecordPart {
    Record M::*record;
    T Record::*part;
};

template <class At>
struct FieldValue;
template <class C, class T>
struct FieldValue<T C::*> {
    using type = T;
};
template <class M, class Record, class T>
struct FieldValue<RecordPart<M, Record, T>> {
    using type = T;
};
template <class At>
using FieldValueOf = typename FieldValue<At>::type;

template <class T>
inline constexpr bool isRef = false;
template <class T>
inline constexpr bool isRef<eng::Ref<T>> = true;
template <class T>
inline constexpr bool isRefList = false;
template <class T>
inline constexpr bool isRefList<std::vector<eng::Ref<T>>> = true;

// The scene object of a reference to an object or to a picture.
inline const eng::GameObject* objectOf(const eng::Ref<eng::GameObject>& r) {
    return r.get();
}
inline const eng::GameObject* objectOf(const eng::Ref<eng::Picture>& r) {
    return r ? &r->gameObject() : nullptr;
}
template <class T>
inline constexpr bool isObjectRef =
    std::is_same_v<T, eng::Ref<eng::GameObject>> || std::is_same_v<T, eng::Ref<eng::Picture>>;

// The table's entry type and builders for manager M, whose tool records are `Record`, whose
// makeover controller is `Selection` and whose rows name `ObjectId` and `RecordId` (both
// with a `None` member).
template <class M, class Record, class Selection, class ObjectId, class RecordId>
struct Fields {
    template <class T>
    using Part = RecordPart<M, Record, T>;
    using Object = eng::Ref<eng::GameObject>;
    using Objects = std::vector<Object>;
    // An object found through other fields (the parent of one, a component's object), given
    // the entry's name; it reports what it finds missing itself.
    using Derived = eng::GameObject* (*)(M&, std::string_view name);

    using Member =
        std::variant<std::monostate, Record M::*, Derived, Object M::*, Objects M::*,
                     eng::Ref<eng::Picture> M::*, std::vector<eng::Ref<eng::Picture>> M::*,
                     eng::Ref<eng::Animator> M::*, std::vector<eng::Ref<eng::ParticleSystem>> M::*,
                     std::vector<eng::SpriteId> M::*, eng::Ref<Selection> M::*, Part<Object>,
                     Part<Objects>, Part<eng::Ref<eng::ParticleSystem>>>;

    struct Field {
        std::string_view name;
        Member member;
        Needs needs = Needs::Nothing;
        std::size_t count = 0;
        std::string_view what = {};
        Record M::*perItemOf = nullptr;
        ObjectId object = ObjectId::None;
        RecordId record = RecordId::None;
    };

    // --- the parts of a tool record
    static constexpr Part<Object> toolOf(Record M::*r) { return {r, &Record::tool}; }
    static constexpr Part<Object> restOf(Record M::*r) { return {r, &Record::tool_Pos}; }
    static constexpr Part<Objects> itemsOf(Record M::*r) { return {r, &Record::removeable_Items}; }
    static constexpr Part<Objects> hintsOf(Record M::*r) { return {r, &Record::indicator}; }
    static constexpr Part<eng::Ref<eng::ParticleSystem>> particlesOf(Record M::*r) {
        return {r, &Record::tool_P};
    }

    // --- the builders
    // A tool record that rows name.
    static constexpr Field record(std::string_view name, Record M::*r, RecordId id) {
        return {.name = name, .member = r, .record = id};
    }
    // A scene object that rows name and that is found through other fields.
    static constexpr Field derived(std::string_view name, Derived find, ObjectId id) {
        return {.name = name, .member = find, .object = id};
    }
    template <class At>
    requires isRef<FieldValueOf<At>>
    static constexpr Field set(std::string_view name, At at) {
        return {.name = name, .member = at, .needs = Needs::Set};
    }
    template <class At>
    requires std::is_same_v<FieldValueOf<At>, Object>
    static constexpr Field set(std::string_view name, At at, ObjectId id) {
        return {.name = name, .member = at, .needs = Needs::Set, .object = id};
    }
    template <class At>
    requires std::is_same_v<FieldValueOf<At>, Object>
    static constexpr Field tool(std::string_view name, At at, ObjectId id = ObjectId::None) {
        return {.name = name, .member = at, .needs = Needs::Tool, .object = id};
    }
    static constexpr Field children(std::string_view name, Object M::*at, std::size_t count,
                                    ObjectId id = ObjectId::None) {
        return {.name = name, .member = at, .needs = Needs::Children, .count = count, .object = id};
    }
    template <class At>
    requires isObjectRef<FieldValueOf<At>>
    static constexpr Field withParent(std::string_view name, At at, std::string_view what) {
        return {.name = name, .member = at, .needs = Needs::Parent, .what = what};
    }
    template <class At>
    requires isRefList<FieldValueOf<At>>
    static constexpr Field atLeast(std::string_view name, At at, std::size_t count) {
        return {.name = name, .member = at, .needs = Needs::AtLeast, .count = count};
    }
    template <class At>
    requires isRefList<FieldValueOf<At>>
    static constexpr Field exactly(std::string_view name, At at, std::size_t count) {
        return {.name = name, .member = at, .needs = Needs::Exactly, .count = count};
    }
    static constexpr Field onePerItem(std::string_view name, Objects M::*at, Record M::*of) {
        return {.name = name, .member = at, .needs = Needs::OnePerItem, .perItemOf = of};
    }
    static constexpr Field sprites(std::string_view name, std::vector<eng::SpriteId> M::*at,
                                   std::size_t count) {
        return {.name = name, .member = at, .needs = Needs::Sprites, .count = count};
    }

    // --- what the table is built right by: every enumerator but None names exactly one
    // entry (`last` is each enumeration's last member).
    static constexpr bool namesEachOnce(std::span<const Field> table, ObjectId lastObject,
                                        RecordId lastRecord) {
        for (int v = 1; v <= static_cast<int>(lastObject); ++v)
            if (countNaming(table, static_cast<ObjectId>(v)) != 1) return false;
        for (int v = 1; v <= static_cast<int>(lastRecord); ++v)
            if (countNaming(table, static_cast<RecordId>(v)) != 1) return false;
        return true;
    }

    // --- the lookups (nullptr and "(none)" for None)
    static const Field* naming(std::span<const Field> table, ObjectId id) {
        if (id == ObjectId::None) return nullptr;
        for (const Field& f : table)
            if (f.object == id) return &f;
        return nullptr;
    }
    static const Field* naming(std::span<const Field> table, RecordId id) {
        if (id == RecordId::None) return nullptr;
        for (const Field& f : table)
            if (f.record == id) return &f;
        return nullptr;
    }
    template <class Id>
    static std::string_view nameOf(std::span<const Field> table, Id id) {
        const Field* f = naming(table, id);
        return f ? f->name : "(none)";
    }
    static Record* recordIn(M& m, std::span<const Field> table, RecordId id) {
        const Field* f = naming(table, id);
        const auto* r = f ? std::get_if<Record M::*>(&f->member) : nullptr;
        return r ? &(m.**r) : nullptr;
    }
    // The object an entry names. An empty reference writes "<manager>: <name> is missing,
    // skipped" when `report` is set; a derived object reports for itself.
    static eng::GameObject* objectIn(M& m, std::span<const Field> table, ObjectId id, bool report) {
        const Field* f = naming(table, id);
        if (!f) return nullptr;
        if (const auto* find = std::get_if<Derived>(&f->member)) return (*find)(m, f->name);
        eng::GameObject* found = nullptr;
        std::visit(
            [&](const auto& at) {
                using At = std::decay_t<decltype(at)>;
                if constexpr (std::is_same_v<At, Object M::*> || std::is_same_v<At, Part<Object>>)
                    found = valueIn(m, at).get();
            },
            f->member);
        if (!found && report) missing(m, f->name);
        return found;
    }

    // --- the scene check: every entry's requirement, in the table's order
    static void check(eng::SceneCheck& check, const M& m, std::span<const Field> table) {
        for (const Field& f : table)
            std::visit(
                [&](const auto& at) {
                    using At = std::decay_t<decltype(at)>;
                    if constexpr (!std::is_same_v<At, std::monostate> &&
                                  !std::is_same_v<At, Record M::*> && !std::is_same_v<At, Derived>)
                        checkValue(check, m, f, valueIn(m, at));
                },
                f.member);
    }

  private:
    template <class Id>
    static constexpr int countNaming(std::span<const Field> table, Id id) {
        int n = 0;
        for (const Field& f : table) {
            if constexpr (std::is_same_v<Id, ObjectId>)
                n += f.object == id;
            else
                n += f.record == id;
        }
        return n;
    }

    template <class T>
    static const T& valueIn(const M& m, T M::*at) {
        return m.*at;
    }
    template <class T>
    static const T& valueIn(const M& m, const Part<T>& at) {
        return (m.*at.record).*at.part;
    }

    template <class T>
    static void checkValue(eng::SceneCheck& check, const M& m, const Field& f, const T& value) {
        switch (f.needs) {
            case Needs::Nothing:
                return;
            case Needs::Set:
                if constexpr (isRef<T>) check.require(f.name, value);
                return;
            case Needs::Tool:
                if constexpr (std::is_same_v<T, Object>) requireTool(check, f.name, value);
                return;
            case Needs::Children:
                if constexpr (std::is_same_v<T, Object>)
                    check.requireChildren(f.name, value, f.count);
                return;
            case Needs::Parent:
                if constexpr (isObjectRef<T>) {
                    check.require(f.name, value);
                    if (value && !objectOf(value)->parent()) check.fail(f.name, f.what);
                }
                return;
            case Needs::AtLeast:
                if constexpr (isRefList<T>) check.requireList(f.name, value, f.count);
                return;
            case Needs::Exactly:
                if constexpr (isRefList<T>) check.requireExactly(f.name, value, f.count);
                return;
            case Needs::OnePerItem:
                if constexpr (isRefList<T>)
                    check.requireList(f.name, value, (m.*f.perItemOf).removeable_Items.size());
                return;
            case Needs::Sprites:
                if constexpr (std::is_same_v<T, std::vector<eng::SpriteId>>)
                    requireSprites(check, f.name, value, f.count);
                return;
        }
    }
};

}  // namespace game::treatment
