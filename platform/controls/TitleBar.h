#pragma once

// The maker's header control: a caption bar with a picture and a bold caption over a gradient
// from the back colour to the gradient colour, with a line below. Style 1 draws the gradient,
// style 0 a flat back colour (low-colour displays). A double click raises Click. GUI thread only.

#include <QPixmap>
#include <QWidget>

namespace platform::controls {

class TitleBar final : public QWidget
{
    Q_OBJECT

public:
    explicit TitleBar(QWidget *parent = nullptr);

    int Style() const { return m_style; }
    void SetStyle(int style);
    QString Caption() const { return m_caption; }
    void SetCaption(const QString &caption);
    QPixmap Picture() const { return m_picture; }
    void SetPicture(const QPixmap &picture);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

signals:
    void Click();

protected:
    void paintEvent(QPaintEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;

private:
    int m_style = 1;
    QString m_caption;
    QPixmap m_picture;
};

} // namespace platform::controls
