#include "DeclarativeUI/layouts/Layout.h"

#include "DeclarativeUI/layouts/ITabbedGroup.h"
#include "DeclarativeUI/signals/SignalConnector.h"
#include "DeclarativeUI/smart/SmartComponent.h"

#include "basictools/description/StructureElements.h"
#include "basictools/description/UIBuilderUtils.h"
#include "basictools/CException.h"
#include "basictools/CLog.h"
#include "basictools/StringTools.h"

#include <algorithm>
#include <cmath>

namespace Brevoni::JuceBrevoniLib::DeclarativeUI
{
namespace
{
constexpr const char* kItemReaderName = "Brevoni::JuceBrevoniLib::DeclarativeUI::Layout::GetLayoutAttribute";

[[noreturn]] void ThrowNotFound(const std::string& inName)
{
    BREVONI_THROW("The layout component " + inName + " has not been found.");
}

// A flag of the layout element or of an item: "0", "1" or a numeric constant.
bool ReadFlag(const XMLAttribute* inAttribute, const std::string& inElementName, const UIBuildContext& inContext)
{
    return GetBoolAttributeWithConstants(inAttribute, inElementName, inContext.mNumericConstants);
}

// The first of the three attributes present; the one that does not fit the axis fails.
const XMLAttribute* AxisAttribute(const XMLNode& inItem, const std::string& inKind, bool inHorizontal)
{
    if (const XMLAttribute* length = inItem.first_attribute((inKind + "-length").c_str()))
        return length;
    const char* const article = inHorizontal ? "an horizontal" : "a vertical";
    const std::string wrong = inKind + (inHorizontal ? "-height" : "-width");
    for (const std::string& name : {inKind + "-width", inKind + "-height"})
        if (const XMLAttribute* attribute = inItem.first_attribute(name.c_str()))
        {
            if (name == wrong)
                BREVONI_THROW("Can't have items with " + wrong + " in " + article + " layout. Prefer to use " + inKind
                              + "-length instead of " + inKind + "-width or " + inKind + "-height.");
            return attribute;
        }
    return nullptr;
}

LayoutItem ReadItem(XMLNode& inItem, SmartComponent& inLayoutComponent, bool inHorizontal, UIBuildContext& ioContext)
{
    const XMLAttribute* titleAttribute = inItem.first_attribute("title");
    ThrowIfAttributeMissing(titleAttribute, __FILE__, __LINE__, "title", "");
    const std::string title = ExpandConstants(titleAttribute->value(), ioContext.mStringConstants);
    LayoutItem item;
    item.mComponent = inLayoutComponent.GetChild(title, false);
    if (item.mComponent == nullptr)
        BREVONI_THROW("The layout child component " + title
                      + " has not been found. Must be a DIRECT child of layout component "
                      + inLayoutComponent.getName().toStdString());
    const std::string name = inItem.name();
    if (const XMLAttribute* fixed = AxisAttribute(inItem, "fixed", inHorizontal))
        item.mFixed = ReadFlag(fixed, name, ioContext);
    if (const XMLAttribute* minimum = AxisAttribute(inItem, "min", inHorizontal))
        item.mMinimum = EvaluateTruncated(minimum->value(), ioContext);
    if (const XMLAttribute* maximum = inItem.first_attribute("max-length"))
        item.mMaximum = EvaluateTruncated(maximum->value(), ioContext);
    if (const XMLAttribute* keepRatio = inItem.first_attribute("keep-ratio"))
        item.mKeepRatio = ReadFlag(keepRatio, name, ioContext);
    if (item.mKeepRatio && (item.mFixed || item.mMinimum > 0))
        BREVONI_THROW("Layout item  " + title
                      + ": can't have both \"keep-ratio\" and (\"fixed-length\" or \"min-length\")");
    item.mLength = float(inHorizontal ? item.mComponent->getWidth() : item.mComponent->getHeight());
    return item;
}
} // namespace

LayoutAttributes Layout::GetLayoutAttribute(XMLNode* inElement, UIBuildContext& ioContext)
{
    const std::string elementName = inElement->name();
    const auto flag = [&](const char* inName, bool inDefault) {
        const XMLAttribute* attribute = inElement->first_attribute(inName);
        return attribute != nullptr ? ReadFlag(attribute, elementName, ioContext) : inDefault;
    };
    LayoutAttributes attributes;
    if (ioContext.mHosted && flag("ignore-if-hosted", false))
        return attributes;
    attributes.mLayoutComponent = ioContext.mRootComponent;
    if (const XMLAttribute* component = inElement->first_attribute("component"))
    {
        const std::string name = ExpandConstants(component->value(), ioContext.mStringConstants);
        const auto found = ioContext.mNamedComponents.find(name);
        if (found == ioContext.mNamedComponents.end())
            ThrowNotFound(name);
        attributes.mLayoutComponent = found->second;
    }
    if (attributes.mLayoutComponent == nullptr)
        ThrowNotFound("");
    if (const XMLAttribute* group = inElement->first_attribute("tabbed-group"))
    {
        const std::string name = ExpandConstants(group->value(), ioContext.mStringConstants);
        const auto found = ioContext.mNamedActions.find(name);
        attributes.mTabbedGroup = found != ioContext.mNamedActions.end() ? dynamic_cast<ITabbedGroup*>(found->second)
                                                                         : nullptr;
        if (attributes.mTabbedGroup == nullptr)
            ThrowNotFound(name);
    }
    attributes.mHorizontal = flag("horizontal", false);
    if (const XMLAttribute* listen = inElement->first_attribute("listen-comps"))
        attributes.mListenToComponents = GetBoolAttribute(listen, elementName);
    if (flag("fixed-height", false))
        attributes.mFixedHeight = attributes.mLayoutComponent->getHeight();
    if (flag("fixed-width", false))
        attributes.mFixedWidth = attributes.mLayoutComponent->getWidth();
    attributes.mFitToScreen = flag("fit-to-screen", false);
    ForEachChildNode(
        *inElement, ioContext, "",
        [&attributes, &ioContext](XMLNode* inChild) {
            const std::string name = inChild->name();
            if (name == "smartcomponent")
                attributes.mItems.push_back(
                    ReadItem(*inChild, *attributes.mLayoutComponent, attributes.mHorizontal, ioContext));
            else if (name != "group" && name != "replace")
                throw CException("[LAYOUT] Unknown node " + name, kItemReaderName, __LINE__);
        },
        0);
    return attributes;
}

Layout::Layout(const std::string& inName, LayoutAttributes inAttributes)
    : ISmartComponentListener(inName), mHorizontal(inAttributes.mHorizontal),
      mFixedHeight(inAttributes.mFixedHeight), mFixedWidth(inAttributes.mFixedWidth),
      mListenToComponents(inAttributes.mListenToComponents), mFitToScreen(inAttributes.mFitToScreen),
      mLayoutComponent(inAttributes.mLayoutComponent), mItems(std::move(inAttributes.mItems)),
      mTabbedGroup(inAttributes.mTabbedGroup)
{
    for (LayoutItem& item : mItems)
    {
        item.mComponent->SetPositionMode(kPositionFixed);
        item.mComponent->AddListener(this);
    }
    if (mLayoutComponent != nullptr)
        mLayoutComponent->AddListener(this);
    RegisterSlot<void()>("resizelayout", [this] { ResizeLayout(mLayoutComponent); });
    RegisterSlot<void(int)>("resize-end", [this](int inIndex) { ResizeEnd(inIndex); });
}

Layout::~Layout()
{
    Empty(nullptr);
}

void Layout::Empty(SmartComponent* inDeleted)
{
    for (LayoutItem& item : mItems)
        if (item.mComponent != inDeleted)
            item.mComponent->RemoveListener(this);
    if (mLayoutComponent != nullptr && mLayoutComponent != inDeleted)
        mLayoutComponent->RemoveListener(this);
    mItems.clear();
    mLayoutComponent = nullptr;
}

float Layout::LengthOf(const SmartComponent& inComponent) const
{
    return float(mHorizontal ? inComponent.getWidth() : inComponent.getHeight());
}

float Layout::CrossOf(const SmartComponent& inComponent) const
{
    return float(mHorizontal ? inComponent.getHeight() : inComponent.getWidth());
}

float Layout::RememberedLength(const SmartComponent& inComponent) const
{
    const juce::Rectangle<int> remembered = inComponent.GetDescribedBounds();
    return float(inComponent.GetScale() * (mHorizontal ? remembered.getWidth() : remembered.getHeight()));
}

float Layout::VisibleLengthSum() const
{
    float sum = 0.0f;
    for (const LayoutItem& item : mItems)
        if (item.mComponent->GetRequestedVisible())
            sum += item.mLength;
    return sum;
}

void Layout::InitAfterAllGUILoaded()
{
    const juce::ScopedValueSetter<bool> initialising(mInitialising, true);
    if (mTabbedGroup != nullptr
        && !SignalConnector(&mTabbedGroup->GetGroupSignals(), this).Connect("ChangeFinishedForComponent", "resize-end"))
        BREVONI_THROW("Cannot connect signal ChangeFinished from TabbedGroup to slot resize-end from Layout");
    for (LayoutItem& item : mItems)
        item.mLength = LengthOf(*item.mComponent);
    if (mLayoutComponent == nullptr)
        return;
    const std::int32_t fixed = mHorizontal ? mFixedWidth : mFixedHeight;
    const int length = fixed >= 1 ? fixed : int(VisibleLengthSum());
    if (mHorizontal)
        mLayoutComponent->SetSize(length, mLayoutComponent->getHeight());
    else
        mLayoutComponent->SetSize(mLayoutComponent->getWidth(), length);
    // The component may have gone while it was resized.
    if (mLayoutComponent == nullptr)
        return;
    ResizeLayout(mLayoutComponent);
    PlaceItems(true);
}

void Layout::ApplyKeepRatio(LayoutItem& ioItem, float inCross, bool inVisible, float& ioExcess) const
{
    const float current = CrossOf(*ioItem.mComponent);
    if (current == inCross)
        return;
    const float old = ioItem.mLength;
    if (inCross == 0.0f)
        ioItem.mLength = old / current;
    else if (current == 0.0f)
        ioItem.mLength = old * inCross;
    else
        ioItem.mLength = old * inCross / current;
    if (inVisible)
        ioExcess += ioItem.mLength - old;
}

void Layout::PlaceItems(bool inStretchCross)
{
    if (mLayoutComponent == nullptr)
        return;
    const juce::ScopedValueSetter<bool> placing(mPlacing, true);
    SmartComponent& layout = *mLayoutComponent;
    float excess = VisibleLengthSum() - LengthOf(layout);
    const float cross = CrossOf(layout);
    float flexibleSum = 0.0f;
    for (LayoutItem& item : mItems)
    {
        const bool visible = item.mComponent->GetRequestedVisible();
        if (item.mKeepRatio)
            ApplyKeepRatio(item, cross, visible, excess);
        else if (item.mFixed)
            item.mLength = RememberedLength(*item.mComponent);
        else if (visible)
            flexibleSum += item.mLength;
    }
    const float target = std::max(0.0f, flexibleSum - std::min(excess, flexibleSum));
    for (LayoutItem& item : mItems)
    {
        if (item.mFixed || item.mKeepRatio)
            continue;
        if (flexibleSum >= 1.0f)
            item.mLength = (target >= 1.0f ? item.mLength * target : item.mLength) / flexibleSum;
        else if (target >= 1.0f)
            item.mLength *= target;
    }

    int position = 0;
    float sum = 0.0f;
    float carry = 0.0f;
    for (LayoutItem& item : mItems)
    {
        SmartComponent& component = *item.mComponent;
        const double scale = component.GetScale();
        int length = 0;
        if (item.mFixed)
        {
            item.mLength = RememberedLength(component);
            length = int(item.mLength);
        }
        else if (item.mKeepRatio)
            length = int(item.mLength);
        else
        {
            double rounded = std::round(double(item.mLength + carry));
            rounded = std::max(rounded, scale * item.mMinimum);
            rounded = std::min(rounded, scale * item.mMaximum);
            length = int(rounded);
        }
        const int crossSize = inStretchCross ? int(cross) : int(CrossOf(component));
        const int x = mHorizontal ? position : 0;
        const int y = mHorizontal ? 0 : position;
        const int width = mHorizontal ? length : crossSize;
        const int height = mHorizontal ? crossSize : length;
        layout.SetChildRelativeBounds(&component, x, y, width, height);
        SetItemBounds(&component, x, y, width, height);
        if (mLayoutComponent == nullptr)
            return;
        if (component.GetRequestedVisible())
        {
            sum += item.mLength;
            position += int(LengthOf(component));
            carry = sum - float(position);
        }
    }
}

void Layout::ResizeLayout(SmartComponent* inComponent)
{
    if (mLayoutComponent == nullptr || inComponent == nullptr)
        return;
    const juce::ScopedValueSetter<bool> resizing(mResizing, true);
    SmartComponent& layout = *mLayoutComponent;
    int largestCross = 0;
    for (const LayoutItem& item : mItems)
        if (item.mComponent->isVisible())
            largestCross = std::max(largestCross, int(CrossOf(*item.mComponent)));
    const int width = mHorizontal ? GetLayoutWidth() : largestCross;
    const int height = mHorizontal ? largestCross : GetLayoutHeight();
    layout.SetParentBounds(width, height);
    int position = 0;
    for (const LayoutItem& item : mItems)
    {
        SmartComponent& component = *item.mComponent;
        const int x = mHorizontal ? position : 0;
        const int y = mHorizontal ? 0 : position;
        const int itemWidth = mHorizontal ? component.getWidth() : layout.getWidth();
        const int itemHeight = mHorizontal ? layout.getHeight() : component.getHeight();
        layout.SetChildRelativeBounds(&component, x, y, itemWidth, itemHeight);
        SetItemBounds(&component, x, y, itemWidth, itemHeight);
        if (mLayoutComponent == nullptr)
            return;
        if (component.GetRequestedVisible())
        {
            position += int(LengthOf(component));
            BREVONI_LOG("gui", CLog::kInfo,
                        "update " << (mHorizontal ? "width" : "height") << " of layout " << position
                                  << " by adding component " << component.getName());
        }
    }
    SetLayoutSize(width, height);
}

void Layout::SetItemBounds(SmartComponent* inComponent, int inX, int inY, int inWidth, int inHeight)
{
    inComponent->setBounds(inX, inY, inWidth, inHeight);
}

void Layout::SetLayoutSize(int inWidth, int inHeight)
{
    if (mLayoutComponent != nullptr && (mHorizontal || mFixedHeight <= 0))
        mLayoutComponent->SetSize(inWidth, inHeight);
}

std::int32_t Layout::GetLayoutHeight() const
{
    if (mFixedHeight >= 0)
        return mFixedHeight;
    std::int32_t height = 0;
    for (const LayoutItem& item : mItems)
    {
        const int itemHeight = item.mComponent->getHeight();
        if (mHorizontal)
            height = std::max(height, itemHeight);
        else if (item.mComponent->GetRequestedVisible())
            height += itemHeight;
    }
    return mHorizontal || height > 0 ? height : 1;
}

std::int32_t Layout::GetLayoutWidth() const
{
    if (mFixedWidth >= 0)
        return mFixedWidth;
    std::int32_t width = 0;
    for (const LayoutItem& item : mItems)
    {
        const int itemWidth = item.mComponent->getWidth();
        if (!mHorizontal)
            width = std::max(width, itemWidth);
        else if (item.mComponent->GetRequestedVisible())
            width += itemWidth;
    }
    return !mHorizontal || width > 0 ? width : 1;
}

void Layout::ResizeEnd(int inIndex)
{
    if (inIndex < 0 || std::size_t(inIndex) >= mItems.size())
    {
        BREVONI_LOG("gui", CLog::kWarning,
                    "[LAYOUT] " << GetListenerName() << ": resize-end for item " << inIndex << " of " << mItems.size());
        return;
    }
    ResizeLayout(mItems[std::size_t(inIndex)].mComponent);
}

void Layout::OnComponentResized(SmartComponent* inComponent)
{
    if (!mListenToComponents || mLayoutComponent == nullptr)
        return;
    for (LayoutItem& item : mItems)
        if (item.mFixed)
            item.mLength = RememberedLength(*item.mComponent);
    if (inComponent == mLayoutComponent)
    {
        PlaceItems(true);
        if (mLayoutComponent == nullptr)
            return;
        std::int32_t& fixed = mHorizontal ? mFixedWidth : mFixedHeight;
        if (fixed >= 0)
        {
            fixed = int(LengthOf(*mLayoutComponent));
            return;
        }
        if (mResizing)
            return;
        const juce::ScopedValueSetter<bool> resizing(mResizing, true);
        const int length = int(VisibleLengthSum());
        if (mHorizontal)
            mLayoutComponent->SetSize(length, mLayoutComponent->getHeight());
        else
            mLayoutComponent->SetSize(mLayoutComponent->getWidth(), length);
        return;
    }
    if (mPlacing || mResizing)
        return;
    for (LayoutItem& item : mItems)
        if (item.mComponent == inComponent)
        {
            ResizeFromItem(item);
            return;
        }
}

// With a fixed length the others absorb the change in proportion to their lengths;
// without one the layout grows or shrinks with the item.
void Layout::ResizeFromItem(LayoutItem& ioItem)
{
    const float length = LengthOf(*ioItem.mComponent);
    const std::int32_t fixed = mHorizontal ? mFixedWidth : mFixedHeight;
    if (fixed >= 0)
    {
        float sum = 0.0f;
        for (const LayoutItem& item : mItems)
            sum += item.mLength;
        const float old = ioItem.mLength;
        const float clamped = std::clamp(length, 0.0f, std::max(0.0f, sum - 1.0f));
        ioItem.mLength = clamped;
        // Others that take no room have nothing to give.
        if (sum - old > 0.0f)
            for (LayoutItem& other : mItems)
                if (&other != &ioItem && !other.mFixed)
                    other.mLength -= other.mLength * (clamped - old) / (sum - old);
        PlaceItems(false);
    }
    else
        ioItem.mLength = length;
    ResizeLayout(ioItem.mComponent);
}

bool Layout::OnComponentVisibilityChanging(SmartComponent* inComponent, bool /*inVisible*/)
{
    if (mTabbedGroup == nullptr && mListenToComponents)
        OnComponentResized(inComponent);
    return true;
}

// Once a component of the layout goes the layout does nothing more; it stops
// listening to the others, which would otherwise call it after it is gone.
void Layout::OnComponentDeleted(SmartComponent* inComponent)
{
    Empty(inComponent);
}
} // namespace Brevoni::JuceBrevoniLib::DeclarativeUI
