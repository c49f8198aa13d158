/*
 * Threads count independently, so two threads can produce the same key.
 */
#include "objects/backup/NextKey.h"

namespace zemobjects::GLB {

QString NextKey()
{
    thread_local qint64 counter = 0;
    return u'K' + QString::number(++counter);
}

} // namespace zemobjects::GLB
