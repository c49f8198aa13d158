#pragma once

#include "wizards/configurator/pages/LogTextPage.h"

namespace zemconfigurator {

// The redo log management now and what switching it means.
class ctlWPGLogWriter final : public LogTextPage
{
    Q_OBJECT

public:
    ctlWPGLogWriter(zempagehost::Framework *framework, WizardData *data, QWidget *parent = nullptr);

    bool InitPage() override;

protected:
    bool &Filled() override;
};

} // namespace zemconfigurator
