#pragma once

#include <QString>

namespace zemobjects {

// Return codes of the client library.
enum ZEMServerReturnCodeConstants : qint32 {
    zemServerReturnCodeOK = 0,
    zemServerReturnCodeUnknownUser = -1,
    zemServerReturnCodeWrongUserPwd = -2,
    zemServerReturnCodeMemoryError = -3,
    zemServerReturnCodeCommunicationError = -4,
    zemServerReturnCodeBufferToSmall = -5,
    zemServerReturnCodeInvalidSession = -6,
    zemServerReturnCodeNoMoreData = -7,
    zemServerReturnCodeSessionReleased = -8,
    zemServerReturnCodeUSC2ConversionError = -12,
    zemServerReturnCodeCouldNotBuildURI = -13,
    zemServerReturnCodeCommonError = -100,
    zemServerReturnCodeCanceled = -200,
};

// Server error codes that the library and its callers test.
enum ZEMServerErrorConstants : qint32 {
    zemServerErrorPARAM = -24996,
    zemServerErrorSQL = -24988,
    zemServerErrorNOMEDIA = -24986,
    zemServerErrorNOHISTORY = -24982,
    zemServerErrorCOMMAND = -24977,
    zemServerErrorDBAUNKNOWN = -24909,
    zemServerErrorDBAWRONG = -24907,
    zemServerErrorDOMAINWRONG = -24904,
    zemServerErrorHOTSTANDBY = -24880,
    zemServerErrorLOGAREAFULL = -24882,
    zemServerErrorDATAAREAFULL = -24798,
};

// Failures that the library finds itself, and SQL failures it records.
constexpr qint32 LibraryErrorNumber = -24100;
inline const QString LibraryErrorValue = QStringLiteral("ERR_ZEMLIB");
constexpr qint32 SqlErrorNumber = -24988;
inline const QString SqlErrorValue = QStringLiteral("ERR_SQL");

// The fixed text of a return code of the client library ("unknown returncode" for others).
QString ReturnCodeText(qint32 returnCode);

} // namespace zemobjects
