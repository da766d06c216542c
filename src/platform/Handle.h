#pragma once

#include <cstdint>
#include <vector>

// A salted slot number: a handle names one live scene object or component; once its
// target is destroyed the slot's generation moves on and the handle reads as none.
struct Handle {
    std::uint32_t Slot = 0;
    std::uint32_t Generation = 0;  // 0 never names a live target
    bool operator==(const Handle&) const = default;
};

class HandleRegistry {
public:
    static Handle Register(void* target);
    static void Unregister(Handle handle);
    // The registered target, or nullptr once it is gone.
    static void* Resolve(Handle handle);

private:
    struct Slot {
        void* Target = nullptr;
        std::uint32_t Generation = 1;
    };
    static std::vector<Slot>& Slots();
    static std::vector<std::uint32_t>& FreeSlots();
};

// Base of everything that can be held by a weak handle.
class Trackable {
public:
    Trackable() : _handle(HandleRegistry::Register(this)) {}
    virtual ~Trackable() { HandleRegistry::Unregister(_handle); }
    Trackable(const Trackable&) = delete;
    Trackable& operator=(const Trackable&) = delete;
    Handle GetHandle() const { return _handle; }

private:
    Handle _handle;
};
