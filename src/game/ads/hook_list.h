// An ordered list of parameterless callbacks, each calling one operation on one object.
// Adding appends; removing takes out the most recent entry for the same operation on the
// same object (nothing when there is none); firing calls every entry in order (entries
// added while it fires wait for the next firing).
#pragma once

#include <cstddef>
#include <functional>
#include <string_view>
#include <vector>

namespace game {

class HookList {
  public:
    void add(const void* target, std::string_view operation, std::function<void()> call) {
        entries_.push_back({target, operation, std::move(call)});
    }
    void remove(const void* target, std::string_view operation) {
        for (auto it = entries_.rbegin(); it != entries_.rend(); ++it) {
            if (it->target == target && it->operation == operation) {
                entries_.erase(std::next(it).base());
                return;
            }
        }
    }
    void fire() const {
        const auto entries = entries_;  // a call may add or remove entries
        for (const auto& e : entries)
            if (e.call) e.call();
    }
    std::size_t size() const { return entries_.size(); }
    bool empty() const { return entries_.empty(); }
    void clear() { entries_.clear(); }

  private:
    struct Entry {
        const void* target;
        std::string_view operation;
        std::function<void()> call;
    };
    std::vector<Entry> entries_;
};

}  // namespace game
