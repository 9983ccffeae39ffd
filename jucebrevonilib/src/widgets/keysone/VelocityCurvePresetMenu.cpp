#include "widgets/keysone/VelocityCurvePresetMenu.h"

#include "widgets/keysone/VelocityCurvePopupItem.h"

namespace Brevoni::JuceBrevoniLib
{
VelocityCurvePresetMenu::VelocityCurvePresetMenu(const Look& inLook) : mLook(inLook)
{
}

void VelocityCurvePresetMenu::AddPresetItem(int inId, const std::string& inName, bool inIsUser, bool inSelected)
{
    auto* item = new VelocityCurvePopupItem(inName, inIsUser, *this);
    item->SetSelected(inSelected);
    item->SetLook(mLook.mFont, mLook.mTextColour, mLook.mHighlightTextColour, mLook.mHoverColour);
    item->SetSize(mLook.mItemWidth, mLook.mItemHeight);
    const std::size_t index = std::size_t(inId - 1);
    if (mItems.size() <= index)
        mItems.resize(index + 1);
    mItems[index] = item;
}

void VelocityCurvePresetMenu::Rebuild()
{
    clear();
    AddEntries();
}

void VelocityCurvePresetMenu::RemovePresetItem(std::size_t inIndex)
{
    if (inIndex < mItems.size())
        mItems.erase(mItems.begin() + std::ptrdiff_t(inIndex));
}

void VelocityCurvePresetMenu::AddEntries()
{
    addSectionHeader(kHeader);
    for (std::size_t index = 0; index < mItems.size(); ++index)
        addCustomItem(int(index) + 1, std::unique_ptr<CustomComponent>(mItems[index].get()), nullptr,
                      mItems[index]->GetPresetName());
    addSeparator();
    addItem(GetSaveAsId(), kSaveAs);
}
} // namespace Brevoni::JuceBrevoniLib
