/*
 * Exercises the command model without real controls: commands are added to a CommandList, changed,
 * and observed through the list's signals or through entries that write to a string log. Comparing
 * whole logs and key lists checks order and absence of calls as well as their presence. The tests
 * hold shared pointers to commands and entries on purpose, to see what remains of an object after
 * its collection or owner has let it go. The last tests cover entry key numbering and the version
 * check behind the flat look.
 */
#include "commands/CommandBars.h"
#include "commands/CommandEntry.h"
#include "commands/CommandList.h"
#include "commands/LinkedItems.h"
#include "commands/MenuTestFixture_p.h"

#include "platform/com/Missing.h"

#include <gtest/gtest.h>

#include <QStringList>

#include <functional>
#include <thread>

namespace zemcommands {
namespace {

using zemcommands::testing::ErrorNumberOf;

// An entry of any class that logs which of its routines a push called.
class LoggingEntry final : public CommandEntry
{
public:
    // Takes a fresh key for each entry, so several can register with one command without a
    // duplicate-key error. The log is not owned and has to outlive the entry.
    LoggingEntry(QString name, QStringList *log)
        : m_name(std::move(name))
        , m_log(log)
        , m_key(NextItemKey())
    {}

    qint32 Key() const override { return m_key; }
    // The overrides only log and do not call the base class, so an expected log holds exactly the
    // routines a push called directly.
    void RefreshEnabled() override { m_log->append(m_name + u":Enabled"); }
    void RefreshVisible() override { m_log->append(m_name + u":Visible"); }
    void RefreshValue() override { m_log->append(m_name + u":Value"); }
    void Refresh() override { m_log->append(m_name + u":Refresh"); }

private:
    QString m_name;
    QStringList *m_log = nullptr;
    qint32 m_key = 0;
};

// Lists the keys as decimal strings in collection order, so one comparison checks content and
// order together.
QStringList Keys(const CommandItems &items)
{
    QStringList keys;
    for (const std::shared_ptr<CommandItem> &item : items)
        keys.append(QString::number(item->Key()));
    return keys;
}

TEST(CommandItemTest, CaptionGivesTextAndMnemonicByTheFirstMarker)
{
    struct Case
    {
        const char *caption;
        const char *text;
        qint16 mnemonic;
    };
    // The mnemonic is the upper-case code of the character after the first "&": "&File" gives 70
    // for F, and "x&y&z" gives 89 for Y while the second "&" stays in the text. A first "&"
    // followed by another one ends the search, so "A&&B&C" has no mnemonic although "&C" follows.
    // A trailing "&" marks nothing and is kept.
    const Case cases[] = {
        {"&File", "File", 70},         {"Save &as...", "Save as...", 65}, {"x&y&z", "xy&z", 89},
        {"A&&B", "A&&B", 0},           {"A&&B&C", "A&&B&C", 0},           {"Plain", "Plain", 0},
        {"End&", "End&", 0},           {"&\u00e9t\u00e9", "\u00e9t\u00e9", 0xC9},
    };
    CommandItem item;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.caption);
        item.SetCaption(QString::fromUtf8(c.caption));
        EXPECT_EQ(item.Caption(), QString::fromUtf8(c.caption));
        EXPECT_EQ(item.CaptionText(), QString::fromUtf8(c.text));
        EXPECT_EQ(item.Mnemonic(), c.mnemonic);
    }
}

TEST(CommandItemTest, KeyStringNamesModifiersInOrderThenTheKey)
{
    struct Case
    {
        qint16 keyCode;
        qint16 shift;
        const char *text;
    };
    // Mask 7 is 1 + 2 + 4 and prints as Shift, Alt, Ctrl, which is not the order of the bits.
    // Codes 112 to 127 read as F1 to F16 (116 - 111 = 5), so the neighbours 111 and 128 fall back
    // to the bracketed number, as do 46 and negative codes.
    const Case cases[] = {
        {116, 0, "F5"},   {65, 7, "Shift+Alt+Ctrl+A"}, {46, 2, "Ctrl+[46]"}, {127, 0, "F16"},
        {128, 0, "[128]"}, {111, 0, "[111]"},           {48, 4, "Alt+0"},     {-3, 0, "[-3]"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.text);
        CommandItem item;
        item.SetKeyCode(c.keyCode);
        item.SetShift(c.shift);
        EXPECT_EQ(item.KeyString(), QString::fromUtf8(c.text));
    }
    // A new command has an empty key string, but setting a modifier alone builds one from key code
    // 0.
    CommandItem item;
    EXPECT_EQ(item.KeyString(), QString());
    item.SetShift(1);
    EXPECT_EQ(item.KeyString(), QStringLiteral("Shift+[0]"));
}

TEST(CommandItemTest, CaptionKeyAndToolTipText)
{
    CommandItem item;
    item.SetCaption(QStringLiteral("&Refresh"));
    // CaptionKey keeps the "&" marker, while the tool tip uses the text without it until a
    // description is set.
    EXPECT_EQ(item.CaptionKey(), QStringLiteral("&Refresh"));
    EXPECT_EQ(item.ToolTipText(), QStringLiteral("Refresh"));
    item.SetKeyCode(116);
    EXPECT_EQ(item.CaptionKey(), QStringLiteral("&Refresh F5"));
    item.SetDescription(QStringLiteral("Reads the list again"));
    EXPECT_EQ(item.ToolTipText(), QStringLiteral("Reads the list again"));
}

TEST(CommandItemsTest, KeysFindCommandsThatKeepTheirOrder)
{
    CommandList list;
    CommandItems &items = *list.CommandItems();
    const std::shared_ptr<CommandItem> five = items.Add(cmdTypeDefault, 5, QStringLiteral("Five"));
    items.Add(cmdTypeCheck, 1, QStringLiteral("One"), 7, false, false, 3, 70300);
    items.Add(cmdTypeDefault, 12);
    EXPECT_EQ(Keys(items), QStringList({"5", "1", "12"}));
    // Position and key differ here: position 1 holds key 5, while Item(1) further down finds the
    // second command.
    EXPECT_EQ(items.ItemByIndex(1), five);
    EXPECT_EQ(items.Item(12), items.ItemByIndex(3));
    EXPECT_EQ(items.ItemByIndex(QStringLiteral("12K")), items.ItemByKey(12));
    EXPECT_EQ(five->CommandList(), &list);

    const std::shared_ptr<CommandItem> one = items.Item(1);
    EXPECT_EQ(one->ItemType(), cmdTypeCheck);
    EXPECT_EQ(one->Image(), QVariant(7));
    EXPECT_FALSE(one->Enabled());
    EXPECT_FALSE(one->Visible());
    EXPECT_EQ(one->InstanceType(), 3);
    EXPECT_EQ(one->VersionNumber(), 70300);
    // Without an image the command holds the absent marker, which is not empty.
    EXPECT_TRUE(platform::com::IsMissing(five->Image()));
    EXPECT_TRUE(five->Enabled());
    EXPECT_TRUE(five->Visible());

    // Each call fails for its own reason: key 1 is taken, key 99 is unknown, and positions 0 and 4
    // lie outside 1 to 3. The key list afterwards shows that the failed calls changed nothing.
    EXPECT_EQ(ErrorNumberOf([&] { items.Add(cmdTypeDefault, 1); }), platform::com::ErrDuplicateKey);
    EXPECT_EQ(ErrorNumberOf([&] { items.Item(99); }), platform::com::ErrInvalidProcedureCall);
    EXPECT_EQ(ErrorNumberOf([&] { items.ItemByIndex(0); }), platform::com::ErrSubscriptOutOfRange);
    EXPECT_EQ(ErrorNumberOf([&] { items.RemoveByIndex(4); }), platform::com::ErrSubscriptOutOfRange);
    EXPECT_EQ(Keys(items), QStringList({"5", "1", "12"}));

    // A removal takes the command out without cleaning it up.
    items.Remove(5);
    // The removal of key 5 has moved this command from position 3 to 2, but its collection key
    // still finds it.
    items.RemoveByIndex(QStringLiteral("12K"));
    EXPECT_EQ(Keys(items), QStringList({"1"}));
    EXPECT_EQ(five->CommandList(), &list);
}

TEST(CommandItemsTest, ClearCleansUpAndTheSameKeysCanBeAddedAgain)
{
    CommandList list;
    CommandItems &items = *list.CommandItems();
    const std::shared_ptr<CommandItem> first = items.Add(cmdTypeDefault, 1);
    items.Add(cmdTypeDefault, -2);
    // A negative key keeps its sign in the collection key.
    EXPECT_EQ(items.ItemByIndex(QStringLiteral("-2K"))->Key(), -2);
    items.Clear();
    EXPECT_EQ(items.Count(), 0);
    // The test's own pointer keeps the command alive, so the cleared back reference shows that
    // Clear cleaned it up.
    EXPECT_EQ(first->CommandList(), nullptr);
    items.Add(cmdTypeDefault, 1);
    items.Add(cmdTypeDefault, -2);
    EXPECT_EQ(Keys(items), QStringList({"1", "-2"}));
    // Clear leaves the collection's list reference in place, so commands added later still get it.
    EXPECT_EQ(items.Item(1)->CommandList(), &list);
}

TEST(CommandListTest, KeyDownLetsTheFirstMatchDecide)
{
    CommandList list;
    CommandItems &items = *list.CommandItems();
    const std::shared_ptr<CommandItem> plain = items.Add(cmdTypeDefault, 1);
    const std::shared_ptr<CommandItem> first = items.Add(cmdTypeDefault, 2);
    const std::shared_ptr<CommandItem> second = items.Add(cmdTypeDefault, 3);
    // Both commands share one accelerator, so only their order in the list tells them apart.
    for (const auto &item : {first, second}) {
        item->SetKeyCode(116);
        item->SetShift(2);
    }
    first->SetEnabled(false);
    QList<qint32> clicked;
    QObject::connect(&list, &CommandList::ItemClick, &list,
                     [&clicked](CommandItem *item) { clicked.append(item->Key()); });

    EXPECT_FALSE(list.KeyDown(116, 2)); // the first match is disabled: the second is not looked at
    EXPECT_TRUE(clicked.isEmpty());
    first->SetEnabled(true);
    EXPECT_TRUE(list.KeyDown(116, 2));
    EXPECT_FALSE(list.KeyDown(116, 0));
    EXPECT_TRUE(list.KeyDown(0, 0)); // a command without an accelerator has 0 and 0
    // Key 2 comes from the enabled first match and key 1 from the command without an accelerator;
    // key 3 does not appear.
    EXPECT_EQ(clicked, QList<qint32>({2, 1}));
    EXPECT_EQ(plain->KeyCode(), 0);
}

TEST(CommandListTest, ClicksAndSelectionsReachTheListOnlyWhileEnabled)
{
    CommandList list;
    const std::shared_ptr<CommandItem> item = list.CommandItems()->Add(cmdTypeDefault, 4);
    QStringList events;
    QObject::connect(&list, &CommandList::ItemClick, &list,
                     [&events](CommandItem *clicked) { events.append(u"click " + QString::number(clicked->Key())); });
    QObject::connect(&list, &CommandList::ItemSelect, &list,
                     [&events](CommandItem *selected) { events.append(u"select " + QString::number(selected->Key())); });
    QObject::connect(&list, &CommandList::Changed, &list, [&events] { events.append(QStringLiteral("changed")); });

    item->EventItemSelect();
    item->EventItemClick();
    item->SetEnabled(false);
    // A disabled command is tried both through its own method and through the list directly.
    item->EventItemClick();
    list.EventItemClick(item.get());
    // These property writes must leave the event log alone; Changed appears only because it is
    // emitted by hand.
    item->SetVisible(false);
    item->SetCaption(QStringLiteral("Other"));
    item->SetValue(cmdItemPressed);
    emit list.Changed();
    EXPECT_EQ(events, QStringList({"select 4", "click 4", "changed"}));

    list.CleanUp();
    EXPECT_EQ(list.CommandItems(), nullptr);
    EXPECT_EQ(item->CommandList(), nullptr);
    // Enabled again so that the missing list, not the disabled state, is what stops the click.
    item->SetEnabled(true);
    item->EventItemClick(); // no list any more: nothing happens
    EXPECT_EQ(events.size(), 3);
}

TEST(CommandItemTest, PushesReachLinkedEntriesInOrderOnlyOnRealChanges)
{
    QStringList log;
    CommandList list;
    const std::shared_ptr<CommandItem> item = list.CommandItems()->Add(cmdTypeDefault, 1);
    // Holds the owning pointers, since a registration keeps only a weak one and the entries would
    // otherwise be gone at once.
    std::vector<std::shared_ptr<CommandEntry>> entries;
    // Each class selects its own row of push routines. Class 7 lies outside the table, so that
    // entry is registered and counted but not called.
    const std::pair<const char *, qint32> linked[] = {{"menu", cmdItemClassMenuItem},
                                                      {"toolbar", cmdItemClassToolBar},
                                                      {"button", cmdItemClassButton},
                                                      {"sidebar", cmdItemClassOutMenu},
                                                      {"unknown", 7}};
    for (const auto &[name, itemClass] : linked) {
        entries.push_back(std::make_shared<LoggingEntry>(QString::fromUtf8(name), &log));
        item->LinkedItems()->Add(entries.back(), itemClass);
    }

    item->SetEnabled(true); // unchanged: no push
    item->SetEnabled(false);
    EXPECT_EQ(log, QStringList({"menu:Enabled", "toolbar:Enabled", "button:Refresh", "sidebar:Enabled"}));
    log.clear();
    item->SetValue(cmdItemPressed);
    item->SetValue(cmdItemPressed);
    // The second, equal write pushes nothing. The menu class has no routine for a value change,
    // and the sidebar class answers it with RefreshVisible.
    EXPECT_EQ(log, QStringList({"toolbar:Value", "button:Refresh", "sidebar:Visible"}));
    log.clear();
    item->SetVisible(false);
    item->SetChecked(cmdItemChecked);
    item->SetKeyCode(65);
    // All four lines come from SetVisible. The checked change goes only to the toolbar class,
    // through RefreshChecked, which LoggingEntry does not log, and the accelerator change pushes
    // nothing that is logged.
    EXPECT_EQ(log, QStringList({"menu:Visible", "toolbar:Visible", "button:Refresh", "sidebar:Visible"}));

    // An entry registers once; a gone entry is skipped.
    EXPECT_EQ(ErrorNumberOf([&] { item->LinkedItems()->Add(entries[0], cmdItemClassMenuItem); }),
              platform::com::ErrDuplicateKey);
    log.clear();
    item->LinkedItems()->Remove(LinkedItems::KeyOf(entries[1]->Key()));
    // Drops the last owner of the button entry; its registration stays behind and yields nullptr.
    entries[2].reset();
    item->SetEnabled(true);
    EXPECT_EQ(log, QStringList({"menu:Enabled", "sidebar:Enabled"}));
    // Five registrations less the removed toolbar leave four: the expired button and the class 7
    // entry still count.
    EXPECT_EQ(item->LinkedItems()->Count(), 4);

    item->CleanUp();
    log.clear();
    // The command was last set to enabled, so this write would reach the menu and sidebar entries
    // if they were still linked.
    item->SetEnabled(false);
    EXPECT_TRUE(log.isEmpty());
}

TEST(CommandBarsTest, EntryKeysStartAtZeroOnEveryThread)
{
    std::vector<qint32> keys;
    // A new thread starts with its own counter, whereas the main thread's has already been
    // advanced by entries of other tests. The entry takes 0 in its constructor, and the direct
    // calls continue with 1 and 2.
    std::thread worker([&keys] {
        QStringList log;
        const LoggingEntry entry(QStringLiteral("menu"), &log);
        keys.push_back(entry.Key());
        keys.push_back(NextItemKey());
        keys.push_back(NextItemKey());
    });
    // The join has to come before the keys are read, because the worker writes to the same vector.
    worker.join();
    EXPECT_EQ(keys, (std::vector<qint32>{0, 1, 2}));
}

TEST(CommandBarsTest, FlatLookBelongsToVersionFiveOneOnly)
{
    // The low byte is the major version and the next byte the minor one: 0x0105 is 5.1 and 0x0205
    // is 5.2. Higher bits are ignored, so 0x1F0105 still counts as 5.1.
    const std::pair<quint32, bool> cases[] = {
        {0x0105, true}, {0x0005, false}, {0x0205, false}, {0x0006, false}, {0x1F0105, true}};
    for (const auto &[version, flat] : cases) {
        SCOPED_TRACE(version);
        EXPECT_EQ(IsWindowsXP(version), flat);
    }
    // Without an argument the check has to agree with WindowsXP on whatever system runs the test.
    EXPECT_EQ(WindowsXP(), IsWindowsXP());
}

} // namespace
} // namespace zemcommands
