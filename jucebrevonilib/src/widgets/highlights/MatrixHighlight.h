#pragma once

#include "DeclarativeUI/smart/ISmartComponentListener.h"
#include "DeclarativeUI/smart/SmartComponent.h"

#include <cstdint>
#include <string>
#include <vector>

namespace Brevoni::JuceBrevoniLib
{
namespace DeclarativeUI
{
class ComponentRegistry;
}

// The container of the rows of a routing matrix ("matrixhighlight"): draws the grid
// through the cell centres and, while the pointer is over the matrix, a thicker
// crosshair through the hovered column and row. Its rows report their moves to it.
// Message thread only.
class MatrixHighlight : public DeclarativeUI::SmartComponent, public DeclarativeUI::ISmartComponentListener
{
public:
    // Throws CException for fewer than two columns.
    MatrixHighlight(const std::string& inTitle, std::int32_t inColumns, juce::Colour inGridColour,
                    juce::Colour inHighlightColour);
    ~MatrixHighlight() override;

    static void RegisterElements(DeclarativeUI::ComponentRegistry& ioRegistry);

    std::int32_t GetCurrentColumn() const { return mCurrentColumn; }
    std::int32_t GetCurrentRowTop() const { return mCurrentRowTop; }
    bool IsHighlightHovered() const { return mHovered; }
    const std::vector<int>& GetColumnCentres() const { return mColumnCentres; }

    void UpdateAfterChildrenLoading() override;
    void UpdateChildrenBounds() override;
    void PaintComponent(juce::Graphics& inGraphics) override;
    void mouseEnter(const juce::MouseEvent& inEvent) override;
    void mouseExit(const juce::MouseEvent& inEvent) override;

    // ISmartComponentListener: the rows
    void onSmartComponentClicked(DeclarativeUI::SmartComponent*, const juce::MouseEvent&) override {}
    void OnComponentMouseEnter(DeclarativeUI::SmartComponent* inRow, const juce::MouseEvent& inEvent) override;
    void OnComponentMouseExit(DeclarativeUI::SmartComponent* inRow, const juce::MouseEvent& inEvent) override;
    void OnComponentMouseMove(DeclarativeUI::SmartComponent* inRow, const juce::MouseEvent& inEvent) override;

private:
    std::int32_t ColumnNear(int inX) const;

    std::int32_t mColumns;
    std::int32_t mRows = 0;
    std::int32_t mCurrentColumn = -1;
    std::int32_t mCurrentRowTop = 0;
    bool mHovered = false;
    float mColumnPitch = 0.0f;
    std::int32_t mRowHeight = 0;
    std::int32_t mOriginX = 0;
    std::int32_t mHalfRowHeight = 0;
    std::vector<int> mColumnCentres;
    std::vector<int> mRowTops;
    std::int32_t mLoadHeight = 0;
    juce::Colour mGridColour;
    juce::Colour mHighlightColour;
};
} // namespace Brevoni::JuceBrevoniLib
