#pragma once

namespace zemobjects {

class Database;

enum ZEMParameterGroupsConstants {
    zemPGGeneral = 0,
    zemPGExtended = 1,
    zemPGSupport = 2,
    zemPGInfo = 3,
    zemPGNone = 4,
};

// The kernel parameters of an instance and the parameter session on the server that edits
// them. So far it opens and ends the session without reading parameters.
// The Database is not owned; CleanUp clears it.
class Parameters final
{
public:
    zemobjects::Database *Parent() const { return m_parent; }
    zemobjects::Database *Database() const { return m_parent; }
    bool IsOpen() const { return m_open; }
    // "param_startsession" unless a session of this collection is open already.
    bool OpenParams(ZEMParameterGroupsConstants Groups = zemPGNone);
    // "param_abortsession", sent also when no session is open; on failure IsOpen stays True.
    bool CloseParams();
    void CleanUp() { m_parent = nullptr; }

    void SetParent(zemobjects::Database *parent) { m_parent = parent; }

private:
    zemobjects::Database *m_parent = nullptr;
    bool m_open = false;
};

} // namespace zemobjects
