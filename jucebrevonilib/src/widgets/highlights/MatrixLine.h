#pragma once

#include "DeclarativeUI/smart/IViewControlled.h"
#include "DeclarativeUI/smart/SmartComponent.h"

#include <cstdint>
#include <string>

namespace Brevoni::JuceBrevoniLib
{
namespace DeclarativeUI
{
class ComponentRegistry;
}

// What a "matrixline" element says.
struct MatrixLineAttributes
{
    static constexpr std::int32_t kMaxColumns = 24;

    std::string mImageOn;
    std::string mImageOff;
    std::int32_t mColumns = kMaxColumns;
    // Cells that exist, bit i for column i, kept to the column count.
    std::int32_t mMask = 0;
    bool mMouseToParent = true;
};

// One row of a routing matrix: up to 24 on/off cells bound to a parameter whose value
// is a bit mask (bit i: cell i on). A click toggles the bit of the cell under it; the
// row reports its mouse moves to its listeners (the matrix highlight around it).
// Message thread only.
class MatrixLine : public DeclarativeUI::SmartComponent, public DeclarativeUI::IViewControlled
{
public:
    // Throws CException when a picture cannot be found.
    MatrixLine(const std::string& inTitle, DeclarativeUI::IParameterControllerGenerator* inGenerator,
               std::uint32_t inParamId, const MatrixLineAttributes& inAttributes);
    ~MatrixLine() override;

    static void RegisterElements(DeclarativeUI::ComponentRegistry& ioRegistry);
    // Throws CException for a column count outside 2..24.
    static MatrixLineAttributes GetMatrixLineAttributes(const XMLNode& inElement, const std::string& inTitle,
                                                        UIBuildContext& ioContext);

    // The column a horizontal position falls in, -1 past the last column.
    std::int32_t ColumnAt(int inX) const;
    float GetCellPitch() const { return mCellPitch; }
    std::int32_t GetMask() const { return mAttributes.mMask; }
    std::int32_t GetLastValue() const { return mLastValue; }

    void ParamChanged(std::uint32_t inId) override;
    void UpdateAfterChildrenLoading() override;
    void UpdateChildrenBounds() override;
    void PaintComponent(juce::Graphics& inGraphics) override;
    void mouseDown(const juce::MouseEvent& inEvent) override;
    void mouseMove(const juce::MouseEvent& inEvent) override;
    void mouseEnter(const juce::MouseEvent& inEvent) override;
    void mouseExit(const juce::MouseEvent& inEvent) override;
    bool IsHovered() const override;

private:
    std::int32_t CurrentMask();
    bool IsUsable() const;

    std::int32_t mLastValue = 0;
    std::uint32_t mParamId;
    MatrixLineAttributes mAttributes;
    float mCellPitch = 0.0f;
    std::int32_t mCellSize = 0;
};
} // namespace Brevoni::JuceBrevoniLib
