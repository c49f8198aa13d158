#pragma once

#include "views/diagnosis/DiagnosisView.h"
#include "views/diagnosis/TextSearch.h"

#include <QFont>
#include <QPixmap>

namespace platform::controls {
class RichTextBox;
}

namespace zemviews {

enum ZEMDocResultCommands { cmdResultCopy = 0, cmdResultFind = 1, cmdResultFindNext = 2 };

// The read-out view: a text, a title and a picture that the host sets; it does no server work.
// Copy, Find and Find Next work on its text; the search state survives Reset.
class ZEMDocResult final : public DiagnosisView
{
    Q_OBJECT

public:
    explicit ZEMDocResult(QWidget *parent = nullptr);

    QPixmap Picture() const override { return m_picture; }
    void SetPicture(const QPixmap &picture) { m_picture = picture; }
    QString Caption() const override { return m_caption; }
    void SetCaption(const QString &caption) { m_caption = caption; }
    QFont ProtocolFont() const;
    void SetProtocolFont(const QFont &font);
    QString Text() const;
    void SetText(const QString &text);

    // No wrapping of long lines.
    void Init() override;
    void Refresh() override {}
    void Show() override {}
    // Drops Database, the command list and the picture; empties caption and text.
    void Reset() override;
    void CleanUp() override {}

    platform::controls::RichTextBox *txtResult() const { return m_txtResult; }
    TextSearch &Search() { return m_search; }

protected:
    std::vector<ViewCommand> CommandTable() const override;
    void DispatchCommand(qint32 key) override;

private:
    void txtResult_KeyDown(int &keyCode, int &shift);

    platform::controls::RichTextBox *m_txtResult = nullptr; // child
    TextSearch m_search;
    QPixmap m_picture;
    QString m_caption;
};

} // namespace zemviews
