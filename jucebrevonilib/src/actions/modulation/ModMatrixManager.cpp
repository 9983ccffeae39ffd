#include "actions/modulation/ModMatrixManager.h"

#include "actions/modulation/ModulationManager.h"

#include "DeclarativeUI/builder/ActionRegistry.h"
#include "DeclarativeUI/smart/IParameterController.h"
#include "DeclarativeUI/builder/ParametersAttributes.h"
#include "DeclarativeUI/builder/UIBuilder.h"

#include "basictools/CException.h"
#include "basictools/description/UIBuilderUtils.h"

#include <algorithm>
#include <optional>

namespace Brevoni::JuceBrevoniLib
{
using DeclarativeUI::kNoParamId;

namespace
{
std::optional<std::int32_t> Count(const char* inName, XMLNode& inElement, const XMLNode* inStyle,
                                  const UIBuildContext& inContext)
{
    const XMLAttribute* attribute = GetAttributeNode(inName, &inElement, inStyle);
    if (attribute == nullptr)
        return std::nullopt;
    return EvaluateTruncated(attribute->value(), inContext);
}

// The base parameters by their titles; the last of several matching one role wins.
ModMatrixManager::BaseIds BaseIdsOf(const DeclarativeUI::ParametersAttributes& inParameters)
{
    ModMatrixManager::BaseIds ids{kNoParamId, kNoParamId, kNoParamId, kNoParamId};
    const std::size_t named = std::min(inParameters.mIds.size(), inParameters.mNames.size());
    for (std::size_t index = 0; index < named; ++index)
    {
        const std::string& title = inParameters.mNames[index];
        const std::uint32_t id = inParameters.mIds[index];
        if (title.find("first-amount") != std::string::npos)
            ids.mFirstAmount = id;
        else if (title.find("first-gui-src") != std::string::npos)
            ids.mFirstRowSource = id;
        else if (title.find("first-gui-dest") != std::string::npos)
            ids.mFirstColumnDestination = id;
        else if (title.find("first-gui-amount") != std::string::npos)
            ids.mFirstCell = id;
    }
    return ids;
}
} // namespace

void ModMatrixManager::RegisterElement(DeclarativeUI::ActionRegistry& ioRegistry)
{
    ioRegistry.Register("modmatrixmanager",
                        [](DeclarativeUI::ActionCreation& inCreation)
                        {
                            return static_cast<DeclarativeUI::ISmartComponentListener*>(
                                Create(inCreation.mElement, inCreation.mTitle, inCreation.mBuilder).release());
                        });
}

std::unique_ptr<ModMatrixManager> ModMatrixManager::Create(XMLNode& inElement, const std::string& inTitle,
                                                           DeclarativeUI::UIBuilder& ioBuilder)
{
    UIBuildContext& context = ioBuilder.GetContext();
    const XMLNode* style = GetPredefinedStyleNode(inElement.first_attribute("predefined-style"),
                                                  context.mPredefinedStyles, context.mStringConstants);
    const std::optional<std::int32_t> rows = Count("nb-rows", inElement, style, context);
    if (!rows)
        BREVONI_THROW("ModMatrixManager must have nb-rows attribute");
    const std::optional<std::int32_t> columns = Count("nb-cols", inElement, style, context);
    if (!columns)
        BREVONI_THROW("ModMatrixManager must have nb-cols attribute");
    const BaseIds ids = BaseIdsOf(DeclarativeUI::GetParametersAttributes(inElement, inTitle, context));
    if (ids.mFirstAmount == kNoParamId || ids.mFirstRowSource == kNoParamId || ids.mFirstColumnDestination == kNoParamId
        || ids.mFirstCell == kNoParamId)
        BREVONI_THROW("ModMatrixManager must have first-amount, first-gui-src, first-gui-dest and first-gui-amount "
                      "parameters");
    // A negative count would make a grid of no cells as surely as 0 does.
    if (*rows <= 0 || *columns <= 0)
        BREVONI_THROW("ModMatrixManager must have at least 1 row and 1 col");
    return std::make_unique<ModMatrixManager>(inTitle, &ioBuilder, ids, *rows, *columns);
}

DeclarativeUI::IViewControlled::ParamIds ModMatrixManager::ListOf(const BaseIds& inIds, std::int32_t inNbRows,
                                                                  std::int32_t inNbColumns)
{
    ParamIds ids{inIds.mFirstAmount};
    for (std::int32_t row = 0; row < inNbRows; ++row)
        ids.push_back(inIds.mFirstRowSource + std::uint32_t(row));
    for (std::int32_t column = 0; column < inNbColumns; ++column)
        ids.push_back(inIds.mFirstColumnDestination + std::uint32_t(column));
    for (std::int32_t cell = 0; cell < inNbRows * inNbColumns; ++cell)
        ids.push_back(inIds.mFirstCell + std::uint32_t(cell));
    return ids;
}

ModMatrixManager::ModMatrixManager(const std::string& inTitle,
                                   DeclarativeUI::IParameterControllerGenerator* inGenerator, const BaseIds& inIds,
                                   std::int32_t inNbRows, std::int32_t inNbColumns)
    : ISmartComponentListener(inTitle)
    , IViewControlled(inGenerator, ListOf(inIds, inNbRows, inNbColumns), nullptr)
    , mFirstAmountId(inIds.mFirstAmount)
    , mNbRows(inNbRows)
    , mNbColumns(inNbColumns)
{
    const ParamIds ids = ListOf(inIds, inNbRows, inNbColumns);
    const auto rowsBegin = ids.begin() + 1;
    const auto columnsBegin = rowsBegin + inNbRows;
    const auto cellsBegin = columnsBegin + inNbColumns;
    mRowIds.assign(rowsBegin, columnsBegin);
    mColumnIds.assign(columnsBegin, cellsBegin);
    mCellIds.assign(cellsBegin, ids.end());
    for (const std::uint32_t id : mRowIds)
        mRowSources.push_back(ValueIndex(id) - 1);
    for (const std::uint32_t id : mColumnIds)
        mColumnDestinations.push_back(ValueIndex(id) - 1);
    mNbSources = std::max<std::int64_t>(GetItemCount(mRowIds.front()) - 1, 0);
    mNbDestinations = std::max<std::int64_t>(GetItemCount(mColumnIds.front()) - 1, 0);
}

std::int32_t ModMatrixManager::ValueIndex(std::uint32_t inId)
{
    return std::max(GetParameter(inId).GetDiscreteIndex(), 0);
}

void ModMatrixManager::ParamChanged(std::uint32_t inId)
{
    const auto row = std::find(mRowIds.begin(), mRowIds.end(), inId);
    if (row != mRowIds.end())
    {
        OnRowSourceChanged(std::size_t(row - mRowIds.begin()));
        return;
    }
    const auto column = std::find(mColumnIds.begin(), mColumnIds.end(), inId);
    if (column != mColumnIds.end())
    {
        OnColumnDestinationChanged(std::size_t(column - mColumnIds.begin()));
        return;
    }
    const auto cell = std::find(mCellIds.begin(), mCellIds.end(), inId);
    if (cell == mCellIds.end())
        return;
    const auto position = std::size_t(cell - mCellIds.begin());
    RecomputeAmount(position / std::size_t(mNbColumns), position % std::size_t(mNbColumns));
}

void ModMatrixManager::OnRowSourceChanged(std::size_t inRow)
{
    const std::int32_t selected = ValueIndex(RowId(inRow));
    const std::int64_t old = mRowSources[inRow];
    mRowSources[inRow] = selected - 1;
    const auto users = std::count(mRowSources.begin(), mRowSources.end(), old);
    for (std::size_t column = 0; column < mColumnIds.size(); ++column)
    {
        const std::int32_t dest = ValueIndex(ColumnId(column));
        if (dest == 0)
            continue;
        if (old != -1 && users == 0)
            WriteAmount(old, dest - 1, 0.5f);
        else if (users > 0)
            for (std::size_t other = 0; other < mRowIds.size(); ++other)
                if (mRowSources[other] == old)
                    RecomputeAmount(other, column);
        if (selected != 0)
            RecomputeAmount(inRow, column);
    }
}

void ModMatrixManager::OnColumnDestinationChanged(std::size_t inColumn)
{
    const std::int32_t selected = ValueIndex(ColumnId(inColumn));
    const std::int64_t old = mColumnDestinations[inColumn];
    mColumnDestinations[inColumn] = selected - 1;
    const auto users = std::count(mColumnDestinations.begin(), mColumnDestinations.end(), old);
    for (std::size_t row = 0; row < mRowIds.size(); ++row)
    {
        const std::int32_t source = ValueIndex(RowId(row));
        if (source == 0)
            continue;
        if (old != -1 && users == 0)
            WriteAmount(source - 1, old, 0.5f);
        else if (users > 0)
            for (std::size_t other = 0; other < mColumnIds.size(); ++other)
                if (mColumnDestinations[other] == old)
                    RecomputeAmount(row, other);
        if (selected != 0)
            RecomputeAmount(row, inColumn);
    }
}

void ModMatrixManager::RecomputeAmount(std::size_t inRow, std::size_t inColumn)
{
    const std::int32_t source = ValueIndex(RowId(inRow));
    const std::int32_t dest = ValueIndex(ColumnId(inColumn));
    if (source == 0 || dest == 0)
        return;
    float sum = 0.0f;
    for (std::size_t i = 0; i < mRowIds.size(); ++i)
        for (std::size_t j = 0; j < mColumnIds.size(); ++j)
            if (mRowSources[i] + 1 == source && mColumnDestinations[j] + 1 == dest)
                sum += 2.0f * GetNormalizedValue(CellId(i, j)) - 1.0f;
    WriteAmount(source - 1, dest - 1, std::clamp((sum + 1.0f) * 0.5f, 0.0f, 1.0f));
}

// The first entry reaches any amount of the block.
void ModMatrixManager::WriteAmount(std::int64_t inSource, std::int64_t inDest, float inValue)
{
    const std::uint32_t id = ModulationManager::PairParamId(mFirstAmountId, std::uint64_t(inSource),
                                                            std::uint64_t(inDest), std::uint64_t(mNbSources),
                                                            std::uint64_t(mNbDestinations));
    if (id == kNoParamId)
        return;
    SetParamIdForIndexAndNotify(0, id);
    SetNormalizedValue(id, inValue, false);
}
} // namespace Brevoni::JuceBrevoniLib
