#pragma once

#include <QWidget>

class QLineEdit;
class QTextBrowser;

namespace zemclient {

// A small window that shows the help pages of one folder, with links between them and a
// find box for the page shown.
class HelpWindow final : public QWidget
{
    Q_OBJECT

public:
    explicit HelpWindow(QWidget *owner = nullptr);

    void SetFolder(const QString &folder);
    // A page of the folder, e.g. "contents.htm"; a missing one shows a notice instead.
    void ShowPage(const QString &page);
    void FocusFind();
    QString PageShown() const { return m_page; }
    QString Text() const;

private:
    void Find();

    QString m_folder;
    QString m_page;
    QTextBrowser *m_browser = nullptr;
    QLineEdit *m_find = nullptr;
};

} // namespace zemclient
