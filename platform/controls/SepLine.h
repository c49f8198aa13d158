#pragma once

// The maker's separator line: a horizontal etched line (a dark and a light line) across the
// control's width, or in the simple style one dark line. Views only place it. GUI thread only.

#include <QWidget>

namespace platform::controls {

enum SepLineStyleConstants { sepEtched = 0, sepSimple = 1 };

class SepLine final : public QWidget
{
    Q_OBJECT

public:
    explicit SepLine(QWidget *parent = nullptr);

    int Style() const { return m_style; }
    void SetStyle(int style);
    // The height the line needs: 2 pixels etched, 1 simple.
    int LineHeight() const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    int m_style = sepEtched;
};

} // namespace platform::controls
