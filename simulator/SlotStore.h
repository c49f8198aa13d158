#pragma once

#include <any>
#include <iterator>
#include <map>
#include <string>

namespace zemsim {

// Data that a command area keeps on a model object under a key of its own.
class SlotStore
{
public:
    // The area's data under key, created empty on first use. The type must be the same on
    // every use of a key.
    template <class T>
    T &Slot(const std::string &key)
    {
        Entry &entry = m_slots[key];
        entry.taken = true;
        if (!entry.value.has_value())
            entry.value = T{};
        return std::any_cast<T &>(entry.value);
    }
    bool HasSlot(const std::string &key) const { return m_slots.count(key) != 0; }
    void DropSlot(const std::string &key) { m_slots.erase(key); }
    bool HasSlots() const { return !m_slots.empty(); }

    // Makes the slots those of saved, a copy of this store made before, again: only the slots
    // taken since the copy or since the last put back are copied, so that putting back a store
    // of which little was used costs little. References into the slots end with it.
    void PutBack(const SlotStore &saved)
    {
        for (auto at = m_slots.begin(); at != m_slots.end();)
            at = saved.m_slots.count(at->first) ? std::next(at) : m_slots.erase(at);
        for (const auto &[key, entry] : saved.m_slots) {
            const auto [at, added] = m_slots.try_emplace(key, entry);
            if (!added && at->second.taken)
                at->second.value = entry.value;
            at->second.taken = false;
        }
    }

private:
    struct Entry
    {
        std::any value;
        bool taken = false; // by Slot since the last PutBack
    };
    std::map<std::string, Entry> m_slots;
};

} // namespace zemsim
