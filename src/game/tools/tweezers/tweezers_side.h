// What the tweezers' scripts read differently on the two managers.
#pragma once

#include <string>

#include "game/tools/fade/served_manager.h"

namespace game {

// The twig record: `twizzer` on the boy's manager, `_twizzer` on the girl's.
template <class M>
auto& twigRecord(M& m) {
    if constexpr (isBoy<M>)
        return m.twizzer;
    else
        return m._twizzer;
}

template <class M>
std::string twigRecordName(const M&) {
    return isBoy<M> ? "twizzer" : "_twizzer";
}

// Dandruff removal: 5 on the boy's task list, 6 on the girl's.
template <class M>
bool inDandruffTask(const M& m) {
    using Task = decltype(m.select_Task);
    return m.select_Task == Task::Dandruff_Removing;
}

}  // namespace game
