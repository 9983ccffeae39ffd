#pragma once

#include "PresetBrowser/browser/SmartFilledControllerConfig.h"
#include "PresetBrowser/database/SqlFragment.h"

#include <cstdint>
#include <set>
#include <string>
#include <vector>

namespace Brevoni::JuceBrevoniLib
{
class ISmartFilledOwner;
class ISmartFilledView;

// The model of one filter list of the preset browser: the category's values as the
// database gives them, the values the user selected, those still available under the
// other lists, a highlighted value and whether the list is expanded. It writes the
// query of its values and the condition its selection adds to the result query, and
// keeps its view in step. Within one list the selected values are alternatives.
//
// Selected names only ever reach SQL as bound values. Message thread only.
class SmartFilledController
{
public:
    SmartFilledController() = default;
    virtual ~SmartFilledController() = default;
    SmartFilledController(const SmartFilledController&) = delete;
    SmartFilledController& operator=(const SmartFilledController&) = delete;

    virtual void Init(const SmartFilledControllerConfig& inConfig, ISmartFilledOwner* inOwner);
    const SmartFilledControllerConfig& GetConfig() const { return mConfig; }

    // inJoins joins the value tables to the presets (aliased pi); inWhere is empty or
    // begins with " WHERE "; inExtraColumns follow the name column.
    virtual SqlFragment GetValuesQuery(const std::string& inJoins, const SqlFragment& inWhere,
                                       const std::string& inAlias, const SqlFragment& inExtraColumns) const;
    // The bank named "Factory" first, then the other factory banks, then the user
    // banks, each group by lower-cased name. The alias must be "p".
    virtual SqlFragment GetValuesQueryFactoryFirst(const std::string& inJoins, const SqlFragment& inWhere,
                                                   const std::string& inAlias,
                                                   const SqlFragment& inExtraColumns) const;
    // Takes the names the query gives as the values, all available; selected names no
    // longer among them leave the selection.
    virtual void FillValues(const SqlFragment& inQuery);
    virtual void Refilter();
    virtual void SetHighlightedIndex(int32_t inIndex);
    // Ends the browsing highlights of every list of the owner, this one's included.
    void ClearBrowseHighlights();
    // Switches the highlighted value as a click would, without refiltering.
    virtual void ToggleHighlighted();
    // Selected values, and available ones while expanded; ascending.
    virtual std::vector<int32_t> GetShownIndices() const;
    virtual std::vector<int32_t> GetAvailableIndices() const;
    // outClause receives the condition the selection puts on the presets, its values
    // in order, or nothing; a list that reaches its values through link tables adds
    // their joins to ioJoins.
    virtual void GetFilterClause(const std::string& inJoiner, SqlFragment& outClause, std::string& ioJoins);

    void ToggleSelection(const std::string& inName, bool inKeepOthers, bool inRefilter, bool inNotifyOwner);
    void SetSelection(const std::set<std::string>& inNames, bool inRefilter);
    void ClearSelection(bool inRefilter);
    void SetAvailableValues(const std::vector<std::string>& inNames);
    bool HasValue(const std::string& inName) const;
    // A name the user typed into the list, kept until the values are read again.
    void AddValue(const std::string& inName);
    void SetExpanded(bool inExpanded);
    bool IsExpanded() const { return mExpanded; }
    void SetActive(bool inActive) { mActive = inActive; }
    bool IsActive() const { return mActive; }

    const std::vector<std::string>& GetValues() const { return mValues; }
    const std::set<std::string>& GetSelection() const { return mSelection; }
    const std::set<std::string>& GetAvailableValues() const { return mAvailableValues; }
    int32_t GetHighlightedIndex() const { return mHighlightedIndex; }

    void SetView(ISmartFilledView* inView) { mView = inView; }
    ISmartFilledView* GetView() const { return mView; }

protected:
    ISmartFilledOwner* GetOwner() const { return mOwner; }
    Database* GetDatabase() const;
    void RefreshView();
    // " IN ( ?, ? )" style placeholders, one per selected name, with the names.
    SqlFragment SelectionPlaceholders(const std::string& inSeparator) const;

private:
    void ToggleName(const std::string& inName, bool inKeepOthers);
    std::vector<int64_t> LookUpSelectedKeys();

    ISmartFilledOwner* mOwner = nullptr;
    ISmartFilledView* mView = nullptr;
    SmartFilledControllerConfig mConfig;
    bool mActive = true;
    bool mExpanded = true;
    int32_t mHighlightedIndex = -1;
    std::vector<std::string> mValues;
    std::set<std::string> mSelection;
    std::set<std::string> mAvailableValues;
};
} // namespace Brevoni::JuceBrevoniLib
