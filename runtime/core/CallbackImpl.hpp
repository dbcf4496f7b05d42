/*
 * Adapts a callable to the one signature a Callback stores, choosing at compile time whether it
 * gets the arguments and whether its result is wrapped.
 */
#pragma once
// Template part of Callback, needing the full Value.

namespace rt {

template <class F>
Callback Callback::from(F&& f) {
    using Fn0 = std::decay_t<F>;
    // Tested first, so a callable that accepts both forms gets the arguments. One that accepts
    // neither fails to compile in the else branch.
    if constexpr (std::is_invocable_v<Fn0&, const Args&>) {
        using R = std::invoke_result_t<Fn0&, const Args&>;
        return Callback([f = Fn0(std::forward<F>(f))](const Args& a) mutable -> Value {
            if constexpr (std::is_void_v<R>) {
                f(a);
                return Value();
            } else {
                return Value(f(a));
            }
        });
    } else {
        using R = std::invoke_result_t<Fn0&>;
        return Callback([f = Fn0(std::forward<F>(f))](const Args&) mutable -> Value {
            if constexpr (std::is_void_v<R>) {
                f();
                return Value();
            } else {
                return Value(f());
            }
        });
    }
}

}  // namespace rt
