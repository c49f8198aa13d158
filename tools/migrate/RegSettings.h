#pragma once

// The older release's window and view settings below the branch's "Settings" key: defaults
// first, every value read or, when missing, written with its default, and every value
// written back when the reader ends (only when Init read the key completely). Nothing is
// written into a store that keeps no change.

#include <QSize>
#include "tools/migrate/RegReader_p.h"

#include <QString>
#include <QVariant>

#include <memory>
#include <vector>


namespace zemmigrate {

class RegSettings final : public detail::BranchReader
{
public:
    // screenSize is the screen the window defaults are made for; empty: the primary screen.
    explicit RegSettings(QSize screenSize = QSize());
    ~RegSettings();
    RegSettings(const RegSettings &) = delete;
    RegSettings &operator=(const RegSettings &) = delete;

    void Init();

    qint32 WindowLeft() const { return Long(0); }
    qint32 WindowTop() const { return Long(1); }
    qint32 WindowWidth() const { return Long(2); }
    qint32 WindowHeight() const { return Long(3); }
    qint32 WindowState() const { return Long(4); }
    qint32 SplitterSize() const { return Long(5); }
    QString PanelPercent() const { return Text(6); }
    QString SingleDBPanelPercent() const { return Text(7); }
    bool ViewToolbar() const { return Bool(8); }
    bool ViewStatusbar() const { return Bool(9); }
    bool ViewTree() const { return Bool(10); }
    bool ViewMenu() const { return Bool(11); }
    qint32 DatabaseView() const { return Long(12); }
    // Whether the branch held "DatabaseView" before Init wrote the missing values.
    bool DatabaseViewHeld() const { return m_viewHeld; }
    // Recent server 1 to 10; other indices read as empty text and are ignored when written.
    QString Server(qint16 index) const;
    void SetServer(qint16 index, const QString &name);
    bool AutoConnect() const { return Bool(23); }
    bool SubFolders() const { return Bool(24); }
    QString ColOrder() const { return Text(25); }
    QString ColWidth() const { return Text(26); }
    QString ProtocolFontName() const { return Text(27); }
    QString ProtocolFontSize() const { return Text(28); }
    // Any field by its value name (tests and the write-back).
    QVariant Field(const QString &valueName) const;
    void SetField(const QString &valueName, const QVariant &content);

private:
    void SetDefaults();
    void ReadValues();
    void StoreValues();
    void WriteBack();
    qint32 Long(size_t field) const { return m_fields[field].toInt(); }
    bool Bool(size_t field) const { return m_fields[field].toBool(); }
    QString Text(size_t field) const { return m_fields[field].toString(); }

    QSize m_screenSize;
    std::vector<QVariant> m_fields; // in the order of the value table
    bool m_readComplete = false;
    bool m_viewHeld = false;
};

} // namespace zemmigrate
