#pragma once

// The common-controls tab strip: a row of tabs (caption, key, tag, image from the attached
// ImageList) over a framed client area on which the host places its pages itself. Tabs count
// from 1; keys are compared without case. Selecting a tab, by the user or through
// SelectedItem / Tab::SetSelected, raises Click once when the selection changes. The client
// rectangle is in twips, relative to the strip's top left corner. GUI thread only.

#include <QString>
#include <QVariant>
#include <QWidget>

#include <memory>
#include <vector>

class QTabBar;

namespace platform::controls {

class ImageList;
class TabStrip;

class Tab final
{
public:
    Tab(TabStrip *owner, QString key);

    int Index() const { return m_index; }
    QString Key() const { return m_key; }
    QString Caption() const;
    void SetCaption(const QString &caption);
    // Image number in the strip's ImageList, 0 for none.
    int Image() const { return m_image; }
    void SetImage(int image);
    QVariant Tag() const { return m_tag; }
    void SetTag(const QVariant &tag) { m_tag = tag; }
    QString ToolTipText() const;
    void SetToolTipText(const QString &text);
    bool Selected() const;
    void SetSelected(bool selected);

    void SetIndex(int index) { m_index = index; }

private:
    friend class TabStrip;
    TabStrip *m_owner = nullptr;
    QString m_key;
    QVariant m_tag;
    int m_index = 0;
    int m_image = 0;
};

class TabCollection final
{
public:
    explicit TabCollection(TabStrip *owner)
        : m_owner(owner)
    {}

    int Count() const { return int(m_tabs.size()); }
    // By position from 1 or by key; a bad one throws AutomationError (35600 / 35601).
    Tab &Item(int index) const;
    Tab &Item(const QString &key) const;
    bool Exists(const QString &key) const;
    // Appends a tab (index 0) or inserts it before position index. A duplicate key throws.
    Tab &Add(int index = 0, const QString &key = QString(), const QString &caption = QString(),
             int image = 0);
    void Remove(int index);
    void Remove(const QString &key);
    void Clear();

private:
    friend class TabStrip;
    void Renumber();
    TabStrip *m_owner = nullptr;
    std::vector<std::unique_ptr<Tab>> m_tabs;
};

class TabStrip final : public QWidget
{
    Q_OBJECT

public:
    explicit TabStrip(QWidget *parent = nullptr);
    ~TabStrip() override;

    TabCollection &Tabs() { return m_tabs; }
    const TabCollection &Tabs() const { return m_tabs; }
    // Not owned; must outlive the strip or be detached first.
    ImageList *ImageListRef() const { return m_images; }
    void SetImageList(ImageList *images);

    // The selected tab, nullptr while there are no tabs.
    Tab *SelectedItem() const;
    void SetSelectedItem(Tab *tab);

    // The area under the tabs that the pages fill, in twips.
    double ClientLeft() const;
    double ClientTop() const;
    double ClientWidth() const;
    double ClientHeight() const;
    QRect ClientRect() const;

    QTabBar *Bar() const { return m_bar; }
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

signals:
    void Click();

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    friend class Tab;
    friend class TabCollection;
    void RefreshIcon(int position);

    QTabBar *m_bar = nullptr;
    TabCollection m_tabs{this};
    ImageList *m_images = nullptr;
    int m_quiet = 0;
};

} // namespace platform::controls
