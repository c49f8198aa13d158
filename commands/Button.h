#pragma once

#include <QFont>
#include <QPixmap>
#include <QPointer>
#include <QString>
#include <QWidget>

#include <memory>

class QLabel;
class QMimeData;

namespace platform::com {
class PropertyBag;
}

namespace zemcommands {

class ButtonItem;
class CommandItem;
class CommandList;

// A push button of fixed height, drawn by hand, that shows one command with its image and
// caption (or a picture and caption of its own). A press raises ButtonSelect and the
// command's EventItemSelect; releasing the left button over it raises ButtonClick and the
// command's EventItemClick.
class Button final : public QWidget
{
    Q_OBJECT

public:
    explicit Button(QWidget *parent = nullptr);
    ~Button() override;

    QString Caption() const { return m_caption; }
    void SetCaption(const QString &caption);
    QPixmap Picture() const { return m_picture; }
    // A null pixmap takes the picture away.
    void SetPicture(const QPixmap &picture);
    QFont Font() const { return font(); }
    void SetFont(const QFont &font);
    bool Enabled() const { return isEnabled(); }
    void SetEnabled(bool enabled);
    // Not owned.
    zemcommands::CommandList *CommandList() const { return m_commandList; }
    void SetCommandList(zemcommands::CommandList *list) { m_commandList = list; }
    std::shared_ptr<zemcommands::CommandItem> CommandItem() const { return m_commandItem; }
    // Binds the command and registers the button with it; binding the same command twice
    // throws the duplicate-key error after storing it.
    void SetCommandItem(const std::shared_ptr<zemcommands::CommandItem> &item);
    bool CommandItemCaption() const { return m_commandItemCaption; }
    void SetCommandItemCaption(bool show);
    void Refresh() { Draw(false); }
    void CleanUp() { m_commandItem.reset(); }
    // Draws the button up or down.
    void Draw(bool bPressed = false);

    // Heights in pixels: of the content, and its lower bound (the caption-bar height).
    qint16 ContentHeight() const { return m_contentHeight; }
    qint16 MinHeight() const { return m_minHeight; }
    bool HasPicture() const { return m_hasPicture; }
    bool Pressed() const { return m_pressed; }
    zemcommands::ButtonItem *ButtonItem() const { return m_buttonItem.get(); }
    // The child that shows the button's own picture.
    QLabel *ImageControl() const { return m_imgButton; }

    // The stored properties in order; a property that is absent or fails is skipped.
    void ReadProperties(const platform::com::PropertyBag &bag);
    void WriteProperties(platform::com::PropertyBag &bag) const;

signals:
    void ButtonClick();
    void ButtonSelect();
    // Connect directly: what the host writes to Effect goes back to the drag (1 copy,
    // 2 move, 4 link, 0 none). State: 0 enter, 1 leave, 2 over.
    void OLEDragDrop(const QMimeData *Data, qint32 &Effect, qint16 &Button, qint16 &Shift,
                     float &x, float &y);
    void OLEDragOver(const QMimeData *Data, qint32 &Effect, qint16 &Button, qint16 &Shift,
                     float &x, float &y, qint16 &State);
    void PropertyChanged(const QString &name);

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void dragEnterEvent(QDragEnterEvent *event) override;
    void dragMoveEvent(QDragMoveEvent *event) override;
    void dragLeaveEvent(QDragLeaveEvent *event) override;
    void dropEvent(QDropEvent *event) override;

private:
    void ApplyHeight();
    void RelayDragOver(QDropEvent *event, qint16 state);

    QLabel *m_imgButton = nullptr;
    QPointer<zemcommands::CommandList> m_commandList;
    std::shared_ptr<zemcommands::CommandItem> m_commandItem;
    std::shared_ptr<zemcommands::ButtonItem> m_buttonItem;
    QString m_caption;
    QPixmap m_picture;
    bool m_commandItemCaption = true;
    bool m_hasPicture = false;
    bool m_pressed = false;
    qint16 m_contentHeight = 0;
    qint16 m_minHeight = 0;
};

} // namespace zemcommands
