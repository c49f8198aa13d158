/*
 * Starts the program in steps that each depend on the one before: the file-system object, a probe
 * call into the client library, then the application library's start function. Libraries are
 * opened at run time through one resolver, which reports a failure in a message box and returns
 * null, so callers only test the pointer. The application library sits in a single static object
 * that the start fills in and the end reads again, so the shutdown may follow any outcome of the
 * start.
 */
#include "client/app/modZEM.h"

#include "common/clsHourglass.h"
#include "common/modMsgBox.h"
#include "common/modScripting.h"
#include "platform/shell/Shell.h"
#include "platform/win/MsgBox.h"

#include <QFileInfo>
#include <QLibrary>

#include <cstdint>

namespace zemclient::modZEM {

namespace {

const QString MessageTitle = QStringLiteral("Zemwork");
const QString ClientLibraryName = QStringLiteral("libzemapi.so");
const QString ApplicationLibraryName = QStringLiteral("libzemclientapp.so");
const char ProbeFunction[] = "zapiCmdCancel";
const char StartFunction[] = "zemclientapp_Start";
const char AutomationStartFunction[] = "zemclientapp_StartAutomation";
const char EndFunction[] = "zemclientapp_End";
// The run time's numbers for a missing file, a library that does not load and a missing
// entry point.
constexpr int ErrFileNotFound = 53;
constexpr int ErrLoadingLibrary = 48;
constexpr int ErrEntryPoint = 453;

using ProbeCall = int32_t (*)(int32_t);
using StartCall = int (*)(const char16_t *, const char16_t *);
using EndCall = void (*)();

void ShowFailure(int number, const QString &description)
{
    zemcommon::modMsgBox::MsgBoxBreak(QStringLiteral("Error ") + QString::number(number)
                                          + QStringLiteral(": ") + description,
                                      platform::win::vbCritical, MessageTitle);
}

// Resolves a function of a library file; false after the failure box.
QFunctionPointer Resolve(QLibrary &library, const char *function)
{
    const QString file = library.fileName();
    // A missing file is caught before the load, so that it gets number 53 and its path; a file
    // that is there but does not load gets 48 with the loader's text.
    if (!QFileInfo(file).isFile()) {
        ShowFailure(ErrFileNotFound, QStringLiteral("File not found: ") + file);
        return nullptr;
    }
    if (!library.load()) {
        ShowFailure(ErrLoadingLibrary, QStringLiteral("Error in loading DLL: ")
                                           + library.errorString());
        return nullptr;
    }
    QFunctionPointer call = library.resolve(function);
    if (!call) {
        ShowFailure(ErrEntryPoint, QStringLiteral("Can't find DLL entry point ")
                                       + QLatin1StringView(function) + QStringLiteral(" in ")
                                       + QFileInfo(file).fileName());
    }
    return call;
}

// Created on first use and shared by Main and End. Its file name is empty until Main sets it, so
// isLoaded is false when the start ended before that.
QLibrary &ApplicationLibrary()
{
    static QLibrary library;
    return library;
}

} // namespace

QString ClientLibraryFile(const QString &programFolder)
{
    return programFolder + u'/' + ClientLibraryName;
}

bool CheckClientLibrary(const QString &libraryFile)
{
    // The local QLibrary does not unload the file when it goes out of scope.
    QLibrary library(libraryFile);
    const auto probe = reinterpret_cast<ProbeCall>(Resolve(library, ProbeFunction));
    if (!probe)
        return false;
    probe(0); // its answer does not matter, only that it could be called
    return true;
}

QString CommandLineText(const QStringList &arguments)
{
    const auto isQuote = [](QChar c) { return c == u'"' || c == u'\''; };
    QStringList words;
    for (const QString &argument : arguments) {
        // The parser splits at blanks, drops a quote at either end of a word and reads a
        // quoted word up to its closing quote, in which a doubled quote stands for one.
        const bool plain = !argument.isEmpty() && !argument.contains(u' ')
                           && !isQuote(argument.front()) && !isQuote(argument.back());
        if (plain) {
            words.append(argument);
            continue;
        }
        // The double quote is taken unless the argument holds double quotes and no single ones,
        // which saves doubling: a"b c becomes 'a"b c'. With both kinds the double quote is
        // doubled: a"b'c d becomes "a""b'c d". An empty argument becomes "", so it still leaves a
        // trace in the text.
        const QChar quote = !argument.contains(u'"') || argument.contains(u'\'') ? u'"' : u'\'';
        QString doubled = argument;
        doubled.replace(quote, QString(2, quote));
        words.append(quote + doubled + quote);
    }
    return words.join(u' ');
}

bool Main(const QString &programFolder, const QString &commandLine, bool automation)
{
    zemcommon::Hourglass().Show();
    bool windowOpen = false;
    if (zemcommon::modScripting::CreateFileSystemObject()
        && CheckClientLibrary(ClientLibraryFile(programFolder))) {
        QLibrary &library = ApplicationLibrary();
        library.setFileName(programFolder + u'/' + ApplicationLibraryName);
        const char *function = automation ? AutomationStartFunction : StartFunction;
        if (const auto start = reinterpret_cast<StartCall>(Resolve(library, function))) {
            // Both pointers lead into the caller's strings, as zero-terminated UTF-16, and hold
            // only while those strings live.
            windowOpen = start(reinterpret_cast<const char16_t *>(programFolder.utf16()),
                               reinterpret_cast<const char16_t *>(commandLine.utf16()))
                         != 0;
        }
    }
    zemcommon::Hourglass().Hide();
    return windowOpen;
}

void End()
{
    QLibrary &library = ApplicationLibrary();
    // Nothing to end when the application library was not loaded. Once it is loaded, its end
    // function runs even if the start answered 0; a missing one is passed over without a box.
    if (!library.isLoaded())
        return;
    if (const auto end = reinterpret_cast<EndCall>(library.resolve(EndFunction)))
        end();
}

} // namespace zemclient::modZEM
