#pragma once

#include <cstdint>

// A salted slot number: a handle names one live scene object or component; once its
// target is destroyed the slot's generation moves on and the handle reads as none.
struct Handle {
    std::uint32_t Slot = 0;
    std::uint32_t Generation = 0;  // 0 never names a live target
    bool operator==(const Handle&) const = default;
};

// The table behind every handle. Each thread has its own: a scene object and every handle to
// it are made, resolved and destroyed on one thread (one World per thread). Slot numbers are
// handed out per thread in the same order as ever, so a thread that makes the same objects
// gets the same handles.
class HandleRegistry {
public:
    static Handle Register(void* target);
    static void Unregister(Handle handle);
    // The registered target, or nullptr once it is gone. Inline: every Ref::Get comes here.
    [[gnu::always_inline]] static void* Resolve(Handle handle) {
        const View view = _view;
        if (handle.Slot >= view.Count) return nullptr;
        const Slot& slot = view.Slots[handle.Slot];
        return slot.Generation == handle.Generation ? slot.Target : nullptr;
    }

private:
    struct Slot {
        void* Target = nullptr;
        std::uint32_t Generation = 1;
    };
    // This thread's slots as the fast path sees them (none before its first Register, and none
    // again once the thread has ended). Trivial, so reading it costs no initialisation check.
    struct View {
        const Slot* Slots = nullptr;
        std::uint32_t Count = 0;
    };
    class Table;
    static Table& CurrentTable();
    static constinit thread_local View _view __attribute__((tls_model("initial-exec")));
};

// Base of everything that can be held by a weak handle.
class Trackable {
public:
    Trackable() : _handle(HandleRegistry::Register(this)) {}
    virtual ~Trackable() { HandleRegistry::Unregister(_handle); }
    Trackable(const Trackable&) = delete;
    Trackable& operator=(const Trackable&) = delete;
    Handle GetHandle() const { return _handle; }

protected:
    // Makes this object a new target: every handle to it reads as none from now on. The table
    // changes as if a new object had been made and then this one destroyed.
    void RenewHandle() {
        const Handle renewed = HandleRegistry::Register(this);
        HandleRegistry::Unregister(_handle);
        _handle = renewed;
    }

private:
    Handle _handle;
};
