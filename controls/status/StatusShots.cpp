// Not part of the library: renders filling displays at several fillings in both shadings and a
// state display onto one PNG to look at. Usage: zemstatusshots out.png [enlarged.png]

#include "assets/Resource.h"
#include "controls/status/Filling.h"
#include "controls/status/State.h"
#include "platform/win/GuardedApplication.h"

#include <QImage>
#include <QPainter>

#include <cstdio>

namespace {

using zemstatus::Filling;
using zemstatus::State;

// The given percent goes to the data and the sessions, and half of it to the log, rounded down: 99
// gives 49. One picture thus shows bars at two different fillings.
QImage RenderFilling(int percent, bool gradient)
{
    Filling filling;
    filling.SetRedraw(false);
    filling.SetFont(QFont(QStringLiteral("MS Sans Serif"), 8));
    filling.SetAutosize(zemstatus::dbiAutosizeHeight);
    filling.SetGradient(gradient);
    filling.SetCold(85);
    filling.SetMedium(90);
    filling.SetHot(95);
    filling.SetPadding(60);
    filling.SetDataPercent(percent);
    filling.SetDataInfo(QStringLiteral("%1 % of 4 096 MB used").arg(percent));
    filling.SetLogPercent(percent / 2);
    filling.SetLogInfo(QStringLiteral("%1 % of 1 024 MB used").arg(percent / 2));
    filling.SetSessionsPercent(percent);
    filling.SetSessionsInfo(QStringLiteral("%1 of 100 sessions").arg(percent));
    // The setters above leave the layout alone while redrawing is off; it is made up for here,
    // before the picture is taken.
    filling.SetRedraw(true);
    filling.show();
    return filling.grab().toImage();
}

// Fits the width alone, in contrast to the filling display, whose height is fitted.
QImage RenderState(const zemassets::Resource &resource)
{
    State state;
    state.SetRedraw(false);
    state.SetFont(QFont(QStringLiteral("MS Sans Serif"), 8));
    state.SetAlignment(zemstatus::dbiAlignmentCenter);
    state.SetAutosize(zemstatus::dbiAutosizeWidth);
    state.SetBorderStyle(zemstatus::dbiBorderStyleSoft);
    state.SetPadding(60);
    state.SetCaption(QStringLiteral("PRODDB"));
    state.SetIcon(resource.InstanceIcon(0, zemassets::zemResBMPInstTypeOLTP,
                                        zemassets::zemResBMPInstStateGreen));
    state.SetState(QStringLiteral("ONLINE"));
    state.SetRedraw(true);
    state.show();
    return state.grab().toImage();
}

} // namespace

// Returns 2 if no output name is given, 1 if the sheet cannot be saved and 0 on success.
int main(int argc, char **argv)
{
    // Qt needs the application object before any widget or pixmap is created, so it comes ahead of
    // the resources and the displays.
    platform::win::GuardedApplication application(argc, argv);
    if (argc < 2) {
        std::fprintf(stderr, "usage: zemstatusshots out.png\n");
        return 2;
    }
    zemassets::Resource resource;
    // The order matters below: 0 to 2 are the shaded displays at 10, 90 and 99 percent, 3 to 5 the
    // flat ones. Index 2 is therefore the shaded one at 99.
    QList<QImage> shots;
    for (const bool gradient : {true, false})
        for (const int percent : {10, 90, 99})
            shots.append(RenderFilling(percent, gradient));
    const QImage state = RenderState(resource);
    const int margin = 8;
    // Sizes in device-independent pixels; the sheet keeps the pixels of the screen.
    const qreal ratio = shots.first().devicePixelRatio();
    // An image's size() counts its real pixels; dividing by the ratio gives the units in which the
    // painter places it.
    const auto logical = [ratio](const QImage &image) { return image.size() / ratio; };
    // The first display stands for all six when the cells are measured.
    const int cell = logical(shots.first()).width() + margin;
    const int rowHeight = logical(shots.first()).height() + margin;
    // Three columns of fillings and one for the state display, in two rows. The sum is in
    // device-independent units and is multiplied by the ratio to get real pixels.
    QImage sheet(QSize(margin + 3 * cell + logical(state).width() + margin,
                       margin + 2 * rowHeight) * ratio,
                 QImage::Format_RGB32);
    // Set before the painter is opened, so that its coordinates are in device-independent units.
    sheet.setDevicePixelRatio(ratio);
    sheet.fill(Qt::white);
    QPainter painter(&sheet);
    // Fills the grid row by row: display 4 goes to column 1 of row 1, at 8 + cell and 8 +
    // rowHeight.
    for (int i = 0; i < shots.size(); ++i)
        painter.drawImage(margin + (i % 3) * cell, margin + (i / 3) * rowHeight, shots[i]);
    painter.drawImage(margin + 3 * cell, margin, state);
    painter.end();
    // A second file, if named, holds the 99 % shaded display three times enlarged.
    if (argc > 2)
        shots[2].scaled(shots[2].size() * 3).save(QString::fromLocal8Bit(argv[2]));
    return sheet.save(QString::fromLocal8Bit(argv[1])) ? 0 : 1;
}
