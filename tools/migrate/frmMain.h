#pragma once

#include <QWidget>

namespace zemmigrate {

// The update tool's invisible window: it is never shown and owns the folder browser.
class frmMain final : public QWidget
{
    Q_OBJECT

public:
    explicit frmMain(QWidget *parent = nullptr);
};

} // namespace zemmigrate
