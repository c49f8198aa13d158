#pragma once

#include "wizards/configurator/pages/LogTextPage.h"

namespace zemconfigurator {

// The overwrite mode of the log area now and what switching it means on this release.
class ctlWPGLogOverwrite final : public LogTextPage
{
    Q_OBJECT

public:
    ctlWPGLogOverwrite(zempagehost::Framework *framework, WizardData *data,
                       QWidget *parent = nullptr);

    bool InitPage() override;

protected:
    bool &Filled() override;
};

} // namespace zemconfigurator
