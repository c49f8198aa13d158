/*
 * Pins down the rules of a volume page as plain functions, without creating a widget here. Slot
 * and Existing build the facts about a volume; the tests hand them to GetVolumeDefaults for
 * proposed values and to VolumeFieldStates for what may be edited, and those states then travel
 * inside EntryInput to VolumeEntryValid. Each test builds its own facts, so the tests share no
 * state and need no order among themselves. Tables of cases set a trace with each row, so a
 * failure shows which one broke.
 */
#include "views/configuration/frmPPGVolumeRules.h"

#include <gtest/gtest.h>

namespace zemviews::volumepage {
namespace {

using namespace Qt::StringLiterals;
using namespace zemobjects;

// Sets the class and number only. The other members keep the defaults of VolumeFacts, and the
// tests count on those to mean a volume that does not exist yet and has no mirror.
VolumeFacts Slot(ZEMVolumeClassConstans deviceClass, qint32 number)
{
    VolumeFacts facts;
    facts.deviceClass = deviceClass;
    facts.number = number;
    return facts;
}

// Leaves the mirror members alone, so a test that needs a mirror sets mirrored, mirroredExists and
// the mirrored location and type itself.
VolumeFacts Existing(ZEMVolumeClassConstans deviceClass, qint32 number, const QString &location,
                     ZEMVolumeTypeConstants type, qint32 pages)
{
    VolumeFacts facts = Slot(deviceClass, number);
    facts.exists = true;
    facts.location = location;
    facts.deviceType = type;
    facts.sizePages = pages;
    return facts;
}

TEST(VolumePageRulesTest, NextLocationCountsUpTheLastNumberOfTheLastComponent)
{
    // The number may stand before an extension, and its zeros hold the width until it outgrows
    // them: 0009 gives 0010, but 9999 gives 10000. Digits in a folder do not count, so C:\db2\data
    // has no number in its last component and gets a 2 appended, as does the empty text.
    const std::pair<QString, QString> cases[] = {
        {u"DAT_0009"_s, u"DAT_0010"_s},
        {u"C:\\db\\DAT_0001.dat"_s, u"C:\\db\\DAT_0002.dat"_s},
        {u"/dev/rdsk/c0t0d0s5"_s, u"/dev/rdsk/c0t0d0s6"_s},
        {u"DAT_9999"_s, u"DAT_10000"_s},
        {u"C:\\db2\\data"_s, u"C:\\db2\\data2"_s},
        {u"/db2/data"_s, u"/db2/data2"_s},
        {u""_s, u"2"_s},
        // Seventeen digits: the two in front stay, the last fifteen count up.
        {u"X12345678901234599"_s, u"X12345678901234600"_s},
        {u"L99999999999999999"_s, u"L991000000000000000"_s},
    };
    // In the last row the fifteen counted nines become a 1 with fifteen zeros. That is written
    // behind the two front nines without a carry into them, so the result is 99 followed by
    // 1000000000000000.
    for (const auto &[location, expected] : cases) {
        SCOPED_TRACE(location.toStdString());
        EXPECT_EQ(NextLocation(location), expected);
    }
}

TEST(VolumePageRulesTest, FirstVolumesGetTheirClassNamesAndTheMirrorItsOwn)
{
    // With a null previous volume the name is made from the class and the number, padded to four
    // digits for data and to three for system volumes and the log mirror.
    const Proposals data
        = GetVolumeDefaults(Slot(zemVolumeClassData, 1), nullptr, zemVolumesModeInit);
    EXPECT_EQ(data.location, u"DAT_0001"_s);
    EXPECT_EQ(data.type, zemVolumeTypeFile);
    EXPECT_EQ(data.sizePages, 0);
    EXPECT_TRUE(data.mirrorLocation.isEmpty()); // not mirrored, not mode 4

    // The log volume is raw and not marked as mirrored. Log mode alone must bring the mirror
    // proposal, and its type must be File rather than the raw type of the volume.
    VolumeFacts log = Existing(zemVolumeClassLog, 1, u"LOG_001"_s, zemVolumeTypeRaw, 3000);
    const Proposals mirror = GetVolumeDefaults(log, nullptr, zemVolumesModeLogMode);
    EXPECT_TRUE(mirror.location.isEmpty()); // the volume has its location
    EXPECT_EQ(mirror.mirrorLocation, u"LOG_M_001"_s);
    EXPECT_EQ(mirror.mirrorType, zemVolumeTypeFile);

    // Here the mirrored flag brings the mirror proposal; init mode gave none for the data volume
    // above.
    VolumeFacts system = Slot(zemVolumeClassSys, 1);
    system.mirrored = true;
    const Proposals sys = GetVolumeDefaults(system, nullptr, zemVolumesModeInit);
    EXPECT_EQ(sys.location, u"SYS_001"_s);
    EXPECT_EQ(sys.mirrorLocation, u"SYS_M_001"_s);
}

TEST(VolumePageRulesTest, LaterVolumesFollowThePreviousOne)
{
    // Raw and 2000 pages differ from the fallbacks File and 0, so a proposal that ignored the
    // previous volume would fail.
    const VolumeFacts previous
        = Existing(zemVolumeClassData, 1, u"DAT_0001"_s, zemVolumeTypeRaw, 2000);
    const Proposals next
        = GetVolumeDefaults(Slot(zemVolumeClassData, 2), &previous, zemVolumesModeDefault);
    EXPECT_EQ(next.location, u"DAT_0002"_s);
    EXPECT_EQ(next.type, zemVolumeTypeRaw);
    EXPECT_EQ(next.sizePages, 2000);

    // A previous slot that does not exist gives only its size.
    VolumeFacts free = previous;
    free.exists = false;
    const Proposals fromFree
        = GetVolumeDefaults(Slot(zemVolumeClassData, 2), &free, zemVolumesModeDefault);
    // There is no existing name to count up, and the slot number 2 is not turned into DAT_0002
    // either, so the location stays empty.
    EXPECT_TRUE(fromFree.location.isEmpty());
    EXPECT_EQ(fromFree.type, zemVolumeTypeFile);
    EXPECT_EQ(fromFree.sizePages, 2000);

    // Mirror of a later log volume: from the previous mirror, File for an unknown type.
    VolumeFacts log1 = Existing(zemVolumeClassLog, 1, u"/l/LOG_001"_s, zemVolumeTypeFile, 100);
    // The mirrored type is not set, which makes this the case of the unknown type.
    log1.mirroredExists = true;
    log1.mirroredLocation = u"/m/LOG_M_001"_s;
    VolumeFacts log2 = Slot(zemVolumeClassLog, 2);
    log2.mirrored = true;
    const Proposals mirrored = GetVolumeDefaults(log2, &log1, zemVolumesModeDefault);
    // Location and mirror count up apart from each other, each from its own predecessor and in its
    // own folder.
    EXPECT_EQ(mirrored.location, u"/l/LOG_002"_s);
    EXPECT_EQ(mirrored.mirrorLocation, u"/m/LOG_M_002"_s);
    EXPECT_EQ(mirrored.mirrorType, zemVolumeTypeFile);
}

TEST(VolumePageRulesTest, TypeListsFollowTheServerAndTheInstanceType)
{
    // Joining the captions lets one comparison check both which types are offered and their order,
    // on which the result of TypeIndex depends.
    auto captions = [](const std::vector<TypeEntry> &entries) {
        QStringList list;
        for (const auto &entry : entries)
            list << entry.caption;
        return list.join(u',');
    };
    EXPECT_EQ(captions(TypeEntries(zemOSWin32, zemInstanceTypeOLTP, zemVolumeClassData)),
              u"File"_s);
    EXPECT_EQ(captions(TypeEntries(zemOSUnix, zemInstanceTypeOLTP, zemVolumeClassData)),
              u"File,Raw,Link"_s);
    // The archive instance adds Archive to the data volume here, while the log volume in the next
    // check keeps the plain Unix list.
    EXPECT_EQ(captions(TypeEntries(zemOSWin32, zemInstanceTypeArchive, zemVolumeClassData)),
              u"File,Archive"_s);
    EXPECT_EQ(captions(TypeEntries(zemOSUnix, zemInstanceTypeArchive, zemVolumeClassLog)),
              u"File,Raw,Link"_s);
    const auto entries = TypeEntries(zemOSUnix, zemInstanceTypeOLTP, zemVolumeClassData);
    // Positions count from 0 in File, Raw, Link. A type that the list does not offer gives -1, and
    // so does the unknown type.
    EXPECT_EQ(TypeIndex(entries, zemVolumeTypeLink), 2);
    EXPECT_EQ(TypeIndex(entries, zemVolumeTypeArchive), -1);
    EXPECT_EQ(TypeIndex(entries, zemVolumeTypeUnknown), -1);
}

TEST(VolumePageRulesTest, FieldsLockByModeAndState)
{
    VolumeFacts existing = Existing(zemVolumeClassData, 1, u"D1"_s, zemVolumeTypeFile, 100);
    VolumeFacts mirroredExisting = existing;
    mirroredExisting.mirrored = true;
    mirroredExisting.mirroredExists = true;
    const VolumeFacts fresh = Slot(zemVolumeClassData, 2);
    const VolumeFacts system = Slot(zemVolumeClassSys, 1);
    struct Case
    {
        const char *what;
        VolumeFacts volume;
        qint32 mode;
        bool offline;
        // The rows fill this by position: size, location, type, mirror rows, mirror location,
        // mirror type. Reordering the members of FieldStates would swap flags here without an
        // error from the compiler.
        FieldStates expected;
    };
    using T = TypeShown;
    // Outside init an existing volume keeps its size and shows its type as text, and its location
    // opens only offline. Log mode locks the location even offline, and init locks the size of a
    // system volume.
    const Case cases[] = {
        {"init, existing",
         existing,
         zemVolumesModeInit,
         false,
         {true, true, T::Chooser, false, true, T::Chooser}},
        {"init, system",
         system,
         zemVolumesModeInit,
         false,
         {false, true, T::Chooser, false, true, T::Chooser}},
        {"log mode",
         existing,
         zemVolumesModeLogMode,
         true,
         {false, false, T::Text, true, true, T::Chooser}},
        {"default, new",
         fresh,
         zemVolumesModeDefault,
         false,
         {true, true, T::Chooser, false, true, T::Chooser}},
        {"default, existing, online",
         existing,
         zemVolumesModeDefault,
         false,
         {false, false, T::Text, false, true, T::Chooser}},
        {"data, existing, offline",
         existing,
         zemVolumesModeData,
         true,
         {false, true, T::Text, false, true, T::Chooser}},
        {"log, mirror existing, online",
         mirroredExisting,
         zemVolumesModeLog,
         false,
         {false, false, T::Text, true, false, T::Text}},
        {"default, mirror existing, offline",
         mirroredExisting,
         zemVolumesModeDefault,
         true,
         {false, true, T::Text, true, true, T::Text}},
    };
    for (const Case &entry : cases) {
        SCOPED_TRACE(entry.what);
        const FieldStates states = VolumeFieldStates(entry.volume, entry.mode, entry.offline);
        EXPECT_EQ(states.sizeEditable, entry.expected.sizeEditable);
        EXPECT_EQ(states.locationEditable, entry.expected.locationEditable);
        EXPECT_EQ(states.type, entry.expected.type);
        // The mirror rows show for a mirrored volume and in log mode. An existing mirror is
        // handled like an existing volume: its location opens only offline and its type is text.
        EXPECT_EQ(states.mirrorRowsShown, entry.expected.mirrorRowsShown);
        EXPECT_EQ(states.mirrorLocationEditable, entry.expected.mirrorLocationEditable);
        EXPECT_EQ(states.mirrorType, entry.expected.mirrorType);
    }
}

TEST(VolumePageRulesTest, OkNeedsAChangeWhereTheMirrorIsHiddenAndSoundValuesAfterIt)
{
    // A new data volume in mode 0: nothing stored yet, mirror rows hidden.
    const VolumeFacts fresh = Slot(zemVolumeClassData, 2);
    EntryInput input;
    // The states tell VolumeEntryValid which rows are shown. With the mirror rows hidden, the
    // blank mirror values in this input are not held against it.
    input.fields = VolumeFieldStates(fresh, zemVolumesModeDefault, false);
    input.location = u"DAT_0002"_s;
    input.typeCode = zemVolumeTypeFile;
    const StoredValues nothing;

    EXPECT_FALSE(VolumeEntryValid(input, nothing)); // empty size
    input.sizeText = u"0"_s;
    // The flag is set by hand along with the text, so the refusal below comes from the size of 0
    // and not from a text that could not be read.
    input.sizeReadable = true;
    EXPECT_FALSE(VolumeEntryValid(input, nothing)); // changed (location), but a size of 0
    input.sizeText = u"1000"_s;
    input.sizePages = 1000;
    EXPECT_TRUE(VolumeEntryValid(input, nothing));
    // Blanks alone count as an empty location, so the entry fails although its size and type are
    // still good.
    input.location = u"  "_s;
    EXPECT_FALSE(VolumeEntryValid(input, nothing));

    // The same definition as stored, mirror hidden and empty: no change, so no OK.
    const StoredValues stored{1000, u"dat_0002"_s, zemVolumeTypeFile, {}, zemVolumeTypeUnknown};
    // Case and outer blanks do not make a change: this equals the stored dat_0002, and 1000 pages
    // and File are the same as well.
    input.location = u" DAT_0002 "_s;
    input.mirrorTypeCode = zemVolumeTypeUnknown;
    EXPECT_FALSE(VolumeEntryValid(input, stored));
    // One real difference, 2000 pages against the stored 1000, is enough.
    input.sizeText = u"2000"_s;
    input.sizePages = 2000;
    EXPECT_TRUE(VolumeEntryValid(input, stored));
}

TEST(VolumePageRulesTest, AMirroredVolumeNeedsAMirrorApartFromItsLocation)
{
    VolumeFacts volume = Existing(zemVolumeClassLog, 1, u"/l/LOG_001"_s, zemVolumeTypeFile, 500);
    volume.mirrored = true;
    volume.mirroredExists = true;
    volume.mirroredLocation = u"/m/LOG_001"_s;
    volume.mirroredType = zemVolumeTypeFile;
    EntryInput input;
    // Here the mirror rows are shown, so an entry without a change is accepted, unlike in the test
    // before; in return the mirror has to be sound too.
    input.fields = VolumeFieldStates(volume, zemVolumesModeDefault, true);
    input.sizeText = u"500"_s;
    input.sizePages = 500;
    input.sizeReadable = true;
    input.location = volume.location;
    input.typeCode = volume.deviceType;
    input.mirrorLocation = volume.mirroredLocation;
    input.mirrorTypeCode = volume.mirroredType;
    const StoredValues stored{500, volume.location, volume.deviceType, volume.mirroredLocation,
                              volume.mirroredType};
    EXPECT_TRUE(VolumeEntryValid(input, stored)); // unchanged, all filled

    input.mirrorLocation = u" /L/log_001 "_s; // equal to the location apart from case and blanks
    EXPECT_FALSE(VolumeEntryValid(input, stored));
    // An empty mirror location passed in the test before only because its rows were hidden.
    input.mirrorLocation.clear();
    EXPECT_FALSE(VolumeEntryValid(input, stored));
}

TEST(VolumePageRulesTest, ServerFormPathsAndRounding)
{
    // A drive letter or a backslash makes the server form: d:/db passes by its drive and
    // data\DAT_0003 by its backslash. A path from the root slash and a bare name have neither.
    EXPECT_TRUE(IsServerFormPath(u"C:\\new\\sub\\DAT_0003"_s));
    EXPECT_TRUE(IsServerFormPath(u"d:/db/DAT_0003"_s));
    EXPECT_TRUE(IsServerFormPath(u"data\\DAT_0003"_s));
    EXPECT_FALSE(IsServerFormPath(u"/var/db/DAT_0003"_s));
    EXPECT_FALSE(IsServerFormPath(u"DAT_0003"_s));
    // Halves go to the even neighbour, so 2.5 gives 2 where rounding up would give 3. The negative
    // value ends at 0 and not at a negative page count.
    EXPECT_EQ(RoundPages(2.5), 2);
    EXPECT_EQ(RoundPages(3.5), 4);
    EXPECT_EQ(RoundPages(1.25), 1);
    EXPECT_EQ(RoundPages(-1), 0);
}

} // namespace
} // namespace zemviews::volumepage
