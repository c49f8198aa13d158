#pragma once

// Helpers of the update tool's tests: registry trees written as export text, the values of a
// key of the tree, and files of the test's home folder.

#include "platform/registry/HiveStore.h"
#include "platform/registry/RegFile.h"
#include "platform/testing/TestEnvironment.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace zemmigrate::testing {

namespace pr = platform::registry;

// The older branch's key path below the current user's root, as exports write it.
inline QString Branch(const QString &below = QString())
{
    QString path = QStringLiteral("HKEY_CURRENT_USER\\Software\\Varn\\Varn Quillon\\Applications\\Zemwork");
    return below.isEmpty() ? path : path + u'\\' + below;
}

// A store holding what the export text (without its header) gives.
inline std::unique_ptr<pr::MemoryHiveStore> StoreOf(const QString &sections)
{
    auto store = std::make_unique<pr::MemoryHiveStore>();
    pr::RegFileFormat format = pr::RegFileFormat::Version5;
    QString error;
    const QByteArray bytes = (QStringLiteral("REGEDIT4\r\n\r\n") + sections).toUtf8();
    EXPECT_TRUE(pr::ReadRegFile(bytes, store->Roots(), format, error)) << error.toStdString();
    return store;
}

inline pr::HiveKey *KeyAt(pr::HiveStore &store, const QString &path, uint32_t root = 0x80000001u)
{
    return store.Root(root)->Find(path.split(u'\\'));
}

// A text value's text, a dword as its number, "<missing>" when the key or value is missing.
inline QString ValueOf(pr::HiveStore &store, const QString &keyPath, const QString &name,
                       uint32_t root = 0x80000001u)
{
    pr::HiveKey *key = KeyAt(store, keyPath, root);
    const pr::HiveValue *value = key ? key->FindValue(name) : nullptr;
    if (!value)
        return QStringLiteral("<missing>");
    if (value->type == pr::REG_DWORD && value->data.size() == 4) {
        qint32 number = 0;
        for (int i = 3; i >= 0; --i)
            number = (number << 8) | uchar(value->data[i]);
        return QString::number(number);
    }
    QString text;
    for (qsizetype i = 0; i + 1 < value->data.size(); i += 2)
        text += QChar(char16_t(uchar(value->data[i]) | (uchar(value->data[i + 1]) << 8)));
    return text.left(text.indexOf(QChar(u'\0')));
}

inline QString HomeFile(const QString &name)
{
    return platform::testing::TestHome() + u'/' + name;
}

inline QByteArray FileBytes(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<unreadable>");
}

inline void WriteBytes(const QString &path, const QByteArray &bytes)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(bytes);
}

} // namespace zemmigrate::testing
