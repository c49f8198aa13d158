#pragma once

// Helpers of the program's start tests: answering modal dialogs, settings files in the test's
// home folder, the files below a folder.

#include "platform/testing/TestEnvironment.h"
#include "settings/Configuration.h"
#include "settings/Document.h"
#include "settings/Servers.h"
#include "settings/Tree.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QTimer>
#include <QWidget>

#include <functional>
#include <memory>
#include <ostream>

inline void PrintTo(const QString &text, std::ostream *out)
{
    *out << '"' << text.toStdString() << '"';
}

namespace zemclient::testing {

// Runs act on the next modal dialog of type Form once it is open (checked every 10 ms, for
// 10 s at most); a dialog that is already open and was handled before does not count.
template <typename Form> void WhenModal(std::function<void(Form *)> act, QWidget *after = nullptr)
{
    auto *poll = new QTimer;
    auto tries = std::make_shared<int>(0);
    QObject::connect(poll, &QTimer::timeout, poll, [poll, tries, act, after] {
        QWidget *modal = QApplication::activeModalWidget();
        if (auto *form = qobject_cast<Form *>(modal); form && modal != after && form->isVisible()) {
            poll->deleteLater();
            act(form);
        } else if (++*tries > 1000) {
            poll->deleteLater();
            ADD_FAILURE() << "no modal dialog of the expected kind opened";
        }
    });
    poll->start(10);
}

inline QString Home()
{
    return platform::testing::TestHome();
}

inline QString ConfigFolder()
{
    return Home() + QStringLiteral("/.config");
}

// A settings file with one server of the given name (besides "<Local>").
inline void WriteSettings(const QString &path, const QString &serverName)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    zemsettings::Document document;
    document.Clear();
    document.Configuration()->Tree()->Node()->SetName(QStringLiteral("My Folders"));
    document.Configuration()->Servers()->Add(QString());
    document.Configuration()->Servers()->Add(serverName);
    ASSERT_TRUE(document.Save(path));
}

inline QByteArray ReadAll(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Every file below a folder, relative to it, sorted.
inline QStringList FilesBelow(const QString &folder)
{
    QStringList files;
    QDirIterator it(folder, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext())
        files.append(QDir(folder).relativeFilePath(it.next()));
    files.sort();
    return files;
}

// The settings files (".zem") below a folder.
inline QStringList SettingsFilesBelow(const QString &folder)
{
    QStringList files;
    for (const QString &file : FilesBelow(folder)) {
        if (file.endsWith(QStringLiteral(".zem"), Qt::CaseInsensitive))
            files.append(file);
    }
    return files;
}

// Removes the settings files below a folder: a test that looks for the files a start made
// begins as in a fresh home, whatever the tests before it in the process left there.
inline void RemoveSettingsFilesBelow(const QString &folder)
{
    for (const QString &file : SettingsFilesBelow(folder))
        QFile::remove(QDir(folder).filePath(file));
}

// The visible top-level windows of the test process.
inline int VisibleWindows()
{
    int count = 0;
    for (QWidget *widget : QApplication::topLevelWidgets())
        count += widget->isVisible() ? 1 : 0;
    return count;
}

} // namespace zemclient::testing
