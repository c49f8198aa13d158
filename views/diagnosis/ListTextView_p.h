#pragma once

#include "views/diagnosis/DiagnosisView.h"
#include "views/diagnosis/TextSearch.h"

#include <QFont>

#include <memory>
#include <vector>

namespace platform::controls {
class CommonDialog;
class ListItem;
class ListView;
class RichTextBox;
}
namespace zemcommands {
class Popup;
}

namespace zemviews {

// The server views that show a list and, on the same area, the text of one of its items: the
// two modes with their commands, the item popup, Save As, copy and find in the text, and the
// keys and mouse of both controls. The list, the text box and the popup are children.
class ListTextView : public DiagnosisView, private LongText
{
    Q_OBJECT

public:
    // What tells the two views apart; the keys are those of the view's command table.
    struct Layout
    {
        QString caption;
        int pictureImage = 0;
        QString listName;
        QString textName;
        // The popup's entries over a list row.
        std::vector<qint32> popupKeys;
        // Keys below textFirstKey show in list mode, the rest up to lastKey in text mode.
        qint32 textFirstKey = 0;
        qint32 lastKey = 0;
        qint32 viewKey = 0;
        qint32 backKey = 0;
        qint32 saveAsKey = 0;
        qint32 copyKey = 0;
        qint32 findKey = 0;
        qint32 findNextKey = 0;
        // Columns left to the list's own width when fitted.
        int fittedColumns = 0;
        // Whether the list's mouse and keys wait while the view is busy.
        bool listWaitsWhileBusy = false;
    };

    // The most characters of a read text that the text box shows.
    static constexpr qsizetype ShownTextLimit = 1 << 20;

    ~ListTextView() override;

    QPixmap Picture() const override;
    QString Caption() const override;
    QFont ProtocolFont() const;
    void SetProtocolFont(const QFont &font);
    void SetCommandList(std::shared_ptr<zemcommands::CommandList> commandList) override;
    void Init() override;
    void FitColumnSize() override;
    void Reset() override;
    void CleanUp() override;

    zemcommands::Popup *PopupControl() const { return m_pop; }
    const TextSearch &Search() const { return *m_search; }

protected:
    ListTextView(Layout layout, QWidget *parent);

    // Opens the selected row (double click, Return).
    virtual void OpenSelected() = 0;
    virtual void ReadText() = 0;
    virtual void CloseText() = 0;
    virtual void SaveText() = 0;
    // Raises the view's CaptionChanged.
    virtual void AnnounceCaption(const QString &caption) = 0;
    // Escape in the list.
    virtual void OnListEscape() {}
    // A key on the text with a shift other than none or Ctrl.
    virtual void OnTextShiftKey(int keyCode, int shift)
    {
        Q_UNUSED(keyCode);
        Q_UNUSED(shift);
    }

    platform::controls::ListView *List() const { return m_list; }
    platform::controls::RichTextBox *TextBox() const { return m_text; }
    TextSearch &Searcher() { return *m_search; }
    platform::controls::ListItem *SelectedRow() const { return m_selectedRow; }
    bool Working() const { return m_busy; }
    void SetWorking(bool busy) { m_busy = busy; }

    // Back, Save As, Copy, Find and Find Next; false for any other key.
    bool DispatchTextCommand(qint32 key);
    // The caption with the item's name, text mode, and the text read.
    void OpenText(const QString &itemName);
    // The plain caption and list mode.
    void LeaveText();
    void ClearList();
    // The list read again: list mode, busy, empty.
    void BeginListRead();
    // After a fill: the first fill fits the columns; selectFirst selects row 1 when none is.
    void EndListFill(bool selectFirst);
    // Busy, with the wait text in the text box until the text is set.
    void BeginTextRead();
    // Puts a read text into the text box. A text longer than ShownTextLimit characters shows
    // its lines up to the limit and a closing line that says how much is shown: the box keeps
    // no more than the window can take without stopping. Save As, Copy without a selection
    // and the searches take the whole text; a match past the part shows the part around it.
    void SetReadText(const QString &text);
    void EndTextRead();
    void ShowDatabaseError() const;
    // The save dialog asks for a file name; false when the user cancels.
    bool AskSaveName(const QString &title, const QString &initDir, const QString &fileName,
                     const QString &filter);
    // Saves the text box where the user says, with title "Save "<caption>"".
    void SaveTextAs(const QString &fileName, const QString &initDir);
    QString SavedName() const;

    void resizeEvent(QResizeEvent *event) override;

private:
    const QString &WholeText() const override { return m_wholeText; }
    qsizetype PartStart() const override { return m_partStart; }
    qsizetype PartLength() const override { return m_partLength; }
    void ShowPartWith(qsizetype position, qsizetype length) override;
    // The lines of the whole text from start (a line start) up to the limit.
    void ShowPart(qsizetype start);
    qsizetype PartEnd(qsizetype start) const;
    void SetModeCommands(bool textMode);
    void ShowListMode();
    void ShowTextMode();
    // Text mode with the focus on the text.
    void EnterTextMode();
    // List mode with the focus on the list where it shows.
    void ReturnToList();
    void OnListMouseDown(int button, int shift, double x, double y);
    void OnListMouseUp(int button, int shift, double x, double y);
    void OnListItemClick(platform::controls::ListItem *item);
    void OnListDblClick();
    void OnListKeyDown(int &keyCode, int shift);
    void OnTextKeyDown(int &keyCode, int &shift);

    const Layout m_layout;
    platform::controls::ListView *m_list = nullptr;   // child
    platform::controls::RichTextBox *m_text = nullptr; // child
    zemcommands::Popup *m_pop = nullptr;              // child
    std::unique_ptr<platform::controls::CommonDialog> m_dlgSave;
    std::unique_ptr<TextSearch> m_search;
    platform::controls::ListItem *m_selectedRow = nullptr; // owned by the list
    bool m_pressHitRow = false;
    bool m_firstFill = true;
    bool m_busy = false;
    // The whole read text while the box shows only a part of it; else empty.
    QString m_wholeText;
    qsizetype m_partStart = 0;
    qsizetype m_partLength = 0;
};

} // namespace zemviews
