#pragma once

#include <QDialog>
#include <QString>

namespace platform::html {
class HtmlView;
}

namespace zempages {

// Shows one help topic inside the template Message.htm, in its frame "Message1.Txt". Clicks
// on the template's own elements do nothing.
class frmMessage final : public QDialog
{
    Q_OBJECT

public:
    explicit frmMessage(QWidget *parent = nullptr);

    void SetHTMLPath(const QString &path) { m_htmlPath = path; }
    void SetCHMPath(const QString &path) { m_chmPath = path; }
    // Loads the template with the topic and shows the window modally.
    void ShowMessageHelpID(const QString &sHelpID);
    // The loading alone (the window is not shown).
    void Load(const QString &sHelpID);
    // "mk:@MSITStore:" & CHMPath & "::/" & the help id & ".htm".
    QString TopicAddress() const { return m_topic; }
    platform::html::HtmlView *wbrMessage() const { return m_view; }

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    void OnDocumentComplete();

    QString m_htmlPath;
    QString m_chmPath;
    QString m_helpId;
    QString m_topic;
    platform::html::HtmlView *m_view = nullptr; // child
};

} // namespace zempages
