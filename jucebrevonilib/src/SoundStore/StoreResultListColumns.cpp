#include "SoundStore/StoreResultListColumns.h"

#include <array>

namespace Brevoni::JuceBrevoniLib
{
namespace
{
constexpr std::array<float, 4> kWidths{0.28f, 0.24f, 0.24f, 0.24f};
constexpr float kNameIndent = 0.005f;
// Left and vertically centred.
constexpr int kJustification = 33;
} // namespace

void ConfigureStoreColumns(std::vector<ColumnDesc>& ioColumns)
{
    ioColumns.resize(kWidths.size());
    for (std::size_t column = 0; column < kWidths.size(); ++column)
    {
        ioColumns[column].mWidthFraction = kWidths[column];
        ioColumns[column].mPaddingFraction = column == 0 ? kNameIndent : 0.0f;
        ioColumns[column].mJustification = kJustification;
    }
}
} // namespace Brevoni::JuceBrevoniLib
