#pragma once

namespace zemobjects {

class Database;

// What the backup objects need of their owner: the Database it belongs to, null once the owner
// is cleaned up. Backup, Medium, Media and HistoryMedia implement it.
class DatabaseOwner
{
public:
    virtual ~DatabaseOwner() = default;
    virtual zemobjects::Database *Database() const = 0;
};

} // namespace zemobjects
