#pragma once

#include <QWidget>

class QLabel;

namespace zemviews {

// The busy relay between the views and their host. Hosts place one, hidden, and hand it to
// the library through ZEMDocState::SetEventHandler; it keeps no state.
class ZEMDocEventHandler final : public QWidget
{
    Q_OBJECT

public:
    explicit ZEMDocEventHandler(QWidget *parent = nullptr);

    void RaiseActionBegin();
    void RaiseActionComplete(bool bRefresh);

signals:
    void ActionBegin();
    void ActionComplete(bool bRefresh);

private:
    QLabel *m_lblName = nullptr; // child
};

} // namespace zemviews
