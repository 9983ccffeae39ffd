#include "widgets/lists/ColumnDesc.h"

namespace Brevoni::JuceBrevoniLib
{
void ColumnDesc::SetOptions(std::vector<std::string> inOptions)
{
    mOptions = std::move(inOptions);
    if (mOptions.empty())
        return;
    mSelectedOption = 0;
    mCurrentOptionText = mOptions.front();
}

void LayoutColumns(std::vector<ColumnDesc>& ioColumns, int inAvailableWidth, int inStartX)
{
    const auto available = static_cast<float>(inAvailableWidth);
    for (ColumnDesc& column : ioColumns)
    {
        const int padding = static_cast<int>(available * column.mPaddingFraction);
        column.mX = inStartX;
        column.mWidth = static_cast<int>(available * column.mWidthFraction);
        column.mTextX = column.mX + padding;
        column.mTextWidth = column.mWidth - padding;
        inStartX += column.mWidth;
    }
}
} // namespace Brevoni::JuceBrevoniLib
