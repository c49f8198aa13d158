#pragma once

#include "objects/catalog/InfoList_p.h"

#include <QString>

namespace zemobjects {

// The bad volumes of an instance and their reintegration. The Catalog is not owned; CleanUp
// clears the link.
class BadDevSpaces final : public CatalogList
{
public:
    // The header line comes untrimmed: its title positions are the columns of the rows.
    bool OpenBadDevSpaces(QString &header, QString &result, bool &more);
    bool FetchBadDevSpaces(QString &header, QString &result, bool &more);
    bool CloseBadDevSpaces();
    // name: the volume as the list shows it in its first column.
    bool ReintegrateBadDevSpace(const QString &name);
};

} // namespace zemobjects
