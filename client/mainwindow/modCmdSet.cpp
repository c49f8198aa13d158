/*
 * Decides which commands are enabled, and for a few of them which are visible, from one set of
 * inputs about focus, connection, database state and version. UpdateCommands runs the pass: states
 * that do not depend on the instance are written directly, the others go through SetCommand, which
 * can turn a requested On into Off but not the reverse. The state groups come from a table whose
 * column follows from connection and state, and whose cell words are then worked out against the
 * inputs. DisableCommandsBusy writes over the result while work is running, and a later
 * UpdateCommands turns Stop off again.
 */
#include "client/mainwindow/modCmdSet.h"

#include "commands/CommandItems.h"

namespace zemclient::modCmdSet {

namespace {

using zemcommands::CommandItems;

// The cell words of the state table.
enum Cell : quint8 { Off, On, NF, NI, NINF, V75, AE, HL, TERM, TUT };

// One command with its seven cells. For key 41, state 0 reads cells[1], which is On; state 3 reads
// cells[4], which is Off; state 4 reads cells[5], which is NF and so depends on the full flag.
struct StateRow
{
    qint32 key;
    Cell cells[7]; // not connected, then states 0 to 5
};

// In the order the groups run: information, backup, recovery, tuning, diagnosis,
// configuration, actions.
constexpr StateRow StateRows[] = {
    {39, {Off, On, On, On, On, On, On}},
    {40, {Off, On, On, On, On, On, On}},
    {41, {Off, On, Off, Off, Off, NF, NF}},
    {42, {Off, On, Off, Off, Off, NF, NF}},
    {43, {Off, On, On, On, On, On, On}},
    {44, {Off, On, On, On, On, On, On}},
    {45, {Off, Off, Off, Off, Off, NF, NF}},
    {47, {Off, Off, Off, Off, Off, NF, NF}},
    {48, {Off, Off, Off, Off, Off, NF, NF}},
    {35, {On, NI, NI, NI, NI, NI, NI}},
    {36, {On, NI, NI, NI, NI, NI, NI}},
    {37, {On, NI, NI, NI, NI, NI, NI}},
    {51, {Off, Off, Off, Off, Off, Off, NINF}},
    {52, {Off, Off, Off, Off, Off, Off, NINF}},
    {54, {Off, NI, Off, Off, Off, Off, NINF}},
    {55, {Off, NI, Off, Off, Off, Off, NINF}},
    {46, {Off, On, Off, Off, Off, Off, On}},
    {57, {Off, On, On, On, On, On, On}},
    {58, {Off, NI, On, On, NI, NINF, NINF}},
    {59, {Off, On, Off, Off, On, On, On}},
    {60, {Off, On, On, On, On, On, On}},
    {61, {Off, On, On, On, On, On, On}},
    {75, {Off, On, On, On, On, On, On}},
    {76, {Off, NI, Off, Off, Off, Off, NINF}},
    {63, {Off, On, On, On, On, On, On}},
    {64, {Off, Off, NI, NI, NI, NI, NI}},
    {65, {Off, Off, NI, NI, NI, NI, NI}},
    {66, {Off, Off, NI, NI, NI, NI, NI}},
    {67, {Off, Off, NI, NI, NI, NINF, NINF}},
    {68, {Off, Off, NI, NI, NI, NINF, NINF}},
    {69, {Off, Off, Off, Off, Off, Off, NINF}},
    {70, {Off, Off, NI, NI, NI, NINF, NINF}},
    {71, {Off, Off, Off, Off, Off, Off, NINF}},
    {72, {Off, Off, Off, Off, Off, Off, TERM}},
    {73, {Off, Off, Off, Off, Off, Off, NINF}},
    {74, {Off, Off, Off, Off, Off, Off, TUT}},
    {77, {Off, Off, Off, Off, V75, Off, Off}},
    {78, {Off, Off, Off, Off, V75, Off, Off}},
    {79, {Off, Off, Off, Off, V75, Off, Off}},
    {80, {Off, Off, Off, Off, V75, Off, Off}},
    {81, {Off, Off, Off, Off, Off, Off, HL}},
    {82, {Off, Off, Off, Off, AE, Off, AE}},
    {83, {Off, Off, Off, Off, AE, Off, AE}},
};

// The packed form has major before minor before the rest, so a plain integer comparison orders
// versions: 0x07040300 lies between these two.
constexpr qint32 Version74 = 0x07040000;
constexpr qint32 Version75 = 0x07050000;

// Writes the value as given, past the version and instance-type gates of SetCommand.
void SetDirect(CommandItems &items, qint32 key, bool enabled)
{
    items.Item(key)->SetEnabled(enabled);
}

bool CellValue(Cell cell, const CommandInputs &in)
{
    // Both flags are turned round here, so a cell word names what must not be the case: NI is on
    // while the instance is not indirect.
    const bool ni = !in.indirect;
    const bool nf = !in.full;
    switch (cell) {
    case Off: return false;
    case On: return true;
    case NF: return nf;
    case NI: return ni;
    case NINF: return ni && nf;
    case V75: return in.version >= Version75;
    case AE: return HasAutoExtend(in.version, in.versionMain);
    case HL: return !in.historyLost;
    // The one cell with an upper version limit: 7.3 passes, 7.4 and later do not.
    case TERM: return ni && nf && in.version < Version74;
    case TUT: return ni && nf && CanLoadTutorial(in.version, in.versionMain);
    }
    // The cases above cover the whole enum; this return just gives the function a value on the
    // remaining path.
    return false;
}

// Works out the five focus-dependent states in locals and writes them together at the end, so a
// case that leaves one out turns that command off.
void SetFileCommands(CommandItems &items, const CommandInputs &in)
{
    for (qint32 key : {1, 2, 3, 4, 5, 30, 12})
        SetDirect(items, key, true);
    SetDirect(items, 7, false);
    SetDirect(items, 8, false);
    // 6 Add Folder, 13 Sync Server, 9 Delete, 10 Rename, 11 Properties
    bool add = false, sync = false, del = false, rename = false, props = false;
    switch (in.focusType) {
    case 3:
        del = props = in.hasEntry;
        break;
    case 4:
        sync = del = props = true;
        break;
    // The folder combo and the tree share their rules, which follow the node type: type 2 gives 6,
    // 9, 10 and 11 but not 13.
    case 1:
    case 2:
        switch (in.nodeType) {
        case 1: add = rename = props = true; break;
        case 2: add = del = rename = props = true; break;
        case 3: case 5: case 7: props = true; break;
        case 4: sync = del = props = true; break;
        case 6: del = props = true; break;
        default: break;
        }
        break;
    default:
        // Leaves before the five writes, so without a focused control they keep their last state.
        // An unknown node type in the tree is different: it reaches the writes and turns all five
        // off.
        return;
    }
    SetDirect(items, 6, add);
    SetDirect(items, 13, sync);
    SetDirect(items, 9, del);
    SetDirect(items, 10, rename);
    SetDirect(items, 11, props);
}

// Handles connecting and disconnecting first, then the state groups. Exactly one of 32 and 33 is
// visible afterwards.
void SetInstanceCommands(CommandItems &items, const CommandInputs &in)
{
    SetDirect(items, 31, true);
    // Leaves out node types 0 and 3, among others. This affects 32, 33 and the six keys below, but
    // not the state groups, which look at the connection alone.
    const bool nodeOk = in.nodeType == 1 || in.nodeType == 2 || (in.nodeType >= 4 && in.nodeType <= 7);
    auto connect = items.Item(32);
    auto disconnect = items.Item(33);
    // keys and values are parallel, so values[3] belongs to 85 and values[5] to 87. What a branch
    // does not set stays off.
    const qint32 keys[] = {34, 97, 84, 85, 86, 87};
    bool values[6] = {};
    if (nodeOk && in.hasEntry && in.connected) {
        connect->SetVisible(false);
        connect->SetEnabled(false);
        disconnect->SetVisible(true);
        // With any other node index, 33, 85, 86 and 87 are off although the instance is connected.
        const bool own = in.nodeIndex == 0;
        disconnect->SetEnabled(own);
        values[0] = values[1] = values[2] = true;
        values[3] = values[4] = own;
        values[5] = own && in.state <= 2;
    } else {
        // Also reached while connected if there is no entry or the node type does not fit. Then 32
        // is shown but off, and so are the six keys.
        connect->SetVisible(true);
        disconnect->SetVisible(false);
        const bool entry = nodeOk && in.hasEntry;
        connect->SetEnabled(entry);
        // Without a connection an entry is enough for 34, 97, 84 and 86; 85 and 87 stay off.
        values[0] = values[1] = values[2] = values[4] = entry;
    }
    for (int i = 0; i < 6; ++i)
        SetCommand(items, in, keys[i], values[i]);
    // The state-dependent groups.
    const int column = in.connected ? qBound(0, in.state, 5) + 1 : 0;
    // Column 0 is compared with On directly, because the conditional words describe a connected
    // instance. Just 35, 36 and 37 have On there.
    for (const StateRow &row : StateRows)
        SetCommand(items, in, row.key, column == 0 ? row.cells[0] == On : CellValue(row.cells[column], in));
    items.Item(48)->SetVisible(in.hasEntry && in.entrySysDD);
}

} // namespace

// The main version picks the rule and the full version must then reach its limit: 0x07050013
// within 7.5, 0x07060002 from 7.6 on.
bool CanLoadTutorial(qint32 version, qint32 versionMain)
{
    if (versionMain < Version75)
        return false;
    if (versionMain < 0x07060000)
        return version >= 0x07050013;
    return version >= 0x07060002;
}

bool HasAutoExtend(qint32 version, qint32 versionMain)
{
    return versionMain >= 0x07060000 && version >= 0x0706000A;
}

// Without a connection there is no version or type to compare, so the gates are skipped and
// enabled is written unchanged.
void SetCommand(CommandItems &items, const CommandInputs &in, qint32 key, bool enabled)
{
    auto item = items.Item(key);
    if (in.connected && enabled) {
        if (in.version < item->VersionNumber())
            enabled = false;
        const qint32 mask = item->InstanceType();
        // A mask of 0 means no restriction. Otherwise type 0 needs bit 1, type 1 bit 2 and type 2
        // bit 4; other types pass.
        if (enabled && mask > 0) {
            switch (in.instanceType) {
            case 0: enabled = (mask & 1) != 0; break;
            case 2: enabled = (mask & 4) != 0; break;
            case 1:
                // From 7.4 on the mask no longer counts for type 1. A command with mask 5, which
                // lacks bit 2, is therefore off at 7.3 and on at 7.4.
                if (in.version < Version74)
                    enabled = (mask & 2) != 0;
                break;
            default: break;
            }
        }
    }
    item->SetEnabled(enabled);
}

void UpdateCommands(CommandItems &items, const CommandInputs &in)
{
    SetFileCommands(items, in);
    // With false passed in, the gates have nothing to decide and these five end up off whatever is
    // connected.
    for (qint32 key : {15, 16, 17, 18, 19})
        SetCommand(items, in, key, false);
    for (qint32 key = 21; key <= 28; ++key)
        SetDirect(items, key, true);
    SetInstanceCommands(items, in);
    SetDirect(items, 91, true);
    for (qint32 key : {93, 94, 95, 96})
        SetDirect(items, key, true);
    // Ends the busy state, in which DisableCommandsBusy has turned this one command on.
    SetDirect(items, 101, false);
    for (qint32 key : {98, 99, 100})
        SetDirect(items, key, true);
}

void DisableCommandsBusy(CommandItems &items)
{
    // Submenu and separator items are left alone, so menus can still be opened while work is
    // running.
    for (const auto &item : items) {
        const qint32 type = item->ItemType();
        if (type == zemcommands::cmdTypeDefault || type == zemcommands::cmdTypeCheck
            || type == zemcommands::cmdTypeGroup)
            item->SetEnabled(false);
    }
    // Has to follow the loop, which would otherwise turn it off again if its type is one of the
    // three.
    items.Item(101)->SetEnabled(true);
}

// Changes this one command between passes and past the gates; the next UpdateCommands writes its
// own value over it.
void EnableStateCommand(CommandItems &items, bool enabled)
{
    SetDirect(items, 97, enabled);
}

} // namespace zemclient::modCmdSet
