// The shape of a treatment's transition table, the same for both customers: a row per
// finished task (with the conditions on the customer's marker and on `cleaning[0]`), the
// next task, the tool made active, the steps around it, whether an interstitial is owed and
// what zoom is asked for.
//
// Each table names its own steps, scene objects and tool records (enumerations with a
// `None` and a `Zero` member); these templates hold the row mechanics: the step builders the
// tables are written with, the lookup of a finished task's row, and the order in which a
// manager performs a row.
#pragma once

#include <cstdint>
#include <span>

namespace game::treatment {

enum class Condition : std::uint8_t { Any, Set, Clear };
enum class ZoomRequest : std::uint8_t { None, In, Out };

// One change of a row: `op` on `object`, or on `record`'s items at `index`; `number` is a
// panel or child, `preset` a tween preset id.
template <class Op, class Object, class Record, class Index>
struct Step {
    using OpType = Op;
    using ObjectType = Object;
    using RecordType = Record;
    using IndexType = Index;

    Op op;
    Object object = Object::None;
    Record record = Record::None;
    Index index = Index::Zero;
    int number = 0;
    const char* preset = nullptr;
    bool before = false;  // performed before the tool is activated
};

template <class Task, class Object, class StepT>
struct Row {
    Task finished;
    Condition marker;     // the customer's marker (the fourth boy's, the third girl's)
    Condition cleaning0;  // cleaning[0]
    Task next;
    Object tool;  // activated: Animbool set, then its drag component enabled
    std::span<const StepT> steps;
    bool isad;
    ZoomRequest zoom;
};

constexpr bool matches(Condition c, bool value) {
    return c == Condition::Any || (c == Condition::Set) == value;
}

// The first row for a finished task whose conditions hold, or nullptr.
template <class RowT, class Task>
const RowT* findRow(std::span<const RowT> rows, Task finished, bool marker, bool cleaning0) {
    for (const RowT& row : rows)
        if (row.finished == finished && matches(row.marker, marker) &&
            matches(row.cleaning0, cleaning0))
            return &row;
    return nullptr;
}

// The builders a table's steps are written with (its step enumeration has the members
// `ActivatePanel` and `PanelPreset`).
template <class StepT>
struct StepBuilders {
    using Op = typename StepT::OpType;
    using O = typename StepT::ObjectType;
    using R = typename StepT::RecordType;
    using I = typename StepT::IndexType;

    static constexpr StepT item(Op op, R r, I i = I::Zero, bool before = false) {
        return {.op = op, .record = r, .index = i, .before = before};
    }
    static constexpr StepT on(Op op, O o, bool before = false) {
        return {.op = op, .object = o, .before = before};
    }
    static constexpr StepT preset(Op op, O o, const char* id, bool before = false) {
        return {.op = op, .object = o, .preset = id, .before = before};
    }
    static constexpr StepT panel(int n) { return {.op = Op::ActivatePanel, .number = n}; }
    static constexpr StepT panelPreset(int n, const char* id) {
        return {.op = Op::PanelPreset, .number = n, .preset = id};
    }
    static constexpr StepT plain(Op op, bool before = false) {
        return {.op = op, .before = before};
    }
};

// Performs a row on its manager: the task moves on, the steps marked `before` are done, the
// tool is activated, the other steps follow in order, then the zoom request and `isad`.
template <class M, class RowT, class PerformStep, class ActivateTool>
void performRow(M& m, const RowT& row, PerformStep&& performStep, ActivateTool&& activateTool) {
    m.select_Task = row.next;
    for (const auto& step : row.steps)
        if (step.before) performStep(step);
    activateTool(row.tool);
    for (const auto& step : row.steps)
        if (!step.before) performStep(step);
    if (row.zoom == ZoomRequest::In) m.isZoomIn = true;
    if (row.zoom == ZoomRequest::Out) m.isZoomOut = true;
    if (row.isad) m.isad = true;
}

}  // namespace game::treatment
