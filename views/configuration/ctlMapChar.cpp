#include "views/configuration/ctlMapChar.h"

#include "objects/configuration/MapcharSet.h"
#include "platform/basic/Basic.h"
#include "platform/controls/FlexGrid.h"

namespace zemviews {

namespace {

const QString CaptionIntern = QStringLiteral("Intern");
const QString CaptionHex = QStringLiteral("Ext. Hex");
const QString CaptionAscii = QStringLiteral("Ext. ASCII");

constexpr int CaptionWidthExtra = 350; // twips
constexpr int EmptyRows = 256;
constexpr int Blank = 0x20; // in a mapped code: no character

// Windows-1252 at 0x80 to 0x9F; the rest of the code page is Latin-1. The five codes the page
// leaves undefined map to the control characters of the same number, as Windows does.
constexpr char16_t HighCodes[32] = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,
};

} // namespace

ctlMapChar::ctlMapChar(QWidget *parent)
    : CharSetGrid(CaptionWidthExtra, parent)
{
    setObjectName(QStringLiteral("ctlMapChar"));
    Grid()->setObjectName(QStringLiteral("grdMapchars"));
}

void ctlMapChar::SetUnicode(bool unicode)
{
    m_unicode = unicode;
    m_charWidth = unicode ? 2 : 1;
}

int ctlMapChar::MaxLength(int col) const
{
    static constexpr int PerWidth[] = {2, 4, 2};
    return col >= 0 && col < 3 ? PerWidth[col] * m_charWidth : 0;
}

// The grids convert between characters and byte codes in one fixed 8-bit code page,
// Windows-1252, whatever the workstation's locale: the codes in a set do not change with the
// machine that edits it.
int ctlMapChar::CharToByte(QChar character)
{
    const char16_t code = character.unicode();
    if (code < 0x80 || (code >= 0xA0 && code <= 0xFF))
        return code;
    for (int index = 0; index < 32; ++index) {
        if (HighCodes[index] == code)
            return 0x80 + index;
    }
    return '?';
}

QChar ctlMapChar::ByteToChar(int byte)
{
    if (byte >= 0x80 && byte < 0xA0)
        return QChar(HighCodes[byte - 0x80]);
    return QChar(char16_t(byte & 0xFF));
}

QString ctlMapChar::CodeToChar(const QString &code)
{
    QString characters;
    for (int pair = 0; pair < 4; ++pair) {
        if (code.size() < 2 * (pair + 1))
            break;
        const int byte = static_cast<int>(
            platform::basic::Val(QString(u"&H" + code.mid(2 * pair, 2))));
        if ((byte & 0xFF) != Blank)
            characters += ByteToChar(byte);
    }
    return characters;
}

QString ctlMapChar::CharToCode(const QString &text) const
{
    const int pairs = m_unicode ? 4 : 2;
    QString code;
    for (int index = 0; index < pairs; ++index) {
        const int byte = index < text.size() ? CharToByte(text[index]) : Blank;
        code += QString::number(byte, 16).toUpper().rightJustified(2, u'0');
    }
    return code;
}

void ctlMapChar::EditTextChanged(const QString &text)
{
    const int row = EditedRow();
    if (EditedCol() == 1)
        Grid()->SetTextMatrix(row, 2, CodeToChar(text));
    else if (EditedCol() == 2)
        Grid()->SetTextMatrix(row, 1, CharToCode(text));
}

void ctlMapChar::Grid_Setup(const zemobjects::MapcharSet *set)
{
    BeginRows(CaptionIntern, CaptionHex, CaptionAscii);
    if (!set) {
        for (int row = 0; row < EmptyRows; ++row)
            Grid()->AddItem(QString());
    } else {
        SetUnicode(set->CodeType() == zemobjects::zemMapcharCodeTypeUNICODE);
        const int count = set->MaxCode();
        for (int index = 1; index <= count; ++index) {
            QString intern, mapCode;
            set->GetCode(index, intern, mapCode);
            AppendRow(intern, mapCode, CodeToChar(mapCode));
        }
    }
    EndRows();
}

void ctlMapChar::Grid_PutMapchars(zemobjects::MapcharSet &set)
{
    FlushEditor();
    set.Clear();
    for (int row = 1; row < Grid()->Rows(); ++row)
        set.SetCode(row, Grid()->TextMatrix(row, 0), Grid()->TextMatrix(row, 1));
}

} // namespace zemviews
