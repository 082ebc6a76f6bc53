// The coroutine types the timed routines use: the standard <coroutine> where the library has
// it; an older libc++ (the browser build's) has them only in <experimental/coroutine>, and
// their names are brought into std so the routines read the same either way.
#pragma once

#if __has_include(<coroutine>)
#include <coroutine>
#else
#include <experimental/coroutine>
namespace std {
using std::experimental::coroutine_handle;
using std::experimental::suspend_always;
using std::experimental::suspend_never;
}  // namespace std
#endif
