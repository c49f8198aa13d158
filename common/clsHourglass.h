#pragma once

namespace zemcommon {

// Counted wait cursor: nested Show calls keep the hourglass until the outermost Hide. Break
// and Continue suspend it around a modal box. Each program uses the one object of Hourglass();
// when an object ends it sets the default pointer.
class clsHourglass final
{
public:
    clsHourglass();
    ~clsHourglass();
    clsHourglass(const clsHourglass &) = delete;
    clsHourglass &operator=(const clsHourglass &) = delete;

    void Show();
    // Never goes below 0; sets the default pointer whenever the count is 0 afterwards.
    void Hide();
    // Remembers the current pointer and sets the default one; does not nest.
    void Break();
    // Sets the pointer remembered by the last Break.
    void Continue();

private:
    int m_count = 0;
    int m_rememberedPointer = 0;
};

// The program's hourglass, created on first use and kept until the program ends.
clsHourglass &Hourglass();

} // namespace zemcommon
