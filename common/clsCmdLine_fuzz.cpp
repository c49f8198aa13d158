// Feeds arbitrary command lines and instance names to the parsers; they must never crash.
#include "common/clsCmdLine.h"
#include "common/modDBName.h"

#include <QString>

#include <cstddef>
#include <cstdint>

// Two options are declared so that inputs can reach declared options as well as undeclared ones
// and operands. The same text then goes through the instance name splitter, whose results are
// joined again.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    // Invalid UTF-8 becomes replacement characters, so any bytes yield a usable string.
    const QString text = QString::fromUtf8(reinterpret_cast<const char *>(data), qsizetype(size));

    zemcommon::clsCmdLine commandLine;
    commandLine.Add(1, QStringLiteral("n"), true, false, QStringLiteral("<node>"));
    commandLine.Add(1, QStringLiteral("f"), true, false, QStringLiteral("<file>"));
    commandLine.SetText(text);
    (void)commandLine.UsageText();

    QString host;
    qint32 port = 0;
    QString instance;
    zemcommon::modDBName::SplitDBNameWithPort(text, host, port, instance);
    (void)zemcommon::modDBName::MakeDBNameByPort(host, port, instance);
    return 0;
}
