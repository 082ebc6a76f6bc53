// From a tween target (an object or component address) to the first of its tweens.
//
// Open addressing with linear probing in a power-of-two table: a lookup is a multiply, a
// mask and usually one probe. Entries stay until their target is destroyed, so a target
// that gets tweens again and again never allocates.
#pragma once

#include <cstdint>
#include <vector>

namespace eng {

class TargetIndex {
  public:
    static constexpr std::uint32_t kNone = 0xffffffffu;

    explicit TargetIndex(std::size_t capacity = 256) { rebuild(capacity); }

    // The value for key, or nullptr.
    std::uint32_t* find(const void* key) {
        for (std::size_t i = home(key);; i = (i + 1) & mask_) {
            Entry& e = table_[i];
            if (e.key == key) return &e.value;
            if (!e.key) return nullptr;
        }
    }
    const std::uint32_t* find(const void* key) const {
        return const_cast<TargetIndex*>(this)->find(key);
    }
    // The value for key, added as kNone when missing.
    std::uint32_t& findOrAdd(const void* key) {
        if ((count_ + 1) * 2 > table_.size()) rebuild(table_.size() * 2);
        for (std::size_t i = home(key);; i = (i + 1) & mask_) {
            Entry& e = table_[i];
            if (e.key == key) return e.value;
            if (!e.key) {
                e.key = key;
                e.value = kNone;
                ++count_;
                return e.value;
            }
        }
    }
    void erase(const void* key) {
        std::size_t i = home(key);
        while (table_[i].key != key) {
            if (!table_[i].key) return;
            i = (i + 1) & mask_;
        }
        // Shift later entries of the same run back so every probe still finds its key.
        for (std::size_t j = (i + 1) & mask_; table_[j].key; j = (j + 1) & mask_) {
            const std::size_t h = home(table_[j].key);
            const bool between = (i <= j) ? (i < h && h <= j) : (i < h || h <= j);
            if (between) continue;
            table_[i] = table_[j];
            i = j;
        }
        table_[i] = Entry{};
        --count_;
    }
    std::size_t size() const { return count_; }

  private:
    struct Entry {
        const void* key = nullptr;
        std::uint32_t value = kNone;
    };

    std::size_t home(const void* key) const {
        auto x = static_cast<std::uint64_t>(reinterpret_cast<std::uintptr_t>(key));
        x ^= x >> 33;
        x *= 0xff51afd7ed558ccdull;
        x ^= x >> 33;
        return static_cast<std::size_t>(x) & mask_;
    }

    void rebuild(std::size_t capacity) {
        std::size_t n = 16;
        while (n < capacity) n *= 2;
        std::vector<Entry> old;
        old.swap(table_);
        table_.assign(n, Entry{});
        mask_ = n - 1;
        count_ = 0;
        for (const Entry& e : old)
            if (e.key) findOrAdd(e.key) = e.value;
    }

    std::vector<Entry> table_;
    std::size_t mask_ = 0;
    std::size_t count_ = 0;
};

}  // namespace eng
