/*
 * Turns the Raise calls into the signals ActionBegin and ActionComplete, passing bRefresh on
 * unchanged; as a widget it shows just its own class name.
 */
#include "views/core/ZEMDocEventHandler.h"

#include <QHBoxLayout>
#include <QLabel>

namespace zemviews {

namespace {
constexpr char NameText[] = "ZEMDocEventHandler";
} // namespace

ZEMDocEventHandler::ZEMDocEventHandler(QWidget *parent)
    : QWidget(parent)
{
    m_lblName = new QLabel(QString::fromLatin1(NameText), this);
    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_lblName);
}

void ZEMDocEventHandler::RaiseActionBegin()
{
    emit ActionBegin();
}

void ZEMDocEventHandler::RaiseActionComplete(bool bRefresh)
{
    emit ActionComplete(bRefresh);
}

} // namespace zemviews
