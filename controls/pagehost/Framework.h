/*
 * Declares the widget that joins a wizard's pages to its buttons. Clicks, keys and ClickButton
 * lead to a pair of signals: the first carries a Cancel flag by reference, the second reports the
 * click; Help has only the second. With AutoPage on, Back and Next also change the page between
 * the two. Button states live in m_states apart from the widgets, so they outlast a spell in which
 * the frame is disabled. The default button depends on them and on where the focus is. After
 * CleanUp no page can be added.
 */
#pragma once

// The frame of every wizard: header band or watermark column, the bottom band with eight
// buttons of three states, the info line, and the page switching with its events. Geometry is
// held in twips (32 bits) and goes to pixels through platform::win. The host owns the page
// controls (children of the frame) and calls CleanUp before it releases the frame.

#include "controls/pagehost/PageHostConstants.h"
#include "controls/pagehost/Pages.h"

#include <QImage>
#include <QRect>
#include <QString>
#include <QWidget>

#include <array>
#include <cstdint>
#include <memory>

class QLabel;
class QPushButton;

namespace platform::com {
class PropertyBag;
}

namespace zempagehost {

class Framework final : public QWidget
{
    Q_OBJECT

public:
    explicit Framework(QWidget *parent = nullptr);
    ~Framework() override;

    bool Enabled() const { return isEnabled(); }
    void SetEnabled(bool enabled);
    // 7380 x 5415 in twips, which is 492 x 361 pixels at 15 twips each.
    qint32 DefaultWidth();
    qint32 DefaultHeight();
    bool AutoPage() const { return m_autoPage; }
    void SetAutoPage(bool autoPage);
    QString HeaderTitle() const;
    void SetHeaderTitle(const QString &title);
    QString HeaderSubtitle() const;
    void SetHeaderSubtitle(const QString &subtitle);
    QImage Logo() const { return m_logo; }
    void SetLogo(const QImage &logo);
    QImage Watermark() const { return m_watermark; }
    void SetWatermark(const QImage &watermark);
    QImage HeaderImage() const { return m_headerImage; }
    void SetHeaderImage(const QImage &headerImage);
    uint32_t BackColor() const { return m_backColor; }
    void SetBackColor(uint32_t colour);
    // Gives 0 for a number past the eight buttons, such as 8.
    int ButtonState(int button) const;
    void SetButtonState(int button, int state);
    int ButtonHelpState() const { return ButtonState(wbtHelp); }
    // Defined apart from the setters that share SetCandidateState: an enabled Help does not become
    // the default button by its state.
    void SetButtonHelpState(int state);
    int ButtonBackState() const { return ButtonState(wbtBack); }
    void SetButtonBackState(int state) { SetCandidateState(wbtBack, state); }
    int ButtonNextState() const { return ButtonState(wbtNext); }
    void SetButtonNextState(int state) { SetCandidateState(wbtNext, state); }
    int ButtonFinishState() const { return ButtonState(wbtFinish); }
    void SetButtonFinishState(int state) { SetCandidateState(wbtFinish, state); }
    int ButtonUserState() const { return ButtonState(wbtUser); }
    void SetButtonUserState(int state) { SetCandidateState(wbtUser, state); }
    QString ButtonUserCaption() const;
    void SetButtonUserCaption(const QString &caption);
    int ButtonCancelState() const { return ButtonState(wbtCancel); }
    void SetButtonCancelState(int state) { SetCandidateState(wbtCancel, state); }
    int ButtonCloseState() const { return ButtonState(wbtClose); }
    void SetButtonCloseState(int state) { SetCandidateState(wbtClose, state); }
    int ButtonUser2State() const { return ButtonState(wbtUser2); }
    void SetButtonUser2State(int state) { SetCandidateState(wbtUser2, state); }
    QString ButtonUser2Caption() const;
    void SetButtonUser2Caption(const QString &caption);
    bool InfoVisible() const { return m_infoVisible; }
    void SetInfoVisible(bool visible);
    QString InfoText() const;
    void SetInfoText(const QString &text);
    QImage InfoImage() const { return m_infoImage; }
    void SetInfoImage(const QImage &image);
    // The frame keeps ownership, so callers must not delete the result. The type is written with
    // its namespace because inside the class the name Pages means this method.
    zempagehost::Pages *Pages() const { return m_pages.get(); }
    qint32 SelectedPage() const { return m_selectedPage; }
    // Numbers start at 1. A number past the last page still raises ShowPageBefore but changes
    // nothing, and the same goes for the page already shown.
    void ShowPage(qint32 PageNum);
    void Resize(qint32 PageNum);
    // Both arguments go in and out: a key that is used comes back as 0 with Shift 0, while an
    // unused one keeps its code, so the host can tell the two apart.
    void KeyDown(int &KeyCode, int &Shift);
    void SetDefaultButton();
    void ClearDefaultButton();
    void ClickButton(int lButton);
    void CleanUp();

    // Stored settings of the host form; entries that cannot be applied are skipped.
    void ReadProperties(const platform::com::PropertyBag &bag);
    void WriteProperties(platform::com::PropertyBag &bag) const;
    // The host's ambient scale units ("Twip" or "Pixel"), read by DefaultWidth/Height.
    void SetAmbientScaleUnits(const QString &units) { m_ambientScaleUnits = units; }

    // True while a frame button holds the focus and false while a field on a page does, unlike
    // QWidget::hasFocus, which asks about this widget alone.
    bool HasFocus() const { return m_hasFocus; }
    QPushButton *Button(int button) const;
    // The interior of the frame in twips.
    qint32 InnerWidth() const;
    qint32 InnerHeight() const;

signals:
    void Resize_();
    void HelpClick();
    // The flag is an answer to the emitter, so receivers need a direct connection; a queued one
    // cannot carry the reference.
    void BackClickBefore(bool &Cancel);
    void BackClick();
    void NextClickBefore(bool &Cancel);
    void NextClick();
    void FinishClickBefore(bool &Cancel);
    void FinishClick();
    void UserClickBefore(bool &Cancel);
    void UserClick();
    void User2ClickBefore(bool &Cancel);
    void User2Click();
    void CancelClickBefore(bool &Cancel);
    void CancelClick();
    void CloseClickBefore(bool &Cancel);
    void CloseClick();
    void ShowPageBefore(qint32 Index, bool &Cancel);
    // The underscore keeps the signal apart from the method ShowPage, which has the same parameter
    // list.
    void ShowPage_(qint32 Index);
    // A stored setting changed (its name).
    void PropertyChanged(const QString &name);

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    void Layout();
    void LayoutInfo();
    void PlaceLogo(int pageType);
    void PlacePage(const Page &page);
    void ApplyHeader(int pageType);
    void ApplyButtonState(int button, int state);
    void SetCandidateState(int button, int state);
    void ClickSequence(int button);
    int FindDefaultButton() const;
    void RemoveDefaultStyle(int button);
    void OnFocusChanged(QWidget *old, QWidget *now);
    bool IsOwnElement(const QWidget *widget) const;
    // The frame button that is this widget; -1 for any other.
    int ButtonIndex(const QWidget *widget) const;
    QRect ToPixels(qint32 left, qint32 top, qint32 width, qint32 height) const;
    void MoveTwips(QWidget *widget, qint32 left, qint32 top, qint32 width, qint32 height) const;

    std::unique_ptr<zempagehost::Pages> m_pages;
    std::array<QPushButton *, 8> m_buttons{};
    // 0 hides a button, 1 shows it disabled, 2 shows it enabled; the index is the button number,
    // as in m_buttons.
    std::array<int, 8> m_states{};
    QLabel *lblHeaderTitle = nullptr;
    QLabel *lblHeaderSubtitle = nullptr;
    QWidget *picInfo = nullptr;
    QLabel *imgInfo = nullptr;
    QLabel *lblInfo = nullptr;
    QImage m_logo;
    QImage m_watermark;
    QImage m_headerImage;
    QImage m_infoImage;
    // painted elements, twips
    QRect m_logoRect;
    QRect m_headerImageRect;
    QRect m_watermarkRect;
    qint32 m_bottomTop = 0;
    qint32 m_sepBottomY = 0;
    bool m_headerShown = true;
    bool m_watermarkShown = true;
    // Twips per pixel: 1440 twips to the inch over 96 pixels give 15.
    int m_tppX = 15;
    int m_tppY = 15;
    uint32_t m_backColor = 0x8000000Fu;
    bool m_autoPage = false;
    bool m_infoVisible = false;
    bool m_hasFocus = false;
    // Counts from 1; 0 means that no page is shown.
    qint32 m_selectedPage = 0;
    QString m_ambientScaleUnits = QStringLiteral("Twip");
    QString m_containerUnit; // read on first use
};

} // namespace zempagehost
