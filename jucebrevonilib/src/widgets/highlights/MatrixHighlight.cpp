#include "widgets/highlights/MatrixHighlight.h"

#include "DeclarativeUI/builder/ComponentRegistry.h"
#include "DeclarativeUI/builder/UIBuilder.h"

#include "look/AColour.h"
#include "basictools/CException.h"
#include "basictools/description/UIBuilderUtils.h"

#include <climits>
#include <cmath>
#include <cstdlib>

namespace Brevoni::JuceBrevoniLib
{
namespace
{
DeclarativeUI::SmartComponent* CreateMatrixHighlight(DeclarativeUI::ComponentCreation& ioCreation)
{
    UIBuildContext& context = ioCreation.mBuilder.GetContext();
    const XMLNode& element = ioCreation.mElement;
    return new MatrixHighlight(
        ioCreation.mTitle, GetIntAttribute("columns", &element, nullptr, 0, context, INT_MAX),
        GetColourAttributeOrDefault("color", &element, nullptr, juce::Colour(0u), context),
        GetColourAttributeOrDefault("hl-color", &element, nullptr, juce::Colour(0u), context));
}
} // namespace

MatrixHighlight::MatrixHighlight(const std::string& inTitle, std::int32_t inColumns, juce::Colour inGridColour,
                                 juce::Colour inHighlightColour)
    : SmartComponent(inTitle), ISmartComponentListener(inTitle), mColumns(inColumns),
      mGridColour(inGridColour), mHighlightColour(inHighlightColour)
{
    // The column pitch divides by the column count less one.
    if (mColumns < 2)
        BREVONI_THROW(inTitle + ": a matrix highlight needs at least 2 columns, not " + std::to_string(mColumns));
    mColumnCentres.resize(static_cast<std::size_t>(mColumns));
}

// The rows outlive this part of the highlight: they must not call back into it.
MatrixHighlight::~MatrixHighlight()
{
    for (const ChildEntry& row : GetChildren())
        row.mChild->RemoveListener(this);
}

void MatrixHighlight::RegisterElements(DeclarativeUI::ComponentRegistry& ioRegistry)
{
    ioRegistry.Register("matrixhighlight", CreateMatrixHighlight);
}

void MatrixHighlight::UpdateAfterChildrenLoading()
{
    mLoadHeight = getHeight();
    mRows = static_cast<std::int32_t>(GetChildren().size());
    mRowTops.resize(static_cast<std::size_t>(mRows));
    UpdateChildrenBounds();
}

void MatrixHighlight::UpdateChildrenBounds()
{
    SmartComponent::UpdateChildrenBounds();
    if (GetChildren().empty())
        return;
    const juce::Component& first = *GetChildren().front().mChild;
    mOriginX = first.getX();
    mHalfRowHeight = first.getHeight() / 2;
    mRowHeight = first.getHeight();
    mColumnPitch = static_cast<float>(first.getWidth() - first.getHeight()) / static_cast<float>(mColumns - 1);
    const std::size_t rows = std::min(mRowTops.size(), GetChildren().size());
    for (std::size_t row = 0; row < rows; ++row)
        mRowTops[row] = GetChildren()[row].mChild->getY();
    for (std::size_t column = 0; column < mColumnCentres.size(); ++column)
        mColumnCentres[column]
            = mRowHeight / 2 + static_cast<int>(static_cast<float>(column) * mColumnPitch) + mOriginX;
}

std::int32_t MatrixHighlight::ColumnNear(int inX) const
{
    const float reach = std::round(mColumnPitch) * 0.5f;
    for (std::size_t column = 0; column < mColumnCentres.size(); ++column)
        if (static_cast<float>(std::abs(inX - mColumnCentres[column])) <= reach)
            return static_cast<std::int32_t>(column);
    return -1;
}

void MatrixHighlight::PaintComponent(juce::Graphics& inGraphics)
{
    SmartComponent::PaintComponent(inGraphics);
    if (mColumns <= 0 || mRowTops.empty())
        return;
    const float thickness = static_cast<float>(getHeight()) * 0.005f;
    const auto bottom = static_cast<float>(mRowTops.back() + mHalfRowHeight);
    const auto width = static_cast<float>(getWidth());
    inGraphics.setColour(mGridColour);
    for (const int centre : mColumnCentres)
        inGraphics.drawLine(static_cast<float>(centre), 0.0f, static_cast<float>(centre), bottom, thickness);
    for (const int top : mRowTops)
    {
        const auto y = static_cast<float>(top + mRowHeight / 2);
        inGraphics.drawLine(0.0f, y, width, y, thickness);
    }
    if (mCurrentColumn < 0)
        return;
    inGraphics.setColour(mHovered ? mHighlightColour : juce::Colour(kUnsetColour));
    const auto centre = static_cast<float>(mColumnCentres[static_cast<std::size_t>(mCurrentColumn)]);
    inGraphics.drawLine(centre, 0.0f, centre, bottom, 2.0f * thickness);
    const auto y = static_cast<float>(mRowHeight / 2 + mCurrentRowTop);
    inGraphics.drawLine(0.0f, y, width, y, 2.0f * thickness);
}

void MatrixHighlight::mouseEnter(const juce::MouseEvent& inEvent)
{
    mHovered = true;
    repaint();
    SmartComponent::mouseEnter(inEvent);
}

void MatrixHighlight::mouseExit(const juce::MouseEvent& inEvent)
{
    mHovered = false;
    repaint();
    SmartComponent::mouseExit(inEvent);
}

void MatrixHighlight::OnComponentMouseEnter(DeclarativeUI::SmartComponent*, const juce::MouseEvent&)
{
    mHovered = true;
}

void MatrixHighlight::OnComponentMouseExit(DeclarativeUI::SmartComponent*, const juce::MouseEvent&)
{
    mHovered = false;
}

void MatrixHighlight::OnComponentMouseMove(DeclarativeUI::SmartComponent* inRow, const juce::MouseEvent& inEvent)
{
    const juce::MouseEvent here = inEvent.getEventRelativeTo(this);
    const std::int32_t column = ColumnNear(here.x);
    const int rowTop = inRow->getY();
    if (column != mCurrentColumn || rowTop != mCurrentRowTop)
    {
        mCurrentColumn = column;
        mCurrentRowTop = rowTop;
        repaint();
    }
    SmartComponent::mouseMove(here);
}
} // namespace Brevoni::JuceBrevoniLib
