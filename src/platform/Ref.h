#pragma once

#include "platform/Handle.h"

// Weak reference to a scene object or component. Reads as none (nullptr) once its target
// has been destroyed, so "does it still exist" is one test: `if (auto* hero = ref.Get())`.
template <class T>
class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* target) { Reset(target); }

    template <class U>
    Ref(const Ref<U>& other) {
        Reset(other.Get());
    }

    void Reset(T* target = nullptr) {
        _target = target;
        _handle = target ? target->GetHandle() : Handle{};
    }

    // Always inlined: a battle resolves handles at every step, and a call costs more than the test.
    [[gnu::always_inline]] T* Get() const { return _target && HandleRegistry::Resolve(_handle) ? _target : nullptr; }
    [[gnu::always_inline]] T* operator->() const { return Get(); }
    [[gnu::always_inline]] T& operator*() const { return *Get(); }
    [[gnu::always_inline]] explicit operator bool() const { return Get() != nullptr; }
    bool operator==(const Ref& other) const { return Get() == other.Get(); }
    bool operator==(const T* other) const { return Get() == other; }
    Handle GetHandle() const { return _handle; }

private:
    T* _target = nullptr;
    Handle _handle;
};
