#pragma once

#include "PresetBrowser/browser/SmartFilledController.h"

#include <cstdint>
#include <string>

namespace Brevoni::JuceBrevoniLib
{
class IPackGridView;
class SoundStoreController;

// The model of one grid of pack cards: the names of the catalogue's packs of this
// instrument, newest first, and the condition that limits the store's preset list to
// the presets of the selected packs.
class PurchasablePacksController : public SmartFilledController
{
public:
    enum ListFlags : uint32_t
    {
        kAllPacks = 0,
        kLatestPacks = 8,
        kOlderPacks = 16
    };
    static constexpr int kLatestCount = 5;

    // inStore may be null (a list outside the store); it then never empties the preset
    // list for want of a selection.
    void SetStore(SoundStoreController* inStore) { mStore = inStore; }
    SoundStoreController* GetStore() const { return mStore; }
    void SetListFlags(uint32_t inFlags) { mListFlags = inFlags; }
    uint32_t GetListFlags() const { return mListFlags; }
    // An ORDER BY term put before the product-id order; empty for none.
    void SetExtraOrder(const std::string& inOrder) { mExtraOrder = inOrder; }

    // Names of the packs from the description's table, aliased inAlias; inJoins is not
    // used. inExtraColumns follow the name column (the search rank).
    SqlFragment GetValuesQuery(const std::string& inJoins, const SqlFragment& inWhere, const std::string& inAlias,
                               const SqlFragment& inExtraColumns) const override;
    // The presets whose product ids belong to the selected packs; the join of the
    // allowed flag that the store's preset query orders by is always added.
    void GetFilterClause(const std::string& inJoiner, SqlFragment& outClause, std::string& ioJoins) override;

    // The highlighted card also scrolls into view.
    void SetHighlightedIndex(int32_t inIndex) override;

    void AttachGrid(IPackGridView* inGrid);
    IPackGridView* GetGrid() const { return mGrid; }
    void SetPackActionState(const std::string& inName, int inState);
    void RefreshInstallButton(const std::string& inName);
    void SetPackProgress(const std::string& inName, float inValue);

    static constexpr const char* kAllowedJoin = " LEFT OUTER JOIN Booleans is_allowed ON is_allowed.value = 1";
    static constexpr const char* kProductIdsJoin =
        " LEFT OUTER JOIN Preset_ProductIds prod_ids ON pi.key_id = prod_ids.preset_key ";

private:
    std::vector<int64_t> LookUpSelectedProductIds();

    SoundStoreController* mStore = nullptr;
    IPackGridView* mGrid = nullptr;
    uint32_t mListFlags = kAllPacks;
    std::string mExtraOrder;
};
} // namespace Brevoni::JuceBrevoniLib
