/*
 * Stores a guarded pointer and a method name and calls the method synchronously, so a deleted
 * object gives false, not a dangling call.
 */
#include "pages/clsForward.h"

namespace zempages {

void clsForward::SetDestination(QObject *oInObject, const QString &sInMethod)
{
    m_object = oInObject;
    m_method = sInMethod.toLatin1();
    m_armed = true;
}

bool clsForward::TheDefaultMethod()
{
    if (!m_armed || !m_object)
        return false;
    return QMetaObject::invokeMethod(m_object.data(), m_method.constData(), Qt::DirectConnection);
}

} // namespace zempages
