/*
 * Holds the settings as one list of variants whose positions follow the Fields table; the getters,
 * the defaults and the registry passes all use the same index. Init fills in the defaults, lists
 * them as values of the key, lets ReadOrWriteDefaults exchange them for stored content and
 * converts that into the fields. The destructor writes the fields back only after this whole
 * sequence has succeeded.
 */
#include "tools/migrate/RegSettings.h"

#include "platform/basic/Basic.h"
#include "registry/Key.h"
#include "registry/Registry.h"
#include "registry/Value.h"
#include "registry/Values.h"
#include "tools/migrate/RegReader_p.h"

#include <QGuiApplication>
#include <QScreen>

#include <exception>

namespace zemmigrate {

using namespace detail;

namespace {

enum class Kind { Long, Bool, Text };

// One row of the table: the value name in the registry, and the kind that decides both the stored
// type and the conversion.
struct FieldSpec
{
    const char *name;
    Kind kind;
};

// Index of "Server1" in Fields, counted from 0, so the ten servers take 13 to 22 and "AutoConnect"
// follows at 23. Moving a row means changing this constant, the numbers in SetDefaults and the
// getters of the header together.
constexpr qint16 FirstServerField = 13;
constexpr qint16 RecentServerCount = 10;

// The values of the key in the order they are listed, read and written.
constexpr FieldSpec Fields[] = {
    {"WindowLeft", Kind::Long},     {"WindowTop", Kind::Long},
    {"WindowWidth", Kind::Long},    {"WindowHeight", Kind::Long},
    {"WindowState", Kind::Long},    {"SplitterSize", Kind::Long},
    {"PanelPercent", Kind::Text},   {"SingleDBPanelPercent", Kind::Text},
    {"ViewToolbar", Kind::Bool},    {"ViewStatusbar", Kind::Bool},
    {"ViewTree", Kind::Bool},       {"ViewMenu", Kind::Bool},
    {"DatabaseView", Kind::Long},   {"Server1", Kind::Text},
    {"Server2", Kind::Text},        {"Server3", Kind::Text},
    {"Server4", Kind::Text},        {"Server5", Kind::Text},
    {"Server6", Kind::Text},        {"Server7", Kind::Text},
    {"Server8", Kind::Text},        {"Server9", Kind::Text},
    {"Server10", Kind::Text},       {"AutoConnect", Kind::Bool},
    {"SubFolders", Kind::Bool},     {"ColOrder", Kind::Text},
    {"ColWidth", Kind::Text},       {"ProtocolFontName", Kind::Text},
    {"ProtocolFontSize", Kind::Text},
};
constexpr size_t FieldCount = std::size(Fields);

zemhive::RegistryTypeConstants StoredType(Kind kind)
{
    return kind == Kind::Text ? zemhive::REG_SZ : zemhive::REG_DWORD;
}

// A field's content as the registry keeps it.
QVariant Stored(Kind kind, const QVariant &field)
{
    if (kind == Kind::Bool)
        return StoredBool(field.toBool());
    return field;
}

// Turns registry content into the type the getters expect; a number or Boolean that does not
// convert raises an error here.
QVariant Converted(Kind kind, const QVariant &content)
{
    switch (kind) {
    case Kind::Long: return AsLong(content);
    case Kind::Bool: return AsBool(content);
    case Kind::Text: return AsText(content);
    }
    return content;
}

qsizetype FieldIndex(const QString &valueName)
{
    for (size_t i = 0; i < FieldCount; ++i) {
        if (valueName.compare(QLatin1StringView(Fields[i].name), Qt::CaseInsensitive) == 0)
            return qsizetype(i);
    }
    return -1;
}

} // namespace

RegSettings::RegSettings(QSize screenSize)
    : m_screenSize(screenSize)
    , m_fields(FieldCount)
{
    SetDefaults();
}

RegSettings::~RegSettings()
{
    try {
        // Writing may throw, and an exception that leaves a destructor would end the program.
        WriteBack();
    } catch (const std::exception &) {
        // The branch keeps what it held; the error of a field was shown when it was read.
    }
}

void RegSettings::SetDefaults()
{
    QSize screen = m_screenSize;
    // Without a given size or a primary screen, 1024 x 768 is assumed.
    if (screen.isEmpty()) {
        const QScreen *primary = QGuiApplication::primaryScreen();
        screen = primary ? primary->size() : QSize(1024, 768);
    }
    // The window takes 70 percent of the screen and is centred: 1024 x 768 gives 717 x 538 at left
    // 153, top 115.
    const auto width = qint32(platform::basic::RoundHalfEven(screen.width() * 0.7));
    const auto height = qint32(platform::basic::RoundHalfEven(screen.height() * 0.7));
    m_fields = {(screen.width() - width) / 2, (screen.height() - height) / 2, width, height, 0, 4,
                QStringLiteral("100020080085015015085015085"), QStringLiteral("100085015020080020080"),
                true, true, true, true, 0};
    // The assignment above leaves only the first 13 fields, so the list must grow back to its full
    // size before the indexed writes below.
    m_fields.resize(FieldCount);
    for (size_t i = FirstServerField; i < size_t(FirstServerField + RecentServerCount); ++i)
        m_fields[i] = QString();
    m_fields[23] = false;
    m_fields[24] = false;
    m_fields[25] = QString();
    m_fields[26] = QString();
    m_fields[27] = QStringLiteral("Courier New");
    m_fields[28] = QStringLiteral("10");
}

void RegSettings::Init()
{
    // The fields change again only in ReadValues, so each early return below leaves the defaults
    // in place.
    SetDefaults();
    if (!m_registry)
        return;
    m_key = MakeKey(*m_registry, m_root + QStringLiteral("\\Settings"));
    // Without the key the defaults stand; it is made only where it is kept.
    if (!m_key->Check(false, false) && (!Keeps(*m_key) || !m_key->Create(false, false)))
        return;
    const auto values = m_key->Values();
    // Each default goes into the value list as content, because that is what ReadOrWriteDefaults
    // writes when the registry lacks the value.
    for (size_t i = 0; i < FieldCount; ++i)
        values->Add(QLatin1StringView(Fields[i].name), Stored(Fields[i].kind, m_fields[i]),
                    StoredType(Fields[i].kind));
    if (m_key->OpenKey()) {
        // This must be asked before ReadOrWriteDefaults, which may write the missing value and
        // make it look as if it had been there.
        m_viewHeld = values->Item(QStringLiteral("DatabaseView"))->CheckValue(m_key->Key_());
        m_key->CloseKey();
    }
    if (ReadOrWriteDefaults(*m_key) != ReadOutcome::Done)
        return;
    // A value that does not convert raises before the write-back is armed, so that it stays.
    ReadValues();
    m_readComplete = true;
}

void RegSettings::ReadValues()
{
    const auto values = m_key->Values();
    for (size_t i = 0; i < FieldCount; ++i)
        m_fields[i] = Converted(Fields[i].kind, values->Item(QLatin1StringView(Fields[i].name))->Value_());
}

void RegSettings::StoreValues()
{
    // Each value keeps the type it was read with.
    const auto values = m_key->Values();
    for (size_t i = 0; i < FieldCount; ++i)
        values->Item(QLatin1StringView(Fields[i].name))->SetValue_(Stored(Fields[i].kind, m_fields[i]));
}

void RegSettings::WriteBack()
{
    // After an incomplete read the fields may still be defaults, and writing them would replace
    // stored settings.
    if (!m_readComplete || !m_key || !Keeps(*m_key))
        return;
    StoreValues();
    // A key that has gone since Init is created again from the same value list.
    if (m_key->Check(false, true))
        m_key->SetValues(false);
    else
        m_key->Create(false, true);
}

QString RegSettings::Server(qint16 index) const
{
    if (index < 1 || index > RecentServerCount)
        return QString();
    // Server 1 is field 13 and server 10 is field 22.
    return Text(size_t(FirstServerField + index - 1));
}

void RegSettings::SetServer(qint16 index, const QString &name)
{
    if (index >= 1 && index <= RecentServerCount)
        m_fields[size_t(FirstServerField + index - 1)] = name;
}

QVariant RegSettings::Field(const QString &valueName) const
{
    const qsizetype index = FieldIndex(valueName);
    // An unknown name gives an invalid variant, which differs from a known field holding empty
    // text.
    return index < 0 ? QVariant() : m_fields[size_t(index)];
}

void RegSettings::SetField(const QString &valueName, const QVariant &content)
{
    const qsizetype index = FieldIndex(valueName);
    // Content passes the same conversion as registry content, so "abc" for "WindowLeft" raises the
    // type mismatch and leaves the field as it was.
    if (index >= 0)
        m_fields[size_t(index)] = Converted(Fields[size_t(index)].kind, content);
}

} // namespace zemmigrate
