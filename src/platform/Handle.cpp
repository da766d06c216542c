#include "platform/Handle.h"

std::vector<HandleRegistry::Slot>& HandleRegistry::Slots() {
    static std::vector<Slot> slots(1);  // slot 0 is never used
    return slots;
}

std::vector<std::uint32_t>& HandleRegistry::FreeSlots() {
    static std::vector<std::uint32_t> free;
    return free;
}

Handle HandleRegistry::Register(void* target) {
    auto& slots = Slots();
    auto& free = FreeSlots();
    std::uint32_t index;
    if (!free.empty()) {
        index = free.back();
        free.pop_back();
    } else {
        index = static_cast<std::uint32_t>(slots.size());
        slots.push_back({});
    }
    slots[index].Target = target;
    return Handle{index, slots[index].Generation};
}

void HandleRegistry::Unregister(Handle handle) {
    auto& slots = Slots();
    if (handle.Slot == 0 || handle.Slot >= slots.size()) return;
    Slot& slot = slots[handle.Slot];
    if (slot.Generation != handle.Generation) return;
    slot.Target = nullptr;
    ++slot.Generation;
    if (slot.Generation == 0) slot.Generation = 1;
    FreeSlots().push_back(handle.Slot);
}

void* HandleRegistry::Resolve(Handle handle) {
    auto& slots = Slots();
    if (handle.Slot == 0 || handle.Slot >= slots.size()) return nullptr;
    const Slot& slot = slots[handle.Slot];
    return slot.Generation == handle.Generation ? slot.Target : nullptr;
}
