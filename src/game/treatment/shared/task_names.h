// The names of a customer's care tasks, written once per customer in the numbering of its
// task enumeration.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>

namespace game::treatment {

// names[task], or `outside` for a value past the list.
template <class Task, std::size_t N>
constexpr std::string_view taskName(const std::array<std::string_view, N>& names, Task task,
                                    std::string_view outside) {
    const auto i = static_cast<std::int64_t>(task);
    if (i < 0 || i >= static_cast<std::int64_t>(N)) return outside;
    return names[static_cast<std::size_t>(i)];
}

}  // namespace game::treatment
