#include "PresetBrowser/schema/PresetRowReaders.h"

#include <string>
#include <vector>

namespace Brevoni::JuceBrevoniLib
{
int ReadSingleText(void* ioText, int inColumns, char** inTexts, char**)
{
    if (inColumns == 1)
        *static_cast<std::string*>(ioText) = inTexts[0] != nullptr ? inTexts[0] : "";
    return 0;
}

int ReadTextList(void* ioTexts, int inColumns, char** inTexts, char**)
{
    auto* texts = static_cast<std::vector<std::string>*>(ioTexts);
    for (int column = 0; column < inColumns; ++column)
        if (inTexts[column] != nullptr)
            texts->emplace_back(inTexts[column]);
    return 0;
}

int ReadSingleCount(void* ioCount, int inColumns, char** inTexts, char**)
{
    if (inColumns == 1)
        *static_cast<unsigned long*>(ioCount) = std::stoul(inTexts[0] != nullptr ? inTexts[0] : "");
    return 0;
}
} // namespace Brevoni::JuceBrevoniLib
