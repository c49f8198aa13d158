/*
 * Checks which locations MediumDefaults proposes on Windows and Unix servers and when it gives way
 * to typed text. SingleLocation and ParallelLocations each hold a base and the current text; their
 * Choose tests the text against the old base and only then takes a new base and fills in the
 * proposal. A test therefore changes types and text in turn on one object, and each result depends
 * on the calls before it. The last test calls IsDefaultParallelLocation directly.
 */
#include "views/backup/MediumDefaults.h"

#include <gtest/gtest.h>

namespace zemviews {
namespace {

using namespace Qt::StringLiterals;

constexpr int File = 0, Tape = 1, Pipe = 2;
constexpr int Complete = 0, Incremental = 1, Log = 2;

// What the page does on every change of a type: keep a typed location, follow a proposal.
struct SingleLocation
{
    // Held by reference, so the defaults have to outlive the object.
    const MediumDefaults &defaults;
    QString base;
    QString location;

    void Choose(int deviceType, int backupType)
    {
        if (!defaults.IsDefaultSingleLocation(location, base))
            return;
        // The new base is kept because the next call compares the location with it.
        base = defaults.ComputeDefaultBase(deviceType, backupType);
        location = defaults.SingleLocation(deviceType, base);
    }
};

// The parallel counterpart with four rows: a single row that fails the test leaves all names and
// locations as they are.
struct ParallelLocations
{
    explicit ParallelLocations(const MediumDefaults &defaultsOfPage)
        : defaults(defaultsOfPage)
    {}

    const MediumDefaults &defaults;
    QString base;
    QStringList names = QStringList(4);
    QStringList locations = QStringList(4);

    void Choose(int deviceType, int backupType)
    {
        if (!defaults.IsDefaultParallelLocation(locations, base))
            return;
        base = defaults.ComputeDefaultBase(deviceType, backupType);
        for (int row = 1; row <= locations.size(); ++row) {
            names[row - 1] = MediumDefaults::ParallelName(row);
            locations[row - 1] = defaults.ParallelLocation(deviceType, base, row);
        }
    }
};

TEST(MediumDefaultsTest, SingleProposalFollowsTheTypesOnAWindowsServer)
{
    const MediumDefaults defaults(u"DB1"_s, false);
    EXPECT_EQ(defaults.TapePrefix(), uR"(\\.\tape)"_s);
    EXPECT_EQ(defaults.PipePrefix(), uR"(\\.\pipe\)"_s);
    // The empty location counts as a proposal, so the first choice fills it in.
    SingleLocation page{defaults, {}, {}};
    // The steps run in order on one object, and each starts from the location the step before it
    // left.
    const struct
    {
        int device, backup;
        QString expected;
    } steps[] = {{File, Complete, u"DB1_COM"_s},
                 {File, Incremental, u"DB1_INC"_s},
                 {Tape, Incremental, uR"(\\.\tape0)"_s},
                 {Pipe, Incremental, uR"(\\.\pipe\DB1)"_s},
                 {File, Incremental, u"DB1_INC"_s},
                 {File, Log, u"DB1_LOG"_s}};
    for (const auto &step : steps) {
        SCOPED_TRACE(step.expected.toStdString());
        page.Choose(step.device, step.backup);
        EXPECT_EQ(page.location, step.expected);
    }
}

TEST(MediumDefaultsTest, TypedSingleLocationStaysUnlessItEndsWithTheProposal)
{
    const MediumDefaults defaults(u"DB1"_s, false);
    SingleLocation page{defaults, {}, {}};
    page.Choose(File, Complete);
    page.location = u"D:\\save\\mine"_s;
    // The typed text does not end with DB1_COM, so this call and the next return early and leave
    // the base alone.
    page.Choose(File, Incremental);
    page.Choose(Tape, Incremental);
    EXPECT_EQ(page.location, u"D:\\save\\mine"_s);

    // The spaces at both ends are trimmed before the comparison.
    page.location = u"  D:\\save\\DB1_COM "_s; // a folder in front of the proposal
    page.base = defaults.ComputeDefaultBase(File, Complete);
    page.Choose(File, Log);
    EXPECT_EQ(page.location, u"DB1_LOG"_s);
    // Letter case counts.
    page.location = u"db1_log"_s;
    // The base is DB1_LOG from the choice before, and db1_log does not end with it.
    page.Choose(File, Complete);
    EXPECT_EQ(page.location, u"db1_log"_s);
}

TEST(MediumDefaultsTest, UnixServerProposesNothingForTapeAndPipe)
{
    const MediumDefaults defaults(u"DB1"_s, true);
    SingleLocation single{defaults, {}, {}};
    single.Choose(Tape, Complete);
    EXPECT_EQ(single.location, QString());
    // The empty location left by the tape choice lets the file proposal in again.
    single.Choose(File, Complete);
    EXPECT_EQ(single.location, u"DB1_COM"_s);
    single.Choose(Pipe, Complete);
    EXPECT_EQ(single.location, QString());
    single.location = u"/dev/nst0"_s; // only "0" would count as the tape proposal now
    single.Choose(Tape, Complete);
    EXPECT_EQ(single.location, u"/dev/nst0"_s);

    ParallelLocations parallel(defaults);
    parallel.Choose(Tape, Complete);
    // Four empty rows: an empty base yields no location for any row.
    EXPECT_EQ(parallel.locations, QStringList(4));
    parallel.locations = QStringList{u"/dev/nst0"_s, u"/dev/nst1"_s, {}, {}};
    parallel.Choose(Pipe, Complete); // the empty base lets the typed rows pass
    EXPECT_EQ(parallel.locations, QStringList(4));
    // The names do not depend on the base, so they are filled in even where no location is
    // proposed.
    EXPECT_EQ(parallel.names, (QStringList{u"P01"_s, u"P02"_s, u"P03"_s, u"P04"_s}));
}

TEST(MediumDefaultsTest, ParallelProposalNamesEveryRowAndFollowsTheDeviceType)
{
    const MediumDefaults defaults(u"DB1"_s, false);
    ParallelLocations page(defaults);
    page.Choose(File, Complete);
    EXPECT_EQ(page.names, (QStringList{u"P01"_s, u"P02"_s, u"P03"_s, u"P04"_s}));
    EXPECT_EQ(page.locations,
              (QStringList{u"DB1_COM_01"_s, u"DB1_COM_02"_s, u"DB1_COM_03"_s, u"DB1_COM_04"_s}));
    // Only locations are tested, so a changed name does not hold back the next choice and is
    // overwritten by it.
    page.names[1] = u"MINE"_s;
    page.Choose(Tape, Complete);
    EXPECT_EQ(page.locations, (QStringList{uR"(\\.\tape0)"_s, uR"(\\.\tape1)"_s,
                                           uR"(\\.\tape2)"_s, uR"(\\.\tape3)"_s}));
    EXPECT_EQ(page.names[1], u"P02"_s);
    page.Choose(Pipe, Complete);
    EXPECT_EQ(page.locations, (QStringList{uR"(\\.\pipe\DB1_01)"_s, uR"(\\.\pipe\DB1_02)"_s,
                                           uR"(\\.\pipe\DB1_03)"_s, uR"(\\.\pipe\DB1_04)"_s}));
    // One typed row stops the proposal; an emptied row is passed over.
    page.locations[2].clear();
    // Rows 1, 2 and 4 still match the pipe base, and the emptied row 3 is skipped, so all four are
    // filled anew.
    page.Choose(File, Incremental);
    EXPECT_EQ(page.locations[0], u"DB1_INC_01"_s);
    EXPECT_EQ(page.locations[2], u"DB1_INC_03"_s);
    page.locations[3] = u"E:\\other"_s;
    // Row 4 no longer ends with DB1_INC_04, which keeps the other three rows at the incremental
    // proposal as well.
    page.Choose(File, Log);
    EXPECT_EQ(page.locations[0], u"DB1_INC_01"_s);
    EXPECT_EQ(page.locations[3], u"E:\\other"_s);
}

TEST(MediumDefaultsTest, ParallelRowMustCarryItsOwnNumber)
{
    const MediumDefaults defaults(u"DB1"_s, false);
    const QString file = defaults.ComputeDefaultBase(File, Complete);
    // A folder in front is accepted for a file row, just as for a single location.
    EXPECT_TRUE(defaults.IsDefaultParallelLocation({u"X\\DB1_COM_01"_s, u"DB1_COM_02"_s}, file));
    // Both texts are valid proposals, but row 1 has to end with _01 and row 2 with _02.
    EXPECT_FALSE(defaults.IsDefaultParallelLocation({u"DB1_COM_02"_s, u"DB1_COM_01"_s}, file));
    const QString tape = defaults.TapePrefix();
    // The empty first row is skipped but still counted, so the second row is compared with tape1.
    EXPECT_TRUE(defaults.IsDefaultParallelLocation({{}, uR"(\\.\tape1)"_s}, tape));
    // The same text in row 1 fails, because tape0 is expected there.
    EXPECT_FALSE(defaults.IsDefaultParallelLocation({uR"(\\.\tape1)"_s}, tape));
    const QString pipe = defaults.PipePrefix();
    // A pipe has to match as a whole, so text in front of the prefix is not accepted.
    EXPECT_FALSE(defaults.IsDefaultParallelLocation({u"X\\\\.\\pipe\\DB1_01"_s}, pipe));
}

} // namespace
} // namespace zemviews
