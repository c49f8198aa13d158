#pragma once

#include <QString>

namespace zemsettings {

// One entry of the command history.
class Command final
{
public:
    qint32 Index() const { return m_index; }
    void SetIndex(qint32 index) { m_index = index; }
    QString Command_() const { return m_command; }
    void SetCommand(const QString &command) { m_command = command; }

private:
    qint32 m_index = 0;
    QString m_command;
};

} // namespace zemsettings
