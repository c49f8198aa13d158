/*
 * Turns a return code into its text by a linear search in a constant table. A code without a row
 * still gets a text, so the result is never empty.
 */
#include "objects/session/ZEMServerConstants.h"

#include <utility>

namespace zemobjects {

namespace {
// The codes run from 0 down to -8 and then jump to -12, -13, -100 and -200, so each row carries
// its own code and the order of the rows does not matter.
constexpr std::pair<qint32, QStringView> ReturnCodeTexts[] = {
    {zemServerReturnCodeOK, u"everything works fine"},
    {zemServerReturnCodeUnknownUser, u"user not exist"},
    {zemServerReturnCodeWrongUserPwd, u"wrong username password combination"},
    {zemServerReturnCodeMemoryError, u"memory error"},
    {zemServerReturnCodeCommunicationError, u"communication error"},
    {zemServerReturnCodeBufferToSmall, u"communication buffer to small"},
    {zemServerReturnCodeInvalidSession, u"invalid session"},
    {zemServerReturnCodeNoMoreData, u"no more data in packet"},
    {zemServerReturnCodeSessionReleased, u"session released"},
    {zemServerReturnCodeUSC2ConversionError, u"USC2 conversion error"},
    {zemServerReturnCodeCouldNotBuildURI, u"could not build URI"},
    {zemServerReturnCodeCommonError, u"common error"},
    {zemServerReturnCodeCanceled, u"canceled"},
};
} // namespace

QString ReturnCodeText(qint32 returnCode)
{
    for (const auto &[code, text] : ReturnCodeTexts) {
        if (code == returnCode)
            return text.toString();
    }
    return QStringLiteral("unknown returncode");
}

} // namespace zemobjects
