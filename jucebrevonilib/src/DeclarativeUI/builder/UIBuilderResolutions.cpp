#include "DeclarativeUI/builder/UIBuilder.h"

#include "DeclarativeUI/smart/IParameterController.h"
#include "DeclarativeUI/smart/SmartComponent.h"
#include "DeclarativeUI/painting/ViewCompImageCache.h"

#include "look/ALookAndFeel.h"
#include "look/BrevoniImageManager.h"

#include "basictools/description/UIBuilderUtils.h"
#include "basictools/CException.h"
#include "basictools/CLog.h"

#include <algorithm>
#include <charconv>
#include <cmath>

namespace Brevoni::JuceBrevoniLib::DeclarativeUI
{
namespace
{
// Internal parameters' identifiers read as negative numbers: only this one means none.
constexpr std::int32_t kNoSizeParameter = -1;
constexpr const char* kMismatchText = "The resolutions node doesn't match the size parameter: ";
// Percentages closer than this are one scale: a size shown as listed is no step from
// itself.
constexpr float kSameScale = 0.5f;

// "90%" gives 90: the leading integer of the text without its last character.
bool ReadPercentage(const std::string& inText, std::int32_t& outPercentage)
{
    if (inText.size() < 2)
        return false;
    const char* first = inText.data();
    const char* last = inText.data() + inText.size() - 1;
    return std::from_chars(first, last, outPercentage).ec == std::errc();
}

// Sizes are scaled by the ratio of two percentages and image folders are chosen by
// them, so a name or folder without a positive percentage would divide by zero or
// pick nothing long after the description was read: it is refused while reading.
void CheckPercentage(const std::string& inText, const char* inWhat)
{
    std::int32_t percentage = 0;
    if (!ReadPercentage(inText, percentage) || percentage <= 0)
        BREVONI_THROW(std::string("Resolution ") + inWhat + " " + inText
                      + " does not begin with a percentage above 0, should be of type 90%");
}

std::string RequiredText(const XMLNode* inElement, const char* inName)
{
    const XMLAttribute* attribute = inElement->first_attribute(inName);
    ThrowIfAttributeMissing(attribute, __FILE__, __LINE__, inName, "");
    return std::string(attribute->value(), attribute->value_size());
}

const Resolution* FindResolution(const std::vector<Resolution>& inList, const std::string& inName)
{
    const auto found = std::find_if(inList.begin(), inList.end(),
                                    [&](const Resolution& inEntry) { return inEntry.mName == inName; });
    return found != inList.end() ? &*found : nullptr;
}

// Clears a flag however the scope ends: a size controller may throw.
struct ClearOnExit
{
    bool& mFlag;
    ~ClearOnExit() { mFlag = false; }
};

// The item that a normalized value stands on, as the parameter's own display shows it.
std::int32_t ItemIndex(const IParameterController& inController)
{
    const std::int32_t count = inController.GetItemCount();
    return std::clamp(static_cast<std::int32_t>(inController.GetNormalizedValue() * float(count)), 0,
                      std::max(count - 1, 0));
}
} // namespace

bool UIBuilder::BuildResolutionsNode(XMLNode* inElement)
{
    mContext.mResolutions.clear();
    for (XMLNode* child = inElement != nullptr ? inElement->first_node() : nullptr; child != nullptr;
         child = child->next_sibling())
    {
        Resolution entry;
        entry.mName = RequiredText(child, "name");
        const XMLAttribute* path = child->first_attribute("path");
        entry.mPath = path != nullptr ? std::string(path->value(), path->value_size()) : entry.mName;
        entry.mWidth = EvaluateTruncated(RequiredText(child, "w"), mContext);
        entry.mHeight = EvaluateTruncated(RequiredText(child, "h"), mContext);
        CheckPercentage(entry.mName, "name");
        CheckPercentage(entry.mPath, "path");
        mContext.mResolutions.push_back(entry);
    }
    if (inElement != nullptr && mContext.mResolutions.empty())
        BREVONI_THROW("The resolutions node has no resolution.");
    // Pictures named through the size folder are found while the panel is built,
    // before a resolution is chosen; the largest size's pictures are there for all.
    if (!mContext.mResolutions.empty())
        BrevoniImageManager::GetInstance()->SetSizeFolder(mContext.mResolutions.back().mPath);
    if (mContext.mSizeParameter != kNoSizeParameter)
        CheckSizeParameterItems();
    return true;
}

void UIBuilder::CheckSizeParameterItems()
{
    const std::vector<std::string> items = GetSizeController().GetItemNames();
    if (items.size() != mContext.mResolutions.size())
        BREVONI_THROW(std::string(kMismatchText) + "The number of resolutions is not the same.");
    for (std::size_t index = 0; index < items.size(); ++index)
        if (items[index] != mContext.mResolutions[index].mName)
            BREVONI_THROW(std::string(kMismatchText) + "Got \"" + items[index] + "\" in param, \""
                          + mContext.mResolutions[index].mName + "\" in resolution node.");
}

IParameterController& UIBuilder::GetSizeController()
{
    if (mSizeController == nullptr)
        mSizeController.reset(
            CreateParameterController(static_cast<std::uint32_t>(mContext.mSizeParameter), nullptr, nullptr));
    if (mSizeController == nullptr)
        BREVONI_THROW("The size parameter " + std::to_string(mContext.mSizeParameter)
                      + " cannot be read by this builder");
    return *mSizeController;
}

// The size parameter's listener calls back in here when the switch changes it; the
// guard makes that second call a no-op.
void UIBuilder::SetResolution(const std::string& inName)
{
    if (mSwitchingResolution)
        return;
    mSwitchingResolution = true;
    // Cleared however the switch ends: a size controller may throw.
    const ClearOnExit clearOnExit{mSwitchingResolution};
    mContext.mCurrentResolution = inName;
    mShrink = 1.0f;
    const std::vector<Resolution>& list = mContext.mResolutions;
    const std::size_t position = CurrentResolutionPosition();
    if (position == list.size())
    {
        BREVONI_LOG("gui", CLog::kError, "Resolution " << inName << " not found in UIBuilder");
        if (!list.empty())
            mRootComponent->SetSize(list.back().mWidth, list.back().mHeight);
        return;
    }
    if (mContext.mSizeParameter != kNoSizeParameter && mFittingToDisplay)
        mSizeItemTaken = SizeParameterItem();
    else if (mContext.mSizeParameter != kNoSizeParameter)
    {
        mSizeItemTaken = position;
        IParameterController& controller = GetSizeController();
        const std::int32_t steps = controller.GetItemCount() - 1;
        const float target = steps != 0 ? float(position) / float(steps) : 0.0f;
        // Over a size fitted to the display, the parameter's own item is a choice too,
        // which the parameter's owner is to keep.
        if (controller.GetNormalizedValue() != target || mShowsFittedSize)
            controller.SetNormalizedValue(target, true);
    }
    mShowsFittedSize = mFittingToDisplay;
    mShrink = ShrinkForRoom(list[position]);
    UpdateImageSizeFolder();
    UpdateRootCompSize();
}

// Images are taken at the display's physical pixel size: on a display of scale 2
// the panel at 100 % draws the images of the 200 % folder.
void UIBuilder::UpdateImageSizeFolder()
{
    std::int32_t current = 0;
    if (FindResolution(mContext.mResolutions, mContext.mCurrentResolution) == nullptr
        || !ReadPercentage(mContext.mCurrentResolution, current))
        return;
    float displayScale = GetRootDisplayScale();
    if (!(displayScale > 0.0f))
        displayScale = 1.0f;
    for (const Resolution& entry : mContext.mResolutions)
    {
        std::int32_t folder = 0;
        if (ReadPercentage(entry.mPath, folder) && float(folder) * (1.0f / displayScale) >= float(current))
        {
            BrevoniImageManager::GetInstance()->SetSizeFolder(entry.mPath);
            return;
        }
    }
}

void UIBuilder::UpdateRootCompSize()
{
    const Resolution* entry = FindResolution(mContext.mResolutions, mContext.mCurrentResolution);
    if (entry == nullptr)
        return;
    std::int32_t percentage = 0;
    if (!ReadPercentage(entry->mName, percentage))
    {
        BREVONI_LOG("gui", CLog::kError, "Resolution " << entry->mName << " Invalid name, should be of type 90% ");
        return;
    }
    // A slot's view is sized by the view that hosts it.
    if (mContext.mSlotIndex != 0)
        return;
    SizeRoot(*entry, percentage);
}

// The panel keeps its proportions: its children are placed in fractions of the root
// and drawn at the scale, so a shrunk panel shows every control, only smaller.
void UIBuilder::ShrinkToFit(int inWidth, int inHeight)
{
    if (inWidth <= 0 || inHeight <= 0)
        return;
    mRoomWidth = inWidth;
    mRoomHeight = inHeight;
    const Resolution* entry = FindResolution(mContext.mResolutions, mContext.mCurrentResolution);
    std::int32_t percentage = 0;
    if (entry == nullptr || mContext.mSlotIndex != 0 || !ReadPercentage(entry->mName, percentage))
        return;
    const float shrink = ShrinkForRoom(*entry);
    if (shrink == mShrink)
        return;
    mShrink = shrink;
    SizeRoot(*entry, percentage);
}

float UIBuilder::ShrinkForRoom(const Resolution& inEntry) const
{
    if (mRoomWidth <= 0 || inEntry.mWidth <= 0 || inEntry.mHeight <= 0)
        return 1.0f;
    return std::min({1.0f, float(mRoomWidth) / float(inEntry.mWidth), float(mRoomHeight) / float(inEntry.mHeight)});
}

bool UIBuilder::FitsRoom(const Resolution& inEntry) const
{
    return mRoomWidth <= 0 || (inEntry.mWidth <= mRoomWidth && inEntry.mHeight <= mRoomHeight);
}

void UIBuilder::SizeRoot(const Resolution& inEntry, std::int32_t inPercentage)
{
    std::int32_t reference = 0;
    if (!ReadPercentage(mContext.mResolutions.back().mName, reference) || reference <= 0)
        return;
    mContext.mScale = float(inPercentage) / float(reference) * mShrink;
    if (ViewCompImageCache* cache = mRootComponent->GetViewImageCache())
    {
        cache->SetScale(mContext.mScale);
        cache->SetRoomShrink(mShrink);
    }
    mRootComponent->SetSize(int(std::lround(float(inEntry.mWidth) * mShrink)),
                            int(std::lround(float(inEntry.mHeight) * mShrink)));
    // Rebuilt from its base height every time, so that switches do not compound.
    ALookAndFeel* lookAndFeel = ALookAndFeel::GetInstance();
    juce::Font menuFont = lookAndFeel->GetMenuFont();
    menuFont.setHeight(menuFont.getHeight() * mContext.mScale);
    lookAndFeel->SetPopupMenuFont(menuFont);
}

bool UIBuilder::ZoomIn()
{
    if (!CanZoomIn())
        return false;
    SetResolution(mContext.mResolutions[ZoomTarget(true)].mName);
    return true;
}

bool UIBuilder::CanZoomIn() const
{
    const std::size_t target = ZoomTarget(true);
    return target < mContext.mResolutions.size() && FitsRoom(mContext.mResolutions[target]);
}

bool UIBuilder::ZoomOut()
{
    if (!CanZoomOut())
        return false;
    SetResolution(mContext.mResolutions[ZoomTarget(false)].mName);
    return true;
}

bool UIBuilder::CanZoomOut() const
{
    return ZoomTarget(false) < mContext.mResolutions.size();
}

// Steps go from the scale shown, so that a panel scaled down to its room zooms out to
// the next listed size below what the user sees. A current name that is not in the
// list zooms out to the last entry and not in.
std::size_t UIBuilder::ZoomTarget(bool inLarger) const
{
    const std::vector<Resolution>& list = mContext.mResolutions;
    const std::size_t position = CurrentResolutionPosition();
    if (position == list.size())
        return inLarger || list.empty() ? list.size() : list.size() - 1;
    const float shown = GetShownPercentage();
    std::size_t target = list.size();
    for (std::size_t index = 0; index < list.size(); ++index)
    {
        std::int32_t percentage = 0;
        ReadPercentage(list[index].mName, percentage);
        const bool beyond = inLarger ? float(percentage) > shown + kSameScale : float(percentage) < shown - kSameScale;
        if (beyond && (target == list.size() || !inLarger))
            target = index;
    }
    return target;
}

float UIBuilder::GetShownPercentage() const
{
    std::int32_t percentage = 0;
    if (FindResolution(mContext.mResolutions, mContext.mCurrentResolution) == nullptr
        || !ReadPercentage(mContext.mCurrentResolution, percentage))
        return 0.0f;
    return float(percentage) * mShrink;
}

// The sizes the room the panel was last fitted to holds as listed; all of them before
// any fit.
std::vector<Resolution> UIBuilder::GetResolutionsThatFit() const
{
    std::vector<Resolution> fitting;
    for (const Resolution& size : mContext.mResolutions)
        if (FitsRoom(size))
            fitting.push_back(size);
    return fitting;
}

std::size_t UIBuilder::CurrentResolutionPosition() const
{
    const std::vector<Resolution>& list = mContext.mResolutions;
    const Resolution* found = FindResolution(list, mContext.mCurrentResolution);
    return found != nullptr ? static_cast<std::size_t>(found - list.data()) : list.size();
}

// The last entry that fits wins, so the list is expected in ascending size; when
// none fits, the first entry is used. The room is the display's: the view fits the
// panel to the room below its top once it is on the screen.
void UIBuilder::SelectResolutionForDisplay(int inWidth, int inHeight, float inDisplayScale, bool inPreferSizeParameter)
{
    const std::vector<Resolution>& list = mContext.mResolutions;
    if (list.empty())
        return;
    mRoomWidth = inWidth;
    mRoomHeight = inHeight;
    const bool sized = mContext.mSizeParameter != kNoSizeParameter;
    const std::size_t item = sized ? std::min(SizeParameterItem(), list.size() - 1) : 0;
    if (sized && inPreferSizeParameter)
    {
        SetResolution(list[item].mName);
        return;
    }
    std::size_t chosen = 0;
    for (std::size_t index = 0; index < list.size(); ++index)
        if (float(list[index].mWidth) < float(inWidth) * inDisplayScale && list[index].mHeight < inHeight)
            chosen = index;
    // The sizes below the parameter's own are for a user who asks for them: their text
    // is hard to read, and a display too small for the parameter's size shows that size
    // scaled down to it instead.
    chosen = std::max(chosen, item);
    mFittingToDisplay = true;
    const ClearOnExit clearOnExit{mFittingToDisplay};
    SetResolution(list[chosen].mName);
}

bool UIBuilder::ApplySizeParameter()
{
    const std::vector<Resolution>& list = mContext.mResolutions;
    if (mContext.mSizeParameter == kNoSizeParameter || list.empty())
        return false;
    const std::size_t index = std::min(SizeParameterItem(), list.size() - 1);
    if (index != mSizeItemTaken)
        SetResolution(list[index].mName);
    return true;
}

std::size_t UIBuilder::SizeParameterItem()
{
    return static_cast<std::size_t>(ItemIndex(GetSizeController()));
}

std::vector<Resolution> UIBuilder::GetResolutions() const
{
    return mContext.mResolutions;
}

float UIBuilder::GetRootDisplayScale() const
{
    const juce::Displays& displays = juce::Desktop::getInstance().getDisplays();
    const juce::Displays::Display* display = displays.getDisplayForPoint(mRootComponent->getScreenPosition());
    if (display == nullptr)
        display = displays.getPrimaryDisplay();
    return display != nullptr ? static_cast<float>(display->scale) : 1.0f;
}
} // namespace Brevoni::JuceBrevoniLib::DeclarativeUI
