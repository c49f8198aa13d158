#pragma once

// The enumerations of the status displays: the progress bar's and those that the state and
// filling displays share.

namespace zemstatus {

enum ProgressBarBorderStyleConstants {
    pbrBorderStyleNone = 0,
    pbrBorderStyleSingel = 1,
    pbrBorderStyleSunken = 2,
    pbrBorderStyleRaised = 3,
    pbrBorderStyleRoundSoft = 4,
};

enum ProgressBarDrawStyleConstants {
    pbrDrawStyleDefault = 0,
    pbrDrawStyleHot = 1,
};

enum ProgressBarGradientStyleConstants {
    pbrGradientStyleNone = 0,
    pbrGradientStyleHorizontal = 1,
    pbrGradientStyleVertical = 2,
    pbrGradientStyleBoth = 3,
};

enum DBIAlignmentConstants {
    dbiAlignmentLeft = 0,
    dbiAlignmentRight = 1,
    dbiAlignmentCenter = 2,
};

enum DBIAutosizeConstants {
    dbiAutosizeNone = 0,
    dbiAutosizeWidth = 1,
    dbiAutosizeHeight = 2,
    dbiAutosizeBoth = 3,
};

enum DBIBorderStyleConstants {
    dbiBorderStyleNone = 0,
    dbiBorderStyleDefault = 1,
    dbiBorderStyleSingle = 2,
    dbiBorderStyleSoft = 3,
};

} // namespace zemstatus
