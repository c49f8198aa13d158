#pragma once

#include <QString>
#include <QStringView>

namespace zemobjects {

// A cursor over the text of one reply: lines, name=value properties, separated fields,
// blank-separated columns and the CONTINUE/END paging line. All reading goes through one
// 1-based position; position 0 means no text has been set and every read gives "", 0 or false.
// Reading is linear in the text read: nothing is copied beyond the piece returned.
class Result final
{
public:
    QString Data() const { return m_data; }
    // Starts a new text at position 1.
    void SetData(const QString &data);
    void Begin(const QString &data) { SetData(data); }
    qint32 GetPos() const { return m_pos; }
    // Unchecked: a position outside the text makes the reads return "".
    void SetPos(qint32 position) { m_pos = position; }

    QString GetLine();
    QString GetLineNoTrim();
    void SkipLine() { GetLineNoTrim(); }
    // length characters from the position (the rest when fewer remain or length is 0); the
    // position does not move.
    QString GetText(qint32 length = 0) const;
    // Next line split at the first separator into the returned name and value, both trimmed.
    QString GetProp(QString &value, const QString &separator = QStringLiteral("="));
    qint32 GetPropValueLong();
    QString GetPropValueString();
    bool GetPropValueBoolean();
    // Next field of the current line; stays at the line end until NextLine.
    QString GetField1(const QString &separator);
    // Next ";"-separated field, which may be enclosed in single quotes.
    QString GetField2();
    // GetField2 with "(null)" read as "".
    QString GetField3();
    // Next blank-separated column; position and width (up to the next column) go out.
    QString GetColumn(qint32 &position, qint32 &length);
    void SkipBlanks();
    void NextLine();
    // True for a "CONTINUE" line; an unknown line is left unread.
    bool GetContinue();
    // The head of a file reply: handle line, paging line, size and part line.
    bool GetContinueFile(qint32 *handle = nullptr, qint64 *size = nullptr, qint32 *part = nullptr);
    bool EndOfData() const;
    void Clear();

private:
    // 0-based index of the next line feed from the position, or -1.
    qsizetype NextLineFeed() const;
    // End of the line that ends at the line feed at lineFeed (before a CR directly before it),
    // not before from.
    qsizetype LineEnd(qsizetype lineFeed, qsizetype from) const;
    // First occurrence of needle that starts at or after from and before the line feed at
    // lineFeed (anywhere up to the end when lineFeed is -1); -1 when there is none.
    qsizetype FindBeforeLineFeed(QStringView needle, qsizetype from, qsizetype lineFeed) const;
    bool AtText() const { return m_pos > 0 && m_pos <= m_data.size(); }

    QString m_data;
    qint32 m_pos = 0;
    // The line feed found last, so that the fields of one line do not search it again:
    // no line feed lies in [m_searchedFrom, m_lineFeed) (-1: none up to the end).
    mutable qsizetype m_searchedFrom = 0;
    mutable qsizetype m_lineFeed = -2; // -2: nothing searched yet
};

} // namespace zemobjects
