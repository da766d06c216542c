#include "platform/Handle.h"

#include <vector>

namespace {
// Set when this thread's table has been destroyed (the thread, or the program, is ending): what
// is destroyed after it has nothing left to unregister from.
constinit thread_local bool tableGone __attribute__((tls_model("initial-exec"))) = false;
}  // namespace

// The slots of one thread. Slot 0 is never used, so Handle{} never resolves.
class HandleRegistry::Table {
public:
    Table() : _slots(1) { Publish(); }
    ~Table() {
        _view = {};
        tableGone = true;
    }
    Table(const Table&) = delete;
    Table& operator=(const Table&) = delete;

    Handle Register(void* target) {
        std::uint32_t index;
        if (!_free.empty()) {
            index = _free.back();
            _free.pop_back();
        } else {
            index = static_cast<std::uint32_t>(_slots.size());
            _slots.push_back({});
            Publish();
        }
        _slots[index].Target = target;
        return Handle{index, _slots[index].Generation};
    }

    void Unregister(Handle handle) {
        if (handle.Slot == 0 || handle.Slot >= _slots.size()) return;
        Slot& slot = _slots[handle.Slot];
        if (slot.Generation != handle.Generation) return;
        slot.Target = nullptr;
        ++slot.Generation;
        if (slot.Generation == 0) slot.Generation = 1;
        _free.push_back(handle.Slot);
    }

private:
    void Publish() { _view = {_slots.data(), static_cast<std::uint32_t>(_slots.size())}; }
    std::vector<Slot> _slots;
    std::vector<std::uint32_t> _free;
};

constinit thread_local HandleRegistry::View HandleRegistry::_view;

HandleRegistry::Table& HandleRegistry::CurrentTable() {
    thread_local Table table __attribute__((tls_model("initial-exec")));
    return table;
}

Handle HandleRegistry::Register(void* target) { return tableGone ? Handle{} : CurrentTable().Register(target); }

void HandleRegistry::Unregister(Handle handle) {
    if (!tableGone) CurrentTable().Unregister(handle);
}
