#pragma once

#include "DeclarativeUI/smart/ISmartComponentListener.h"
#include "DeclarativeUI/smart/IViewControlled.h"

#include "basictools/XMLTools.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace Brevoni::JuceBrevoniLib
{
namespace DeclarativeUI
{
class ActionRegistry;
class UIBuilder;
} // namespace DeclarativeUI

// Keeps the engine's block of source x destination amounts equal to the sum of a
// modulation-matrix grid: each row's selector picks a source, each column's a
// destination, and each cell holds a bipolar amount (0.5 is none). The amount of
// (s, d) is the sum of every cell whose row picks s and whose column picks d, clamped;
// it goes back to 0.5 when no row (or no column) picks its source (or destination)
// any more. An action of the UI description; message thread only.
class ModMatrixManager : public DeclarativeUI::ISmartComponentListener, public DeclarativeUI::IViewControlled
{
public:
    // The ids of the amount block, the first row and column selectors and the first
    // cell (cells run row by row).
    struct BaseIds
    {
        std::uint32_t mFirstAmount;
        std::uint32_t mFirstRowSource;
        std::uint32_t mFirstColumnDestination;
        std::uint32_t mFirstCell;
    };

    // Throws CException for every fault of the element.
    static std::unique_ptr<ModMatrixManager> Create(XMLNode& inElement, const std::string& inTitle,
                                                    DeclarativeUI::UIBuilder& ioBuilder);
    static void RegisterElement(DeclarativeUI::ActionRegistry& ioRegistry);

    // Writes nothing: the grid is taken as it is.
    ModMatrixManager(const std::string& inTitle, DeclarativeUI::IParameterControllerGenerator* inGenerator,
                     const BaseIds& inIds, std::int32_t inNbRows, std::int32_t inNbColumns);

    void ParamChanged(std::uint32_t inId) override;
    void onSmartComponentClicked(DeclarativeUI::SmartComponent*, const juce::MouseEvent&) override {}

private:
    static ParamIds ListOf(const BaseIds& inIds, std::int32_t inNbRows, std::int32_t inNbColumns);

    std::uint32_t RowId(std::size_t inRow) const { return mRowIds[inRow]; }
    std::uint32_t ColumnId(std::size_t inColumn) const { return mColumnIds[inColumn]; }
    std::uint32_t CellId(std::size_t inRow, std::size_t inColumn) const
    {
        return mCellIds[inRow * std::size_t(mNbColumns) + inColumn];
    }
    // 0 for nothing selected, k for item k - 1.
    std::int32_t ValueIndex(std::uint32_t inId);

    void OnRowSourceChanged(std::size_t inRow);
    void OnColumnDestinationChanged(std::size_t inColumn);
    void RecomputeAmount(std::size_t inRow, std::size_t inColumn);
    void WriteAmount(std::int64_t inSource, std::int64_t inDest, float inValue);

    std::uint32_t mFirstAmountId;
    std::vector<std::uint32_t> mRowIds;
    std::vector<std::uint32_t> mColumnIds;
    std::vector<std::uint32_t> mCellIds;
    // The item each selector picked when last seen; -1 for none.
    std::vector<std::int64_t> mRowSources;
    std::vector<std::int64_t> mColumnDestinations;
    std::int32_t mNbRows;
    std::int32_t mNbColumns;
    std::int64_t mNbSources;
    std::int64_t mNbDestinations;
};
} // namespace Brevoni::JuceBrevoniLib
