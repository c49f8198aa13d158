#pragma once

#include <any>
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
        std::any &slot = m_slots[key];
        if (!slot.has_value())
            slot = T{};
        return std::any_cast<T &>(slot);
    }
    bool HasSlot(const std::string &key) const { return m_slots.count(key) != 0; }
    void DropSlot(const std::string &key) { m_slots.erase(key); }

private:
    std::map<std::string, std::any> m_slots;
};

} // namespace zemsim
