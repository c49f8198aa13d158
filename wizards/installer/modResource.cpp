#include "wizards/installer/modResource.h"

#include <array>
#include <utility>

namespace zeminstaller::modResource {

namespace {

// The instance type descriptions (label mark-up).
constexpr std::array<std::pair<int, const char *>, 9> Strings{{
    {2001,
     "Pelox OLTP is a database instance type of the Pelox database system. Pelox is a relational "
     "database system that was developed for OLTP (Online Transaction Processing). The database "
     "system is optimized to process individual transactions fast in environments with a high "
     "number of users and large databases."},
    {2002,
     "Supply chain management needs large volumes of data that stay available and can be "
     "changed at any time. Ambrel is an addition to the Pelox OLTP relational database system "
     "that maps data structures and flows such as networks and relationships more easily and "
     "effectively. It is object-oriented and, unlike Pelox OLTP, keeps its data in main memory."},
    {2003,
     "Much data is unstructured, such as videos or XML documents, and does not fit into "
     "relational tables. Pelox Kivora is built on the Pelox OLTP relational database system and "
     "processes as much of this data as possible outside the OLTP database, which improves the "
     "performance of the Pelox OLTP database."},
    {2004,
     "OLAP technologies allow flexible analyses from many business perspectives on a "
     "multi-dimensional data model that is built from relational tables. Unlike Pelox OLTP "
     "systems, a data warehouse system is configured to format large quantities of historical "
     "and operative data with acceptable response times."},
    {2005,
     "OLAP technologies allow flexible analyses from many business perspectives on a "
     "multi-dimensional data model that is built from relational tables. Unlike Pelox OLTP "
     "systems, a data warehouse system is configured to format large quantities of historical "
     "and operative data with acceptable response times."},
    {2006,
     "Internet catalog applications must find a few hits among many product descriptions. Pelox "
     "Talven enhances the functions of a Pelox OLTP instance for this: a search engine that is "
     "integrated into the Pelox OLTP relational database system indexes product descriptions "
     "(long texts) and searches them for terms, with exact, phrase, fuzzy and linguistic "
     "search."},
    {2007,
     "Quenz is a relational database system that was developed for OLTP (Online Transaction "
     "Processing). This database instance type is optimized to process individual transactions "
     "fast in environments with a high number of users and large databases."},
    {2008,
     "The type Ambrel is used only in Varn applications. Ambrel is an enhancement of the "
     "relational database system Quenz for an easier and more effective representation of data "
     "structures and data streams, such as networks and relationships. It is object-oriented "
     "and, unlike Quenz, works with its data only in main memory when the system is configured "
     "optimally. Supply chain management relies on it, because its large volumes of data must "
     "stay accessible and modifiable."},
    {2009,
     "Data of completed periods is moved out of the production system regularly to keep its "
     "performance. The type Archive keeps that data in a second system beside the production "
     "system with direct access, stored more cheaply on mass storage. Special archive volumes "
     "are linked to a storage management system with tape or CD robots; tables stored there get "
     "a specific attribute when they are created, and a group of DML commands accesses the "
     "data. Secondary keys can be created, but they are stored in the standard volumes, not in "
     "the archive volumes.<br>The type suits warehouse databases with very large amounts of "
     "data."},
}};

constexpr char WelcomeHead[] = "{\\rtf1\\ansi\\ansicpg1252\\deff0"
                               "{\\fonttbl{\\f0\\fswiss\\fcharset0 Arial;}}"
                               "\\pard\\f0\\fs24\\b Welcome to the Instance Wizard.\\b0\\par\\par\\fs16 ";
constexpr char WelcomeTail[] = "\\par\\par To continue, click Next.\\par}";
constexpr char CreateText[]
    = "This wizard helps you to create a database instance. It asks you what type of "
      "database instance you want to create and offers several options for creating it.";
constexpr char InitializeText[]
    = "This wizard helps you to initialize the selected database instance. It offers several "
      "options for initializing it.";

} // namespace

QString LoadResString(int id)
{
    for (const auto &[number, text] : Strings) {
        if (number == id)
            return QString::fromLatin1(text);
    }
    return QString();
}

QByteArray LoadResData(int id, const QString &type)
{
    if (type != u"CUSTOM" || (id != 1000 && id != 1001))
        return QByteArray();
    return QByteArray(WelcomeHead) + (id == 1000 ? CreateText : InitializeText) + WelcomeTail;
}

} // namespace zeminstaller::modResource
