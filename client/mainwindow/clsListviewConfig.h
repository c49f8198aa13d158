#pragma once

#include <QString>
#include <QVariant>

#include <vector>

namespace platform::controls {
class ListView;
}

namespace zemclient {

// The stored layout of a list whose columns are fixed when it is made (the server list): the
// same four comma texts as the instance list. Init takes the list's columns as they are then;
// the list is not owned and must outlive the object.
class clsListviewConfig final
{
public:
    platform::controls::ListView *ListView() const { return m_listView; }
    void Init(platform::controls::ListView *listView);
    void SetConfig(const QString &sVisible, const QString &sPosition, const QString &sWidth,
                   const QString &sSort);
    void GetConfig(QString &sVisible, QString &sPosition, QString &sWidth, QString &sSort);

private:
    struct Column
    {
        QString name;
        bool visible = true;
        qint32 position = -1;
        qint32 subItem = -1;
        qint32 width = -1;
    };

    void Reset();
    void BuildColumns();

    platform::controls::ListView *m_listView = nullptr;
    std::vector<Column> m_columns;
};

} // namespace zemclient
