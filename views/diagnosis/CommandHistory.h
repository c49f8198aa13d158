#pragma once

#include <QString>

#include <memory>

namespace zemviews {

// The host's command history as the command-line view uses it: entries counted from 1, the
// oldest first, and an append. The main program hands over its settings document's Commands
// through CommandHistoryOf, so the view needs no settings library.
class CommandHistory
{
public:
    virtual ~CommandHistory() = default;
    virtual qint32 Count() const = 0;
    // The command text of entry index (1 to Count).
    virtual QString Command(qint32 index) const = 0;
    virtual void Add(const QString &command) = 0;
};

// A history over any collection with Count(), Item(index)->Command_() and Add(text), held by
// shared reference.
template <typename Collection>
class CommandHistoryOf final : public CommandHistory
{
public:
    explicit CommandHistoryOf(std::shared_ptr<Collection> collection)
        : m_collection(std::move(collection))
    {}

    qint32 Count() const override { return m_collection ? m_collection->Count() : 0; }
    QString Command(qint32 index) const override
    {
        const auto entry = m_collection ? m_collection->Item(index) : nullptr;
        return entry ? entry->Command_() : QString();
    }
    void Add(const QString &command) override
    {
        if (m_collection)
            m_collection->Add(command);
    }

private:
    std::shared_ptr<Collection> m_collection;
};

} // namespace zemviews
