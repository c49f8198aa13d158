#pragma once

#include "wizards/configurator/pages/LogTextPage.h"

namespace zemconfigurator {

// The log mode now: a mirrored log area is made single from here; a single one goes on to the
// page of the mirrored volumes. Reads the volumes for that page too.
class ctlWPGLogMode1 final : public LogTextPage
{
    Q_OBJECT

public:
    ctlWPGLogMode1(zempagehost::Framework *framework, WizardData *data, QWidget *parent = nullptr);

    bool InitPage() override;

protected:
    bool &Filled() override;
    void SetFrameworkButtons() override;
};

} // namespace zemconfigurator
