#pragma once

#include "views/diagnosis/DiagnosisView.h"

namespace platform::controls {
class ListItem;
class ListView;
}

namespace zemviews {

class DrawText;

enum ZEMDocSessionsCommands {
    cmdSessionsKill = 0,
};

// The sessions of the instance in a check-box list beside the information panel; the marked
// ones are ended with one kill command each. Holds the Database and the command list from the
// host's setters until Reset.
class ZEMDocSessions final : public DiagnosisView
{
    Q_OBJECT

public:
    explicit ZEMDocSessions(QWidget *parent = nullptr);

    QPixmap Picture() const override;
    QString Caption() const override;
    void Init() override;
    void Refresh() override;
    void Show() override { Refresh(); }
    void Reset() override;

    platform::controls::ListView *lvwSessions() const { return m_lvwSessions; }
    DrawText *drtInfo() const { return m_drtInfo; }
    DrawText *drtSelected() const { return m_drtSelected; }
    DrawText *drtSessions() const { return m_drtSessions; }
    qint32 MarkedCount() const { return m_markedCount; }

protected:
    std::vector<ViewCommand> CommandTable() const override;
    void UpdateCommands() override;
    void DispatchCommand(qint32 key) override;

private:
    void FillList();
    void KillSessions();
    void OnItemCheck(platform::controls::ListItem *item);
    void OnKeyDown(int &keyCode, int shift);
    void SetIdleTexts();
    void SetWaitingTexts();
    QString SelectionText() const;

    QWidget *m_picSessions = nullptr;                    // child of the splitter box
    platform::controls::ListView *m_lvwSessions = nullptr; // child of m_picSessions
    DrawText *m_drtInfo = nullptr;                       // children of picInfo
    DrawText *m_drtSelected = nullptr;
    DrawText *m_drtSessions = nullptr;
    qint32 m_markedCount = 0;
    bool m_filling = false;
};

} // namespace zemviews
