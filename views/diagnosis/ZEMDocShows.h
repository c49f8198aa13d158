#pragma once

#include "views/diagnosis/ListTextView_p.h"

#include <memory>

namespace platform::controls {
class ListView;
class RichTextBox;
}
namespace zemobjects {
class Show;
}

namespace zemviews {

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
class ZEMDocShows final : public ListTextView
{
    Q_OBJECT

public:
    explicit ZEMDocShows(QWidget *parent = nullptr);
    ~ZEMDocShows() override;

    void Refresh() override;
    void Show() override { FillShowList(); }
    void Reset() override;

    platform::controls::ListView *lvwShows() const { return List(); }
    platform::controls::RichTextBox *txtShow() const { return TextBox(); }
    std::shared_ptr<zemobjects::Show> OpenShow() const { return m_openShow; }
    // The file name that "&Save As" proposes for a show.
    static QString SaveName(const zemobjects::Database &database, const QString &showName);

signals:
    void CaptionChanged(const QString &CaptionText);

protected:
    std::vector<ViewCommand> CommandTable() const override;
    void UpdateCommands() override;
    void DispatchCommand(qint32 key) override;
    void OpenSelected() override { ViewShow(); }
    void ReadText() override { ReadShowText(); }
    void CloseText() override { CloseShow(); }
    void SaveText() override;
    void AnnounceCaption(const QString &caption) override { emit CaptionChanged(caption); }

private:
    void ReadShowList();
    void FillShowList();
    void ViewShow();
    void ReadShowText();
    void CloseShow();

    std::shared_ptr<zemobjects::Show> m_openShow;
};

} // namespace zemviews
