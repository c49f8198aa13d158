/*
 * Checks the location functions with literal paths for both kinds of server. The first test
 * resolves templates, the second restores placeholders, the third chains both and expects the
 * template back, and the last calls the path functions directly. The first two walk tables of
 * cases and name the row's location when one fails.
 */
#include "wizards/installer/modLocation.h"

#include "wizards/installer/WizardTesting_p.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace zeminstaller::modLocation {
namespace {

// The row initializers and the structured binding in the loop rely on this order of fields. The
// instance name has no field because each row uses DB1.
struct LocationCase
{
    const char16_t *location;
    const char16_t *indep;
    const char16_t *expected;
};

TEST(modLocationTest, TemplateLocationsResolveInTheServersOwnForm)
{
    // The rows cover placeholders, bare names, relative paths and locations with a drive, share or
    // root. In the last row the trailing separator stays, because a location with a drive is
    // returned without trimming.
    const LocationCase cases[] = {
        {u"${INDEPDATA}\\${DBNAME}\\data\\DISKD0001", u"E:\\indep", u"E:\\indep\\DB1\\data\\DISKD0001"},
        {u"DATA_0001", u"E:\\indep", u"E:\\indep\\wrk\\DB1\\DATA_0001"},
        {u"vol\\d1", u"E:\\indep", u"E:\\indep\\vol\\d1"},
        {u"D:\\volumes\\DISKD0001", u"E:\\indep", u"D:\\volumes\\DISKD0001"},
        {u"\\\\filer\\share\\d1", u"E:\\indep", u"\\\\filer\\share\\d1"},
        // The same template on a Unix server.
        {u"${INDEPDATA}\\${DBNAME}\\data\\DISKD0001", u"/var/indep", u"/var/indep/DB1/data/DISKD0001"},
        {u"${INDEPDATA}/${DBNAME}/log/DISKL001", u"/var/indep", u"/var/indep/DB1/log/DISKL001"},
        {u"DATA_0001", u"/var/indep", u"/var/indep/wrk/DB1/DATA_0001"},
        {u"vol/d1", u"/var/indep", u"/var/indep/vol/d1"},
        {u"/data/DISKD0001", u"/var/indep", u"/data/DISKD0001"},
        {u"E:\\indep\\", u"E:\\indep", u"E:\\indep\\"},
    };
    for (const auto &[location, indep, expected] : cases) {
        SCOPED_TRACE(QString::fromUtf16(location).toStdString());
        EXPECT_EQ(RealLocation(QString::fromUtf16(location), QString::fromUtf16(indep), u"DB1"_s),
                  QString::fromUtf16(expected));
    }
}

TEST(modLocationTest, PlaceholdersReplaceWholeComponentsOnly)
{
    struct Case
    {
        const char16_t *location;
        const char16_t *indep;
        const char16_t *name;
        const char16_t *expected;
    };
    // With the names DATA and EP, a plain text replacement would also hit inside "${INDEPDATA}";
    // comparing whole components does not. In "\x\DB1" an empty data path would match at 0, right
    // before a separator, if it were searched for.
    const Case cases[] = {
        {u"E:\\indep\\DB1\\log\\DISKL001", u"E:\\indep", u"DB1", u"${INDEPDATA}\\${DBNAME}\\log\\DISKL001"},
        {u"/var/indep/DB1/log/DISKL001", u"/var/indep", u"DB1", u"${INDEPDATA}/${DBNAME}/log/DISKL001"},
        // Neither inside a longer component nor inside the inserted placeholder.
        {u"E:\\indep2\\DB12\\xDB1", u"E:\\indep", u"DB1", u"E:\\indep2\\DB12\\xDB1"},
        {u"E:\\indep\\DATA\\DATA", u"E:\\indep", u"DATA", u"${INDEPDATA}\\${DBNAME}\\${DBNAME}"},
        {u"E:\\indep\\EP\\x", u"E:\\indep", u"EP", u"${INDEPDATA}\\${DBNAME}\\x"},
        {u"${INDEPDATA}\\${DBNAME}\\DB", u"", u"DB", u"${INDEPDATA}\\${DBNAME}\\${DBNAME}"},
        // An empty path or name matches nothing.
        {u"E:\\data\\DB1", u"", u"", u"E:\\data\\DB1"},
        {u"\\x\\DB1", u"", u"DB1", u"\\x\\${DBNAME}"},
        // A path with a trailing separator still matches at a component boundary.
        {u"E:\\indep\\DB1\\d", u"E:\\indep\\", u"DB1", u"${INDEPDATA}\\${DBNAME}\\d"},
    };
    for (const auto &[location, indep, name, expected] : cases) {
        SCOPED_TRACE(QString::fromUtf16(location).toStdString());
        EXPECT_EQ(PlaceholderLocation(QString::fromUtf16(location), QString::fromUtf16(indep),
                                      QString::fromUtf16(name)),
                  QString::fromUtf16(expected));
    }
}

TEST(modLocationTest, ResolvedLocationsTurnBackIntoTheTemplateForm)
{
    for (const QString &indep : {u"E:\\indep"_s, u"/srv/zem"_s}) {
        SCOPED_TRACE(indep.toStdString());
        // The separator must suit the server, because RealLocation rewrites the other kind: a "\"
        // template resolved for "/srv/zem" would come back with "/" and differ from tpl.
        const QString sep = indep.startsWith(u'/') ? u"/"_s : u"\\"_s;
        const QString tpl = u"${INDEPDATA}"_s + sep + u"${DBNAME}"_s + sep + u"data"_s + sep
                            + u"DISKD0001"_s;
        // For "E:\indep" the path in between is "E:\indep\Q1\data\DISKD0001".
        EXPECT_EQ(PlaceholderLocation(RealLocation(tpl, indep, u"Q1"_s), indep, u"Q1"_s), tpl);
    }
}

TEST(modLocationTest, PathPartsFollowTheServersForm)
{
    EXPECT_EQ(DriveName(u"E:\\a\\b"_s, u'\\'), u"E:"_s);
    EXPECT_EQ(DriveName(u"a\\b"_s, u'\\'), QString());
    EXPECT_EQ(DriveName(u"/a/b"_s, u'/'), u"/"_s);
    EXPECT_EQ(ParentFolderName(u"E:\\a\\b"_s, u'\\'), u"E:\\a"_s);
    EXPECT_EQ(ParentFolderName(u"E:\\a"_s, u'\\'), u"E:\\"_s);
    EXPECT_EQ(ParentFolderName(u"b"_s, u'\\'), QString());
    EXPECT_EQ(ParentFolderName(u"/a"_s, u'/'), u"/"_s);
    EXPECT_EQ(FileName(u"/a/b"_s, u'/'), u"b"_s);
    // Both parts bring a separator here, and one is left.
    EXPECT_EQ(BuildPath(u"E:\\x\\"_s, u"\\y"_s, u'\\'), u"E:\\x\\y"_s);
    EXPECT_EQ(BuildPath(QString(), u"y"_s, u'/'), u"y"_s);
}

} // namespace
} // namespace zeminstaller::modLocation
