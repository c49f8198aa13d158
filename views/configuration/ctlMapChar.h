#pragma once

#include "views/configuration/CharSetGrid.h"

namespace zemobjects {
class MapcharSet;
}

namespace zemviews {

// Edits the 256 entries of a mapping character set: internal code, mapped code in hex and the
// mapped code as characters; the two mapped columns follow each other as the user types.
// Lives on the mapchar property page; never talks to the server.
class ctlMapChar final : public CharSetGrid
{
    Q_OBJECT

public:
    explicit ctlMapChar(QWidget *parent = nullptr);

    // True: two bytes per character (UNICODE set); doubles the length limits of the cells
    // opened from now on.
    void SetUnicode(bool unicode);
    bool Unicode() const { return m_unicode; }
    // Loads every entry of the set; nullptr prepares 256 empty rows.
    void Grid_Setup(const zemobjects::MapcharSet *set);
    // Writes every data row, an open editor's text included, into the set.
    void Grid_PutMapchars(zemobjects::MapcharSet &set);
    // The characters of a hexadecimal mapped code.
    static QString CodeToChar(const QString &code);
    // The hexadecimal mapped code of up to two (UNICODE: four) characters.
    QString CharToCode(const QString &text) const;

    platform::controls::FlexGrid *grdMapchars() const { return Grid(); }

    // The byte of a character in the grids' code page (Windows-1252), '?' for one it lacks.
    static int CharToByte(QChar character);
    static QChar ByteToChar(int byte);

private:
    int MaxLength(int col) const override;
    void EditTextChanged(const QString &text) override;

    bool m_unicode = false;
    int m_charWidth = 0; // bytes per character; 0 until Unicode is first set
};

} // namespace zemviews
