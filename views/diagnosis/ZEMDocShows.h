#pragma once

#include "views/diagnosis/DiagnosisView.h"

#include <QFont>

#include <memory>

namespace platform::controls {
class CommonDialog;
class ListItem;
class ListView;
class RichTextBox;
}
namespace zemcommands {
class Popup;
}
namespace zemobjects {
class Show;
}

namespace zemviews {

class TextSearch;

enum ZEMDocShowsCommands {
    cmdShowsView = 0,
    cmdShowsBack = 1,
    cmdShowsSep1 = 2,
    cmdShowsSaveAs = 3,
    cmdShowsSep2 = 4,
    cmdShowsCopy = 5,
    cmdShowsFind = 6,
    cmdShowsFindNext = 7,
};

// The console shows of the instance: a list of them, and the output of one in a text box on
// the same area. Holds the Database and the command list from the host's setters until Reset;
// the search state and the font survive Reset.
class ZEMDocShows final : public DiagnosisView
{
    Q_OBJECT

public:
    explicit ZEMDocShows(QWidget *parent = nullptr);
    ~ZEMDocShows() override;

    QPixmap Picture() const override;
    QString Caption() const override;
    void SetCommandList(std::shared_ptr<zemcommands::CommandList> commandList) override;
    QFont ProtocolFont() const;
    void SetProtocolFont(const QFont &font);
    void Init() override;
    void Refresh() override;
    void Show() override { FillShowList(); }
    void FitColumnSize() override;
    void Reset() override;
    void CleanUp() override;

    platform::controls::ListView *lvwShows() const { return m_lvwShows; }
    platform::controls::RichTextBox *txtShow() const { return m_txtShow; }
    zemcommands::Popup *PopupControl() const { return m_pop; }
    std::shared_ptr<zemobjects::Show> OpenShow() const { return m_openShow; }
    const TextSearch &Search() const { return *m_search; }
    // The file name that "&Save As" proposes for a show.
    static QString SaveName(const zemobjects::Database &database, const QString &showName);

signals:
    void CaptionChanged(const QString &CaptionText);

protected:
    std::vector<ViewCommand> CommandTable() const override;
    void UpdateCommands() override;
    void DispatchCommand(qint32 key) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void ShowListMode();
    void ShowTextMode();
    void SetModeCommands(bool textMode);
    void ReadShowList();
    void FillShowList();
    void ViewShow();
    void ReadShowText();
    void CloseShow();
    void SaveText();
    void OnListMouseDown(int button, int shift, double x, double y);
    void OnListMouseUp(int button, int shift, double x, double y);
    void OnListItemClick(platform::controls::ListItem *item);
    void OnListDblClick();
    void OnListKeyDown(int &keyCode, int shift);
    void OnTextKeyDown(int &keyCode, int &shift);

    platform::controls::ListView *m_lvwShows = nullptr;   // child
    platform::controls::RichTextBox *m_txtShow = nullptr; // child
    zemcommands::Popup *m_pop = nullptr;                  // child
    std::unique_ptr<platform::controls::CommonDialog> m_dlgSave;
    std::unique_ptr<TextSearch> m_search;
    std::shared_ptr<zemobjects::Show> m_openShow;
    platform::controls::ListItem *m_selectedRow = nullptr; // owned by the list
    bool m_pressHitRow = false;
    bool m_firstFill = true;
    bool m_busy = false;
};

} // namespace zemviews
