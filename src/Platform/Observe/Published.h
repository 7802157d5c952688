// A property of an observable object that announces every assignment, also one that stores an
// equal value (views rely on it to refresh). Order of one `set`: the owner's `objectWillChange`,
// then `willChange(newValue)` while `get()` still returns the old value, then the store, then
// `didChange(value)`. Member of its owner; same thread as the owner (main thread).
#pragma once

#include "Platform/Observe/ObservableObject.h"
#include "Platform/Observe/Signal.h"

#include <concepts>
#include <utility>

namespace tessaroy::platform {

template<typename T>
class Published {
public:
    Published() requires std::default_initializable<T> : m_value() { }
    explicit Published(T initial)
        : m_value(std::move(initial))
    {
    }
    explicit Published(ObservableObject* owner, T initial = T())
        : m_owner(owner)
        , m_value(std::move(initial))
    {
    }
    Published(const Published&) = delete;
    Published& operator=(const Published&) = delete;

    const T& get() const { return m_value; }
    operator const T&() const { return m_value; }
    const T* operator->() const { return &m_value; }

    void set(const T& value) { store(value); }
    void set(T&& value) { store(std::move(value)); }

    Published& operator=(const T& value)
    {
        store(value);
        return *this;
    }
    Published& operator=(T&& value)
    {
        store(std::move(value));
        return *this;
    }

    // A set of `value` that hands back the value it replaced, for the caller to let go where it
    // likes (a long list freed off the main thread).
    T exchange(T value)
    {
        if (m_owner)
            m_owner->objectWillChange.emit();
        willChange.emit(value);
        T replaced = std::exchange(m_value, std::move(value));
        didChange.emit(m_value);
        return replaced;
    }
    // Hands the value out, leaving a default one and announcing nothing: for the owner's destructor,
    // which lets a large value go elsewhere.
    T release() requires std::default_initializable<T> { return std::exchange(m_value, T()); }

    Signal<T> willChange;
    Signal<T> didChange;

private:
    // By reference down to the store: each by-value step moved the value once more, and GCC
    // cannot follow such moves of an empty std::optional under the sanitizers.
    template<typename U>
    void store(U&& value)
    {
        if (m_owner)
            m_owner->objectWillChange.emit();
        willChange.emit(value);
        m_value = std::forward<U>(value);
        didChange.emit(m_value);
    }

    ObservableObject* m_owner = nullptr;
    T m_value;
};

} // namespace tessaroy::platform
