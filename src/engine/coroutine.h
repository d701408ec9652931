#pragma once

// The coroutine support the routines need, from <coroutine> where the standard library has it
// and from <experimental/coroutine> where an older one (libc++ 14, the browser build's) keeps it
// there. Code names these through fv:: so it reads the same either way.
#if __has_include(<coroutine>)
#include <coroutine>
namespace fv {
using std::coroutine_handle;
using std::suspend_always;
using std::suspend_never;
}  // namespace fv
#else
#include <experimental/coroutine>
namespace fv {
using std::experimental::coroutine_handle;
using std::experimental::suspend_always;
using std::experimental::suspend_never;
}  // namespace fv
#endif
