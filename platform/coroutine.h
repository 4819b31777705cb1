#pragma once
// The standard coroutine names, wherever the standard library keeps them:
// libc++ 13 (the web build's) still has them only as <experimental/coroutine>,
// which the compiler also accepts for the machinery behind co_await.

#if __has_include(<coroutine>)
#include <coroutine>
#else
#include <experimental/coroutine>
namespace std {
using std::experimental::coroutine_handle;
using std::experimental::coroutine_traits;
using std::experimental::noop_coroutine;
using std::experimental::suspend_always;
using std::experimental::suspend_never;
} // namespace std
#endif
