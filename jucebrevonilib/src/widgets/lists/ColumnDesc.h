#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace Brevoni::JuceBrevoniLib
{
class Button;

// One column of a result list or of its header. The derived list or header fills the
// fractions, the justification and the options; LayoutColumns computes the pixels.
// The buttons are the header's children (none in a list) and are not owned.
struct ColumnDesc
{
    Button* mSortButton = nullptr;
    Button* mSelectionButton = nullptr;
    bool mUp = true;
    std::uint64_t mSelectedOption = 0;
    std::string mCurrentOptionText;
    std::vector<std::string> mOptions;
    float mWidthFraction = 0.0f;
    // Share of the available width left blank before the text.
    float mPaddingFraction = 0.0f;
    // juce::Justification flags; 33 is left and vertically centred.
    int mJustification = 33;
    int mWidth = 0;
    int mX = 0;
    int mTextX = 0;
    int mTextWidth = 0;

    // Selects option 0 and shows it; an empty list keeps the current choice.
    void SetOptions(std::vector<std::string> inOptions);
};

// Places the columns one after the other from inStartX over inAvailableWidth pixels.
// Fractions summing above 1 run past the available width: nothing clips them.
void LayoutColumns(std::vector<ColumnDesc>& ioColumns, int inAvailableWidth, int inStartX);
} // namespace Brevoni::JuceBrevoniLib
