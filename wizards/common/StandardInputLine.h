#pragma once

#include "platform/shell/Shell.h"

#include <QString>

#include <functional>
#include <optional>
#include <utility>

namespace zemwizcommon {

// The line the starting program passes on standard input (the operator's password), read once
// per program run, on first use; no line reads as empty.
class StandardInputLine final
{
public:
    using Reader = std::function<std::optional<QString>()>;

    void SetReader(Reader reader) { m_read = std::move(reader); }
    QString Text()
    {
        if (!m_line)
            m_line = m_read ? m_read() : std::optional<QString>();
        return m_line->value_or(QString());
    }

private:
    Reader m_read = [] { return platform::shell::ReadStandardInputLine(); };
    std::optional<std::optional<QString>> m_line;
};

} // namespace zemwizcommon
