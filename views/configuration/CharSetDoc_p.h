#pragma once

#include "views/core/ZEMDocView.h"

#include <QString>
#include <QStringList>

#include <memory>
#include <vector>

namespace zemviews {

// What tells the character-set views apart besides their set types.
struct CharSetDocLook
{
    QString viewName; // object names of the view and its list
    QString listName;
    QString caption;
    QStringList columns;
    int image = -1; // 16-pixel image of the view and of each row
    // The delete question is deleteQuestion + the set's name + deleteQuestionEnd.
    QString deleteQuestion;
    QString deleteQuestionEnd;
    QString deleteTitle;
    // A new set's row replaces a row of the same name that a dropped set left.
    bool newRowReplacesSameName = false;
};

// The list of the character sets of one kind with New, Properties, Copy and Delete through
// the set's property page. Every showing reloads the sets from the server. The view above
// supplies the collection, the columns after the name, the page, the drop and its click event.
// Instantiated in CharSetDoc.cpp for the mapping and the terminal sets.
template<typename Set, typename Sets>
class CharSetDoc : public ZEMDocView
{
public:
    // The command keys, equal to those of both views.
    static constexpr qint32 CommandNew = 0;
    static constexpr qint32 CommandSep = 1;
    static constexpr qint32 CommandProperties = 2;
    static constexpr qint32 CommandCopy = 3;
    static constexpr qint32 CommandDelete = 4;

    ~CharSetDoc() override;

    QPixmap Picture() const override;
    QString Caption() const override;
    void Init() override;
    void Refresh() override;
    void Show() override;
    void FitColumnSize() override;
    void Reset() override;

    // The row that Properties, Copy and Delete act on; nullptr for none.
    platform::controls::ListItem *RememberedRow() const { return m_row; }

protected:
    enum class PageMode { New, Edit, Copy };

    CharSetDoc(CharSetDocLook look, QWidget *parent);

    platform::controls::ListView *SetList() const { return m_list; }

    std::vector<ViewCommand> CommandTable() const override;
    std::vector<std::vector<qint32>> PopupTable() const override;
    void UpdateCommands() override;
    void DispatchCommand(qint32 key) override;
    qint32 PropertiesCommandKey() const override { return CommandProperties; }
    qint32 DeleteCommandKey() const override { return CommandDelete; }
    void ListItemClick(platform::controls::ListItem *item) override;
    bool SelectionEnablesCommands() const override { return true; }

    // The sets of Database(); asked only while one is set.
    virtual std::shared_ptr<Sets> DatabaseSets() const = 0;
    // Reads the sets from the server; false leaves the reason in the Database's LastError.
    virtual bool ReQuerySets(Sets &sets) = 0;
    // The sub-items after the name.
    virtual void FillSetRow(platform::controls::ListItem &row, const Set &set) = 0;
    // Shows the property page in the mode, with set as its opening method takes it; true
    // once OK saved.
    virtual bool RunPage(PageMode mode, std::shared_ptr<Set> &set) = 0;
    // Drops the set on the server; false leaves the reason in the Database's LastError.
    virtual bool DeleteSet(Set &set) = 0;
    // Raises the view's click event.
    virtual void SetClicked(const std::shared_ptr<Set> &set) = 0;

private:
    void ReloadSets();
    void FillSetList();
    platform::controls::ListItem &AddSetRow(const Set &set);
    void SelectSetRow(platform::controls::ListItem *row);
    std::shared_ptr<Set> SetOfRow(const platform::controls::ListItem *row) const;
    void CreateSet();
    void EditSelectedSet();
    void CopySelectedSet();
    void DeleteSelectedSet();
    void ShowNewSet(const std::shared_ptr<Set> &set);

    CharSetDocLook m_look;
    platform::controls::ListView *m_list = nullptr; // child
    platform::controls::ListItem *m_row = nullptr;  // owned by the list
    bool m_firstFill = true;
};

} // namespace zemviews
