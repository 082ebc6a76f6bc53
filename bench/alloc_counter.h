// Counts heap allocations, so a benchmark can show its steady-state frame makes none.
//
// Replaces the global operator new and delete: include it from exactly one file of a
// benchmark program (each bench/*_bench.cpp is a program of its own).
#pragma once

#include <atomic>
#include <cstdlib>
#include <new>

namespace bench_alloc {
inline std::atomic<long long> gAllocations{0};
}  // namespace bench_alloc

// Allocations made so far by this program.
inline long long allocationCount() {
    return bench_alloc::gAllocations.load(std::memory_order_relaxed);
}

// Kept out of line: the compiler must not pair an inlined free with this operator new.
[[gnu::noinline]] void* operator new(std::size_t n) {
    bench_alloc::gAllocations.fetch_add(1, std::memory_order_relaxed);
    if (void* p = std::malloc(n ? n : 1)) return p;
    throw std::bad_alloc();
}
[[gnu::noinline]] void* operator new[](std::size_t n) {
    return operator new(n);
}
[[gnu::noinline]] void operator delete(void* p) noexcept {
    std::free(p);
}
[[gnu::noinline]] void operator delete[](void* p) noexcept {
    std::free(p);
}
[[gnu::noinline]] void operator delete(void* p, std::size_t) noexcept {
    std::free(p);
}
[[gnu::noinline]] void operator delete[](void* p, std::size_t) noexcept {
    std::free(p);
}
