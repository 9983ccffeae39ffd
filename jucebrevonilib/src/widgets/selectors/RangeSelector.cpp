#include "widgets/selectors/RangeSelector.h"

#include "look/AColour.h"
#include "look/BrevoniImageManager.h"
#include "DeclarativeUI/builder/ComponentRegistry.h"
#include "DeclarativeUI/smart/IParameterController.h"
#include "DeclarativeUI/builder/ParametersAttributes.h"
#include "DeclarativeUI/builder/UIBuilder.h"

#include "basictools/CException.h"
#include "basictools/CLog.h"
#include "basictools/StringTools.h"
#include "basictools/description/UIBuilderUtils.h"

#include <algorithm>
#include <cmath>

namespace Brevoni::JuceBrevoniLib
{
namespace
{
const juce::Colour kOutsideColour{0x7F555555u};

std::string ValueOf(const XMLAttribute& inAttribute)
{
    return {inAttribute.value(), inAttribute.value_size()};
}

std::uint32_t ReadId(XMLNode& inElement, const std::string& inTitle, const char* inKey, bool inRequired,
                     UIBuildContext& ioContext)
{
    const XMLAttribute* attribute = inElement.first_attribute(inKey);
    if (attribute == nullptr)
    {
        if (inRequired)
            BREVONI_THROW(std::string(": Attribute (") + inKey + ") required not defined");
        return DeclarativeUI::kNoParamId;
    }
    return DeclarativeUI::GetParameterIdFromNode(inElement, inTitle, attribute, ioContext).mId;
}

// The picture the image manager already holds under exactly that path; an empty one
// (which draws nothing) when it holds none.
juce::Image LoadedImage(const std::string& inPath)
{
    const juce::Image* image = BrevoniImageManager::GetInstance()->FindImage(inPath);
    return image != nullptr ? *image : juce::Image();
}
} // namespace

DeclarativeUI::SmartComponent* RangeSelector::Create(DeclarativeUI::ComponentCreation& ioCreation)
{
    XMLNode& element = ioCreation.mElement;
    UIBuildContext& context = ioCreation.mBuilder.GetContext();
    Ids ids;
    ids.mStart = ReadId(element, ioCreation.mTitle, "param-id-start", true, context);
    ids.mStop = ReadId(element, ioCreation.mTitle, "param-id-stop", true, context);
    ids.mSplitStop = ReadId(element, ioCreation.mTitle, "split-param-stop", false, context);
    ids.mSplitStart = ReadId(element, ioCreation.mTitle, "split-param-start", false, context);
    std::vector<juce::Image> handles;
    for (const char* key : {"selector-img-path1", "selector-img-path2"})
        if (const XMLAttribute* path = element.first_attribute(key))
            handles.push_back(LoadedImage(ExpandConstants(ValueOf(*path), context.mStringConstants)));
    const juce::Colour colour = GetColourAttributeOrDefault("selector-color", &element, nullptr,
                                                            juce::Colour(kUnsetColour), context);
    return new RangeSelector(ioCreation.mTitle, &ioCreation.mBuilder, ids, std::move(handles), colour);
}

void RangeSelector::RegisterElements(DeclarativeUI::ComponentRegistry& ioRegistry)
{
    ioRegistry.Register("rangeselector", Create);
}

namespace
{
std::vector<std::uint32_t> BoundIds(const RangeSelector::Ids& inIds)
{
    std::vector<std::uint32_t> ids{inIds.mStart, inIds.mStop};
    for (const std::uint32_t id : {inIds.mSplitStop, inIds.mSplitStart})
        if (id != DeclarativeUI::kNoParamId)
            ids.push_back(id);
    return ids;
}
} // namespace

RangeSelector::RangeSelector(const std::string& inName, DeclarativeUI::IParameterControllerGenerator* inGenerator,
                             const Ids& inIds, std::vector<juce::Image> inHandles, juce::Colour inColour)
    : SmartComponent(inName), IViewControlled(inGenerator, BoundIds(inIds), this), mIds(inIds),
      mHandles(std::move(inHandles)), mColour(inColour)
{
    const float start = Value(mIds.mStart);
    const float stop = Value(mIds.mStop);
    if (stop < start)
        BREVONI_THROW("Value param " + std::to_string(mIds.mStop) + " is lower than value param "
                      + std::to_string(mIds.mStart));
    for (const float value : {start, stop})
        if (!(value >= 0.0f && value <= 1.0f))
            BREVONI_THROW("Param Value should be normalized " + std::to_string(value));
}

RangeSelector::~RangeSelector()
{
    if (mChild != nullptr)
        mChild->removeMouseListener(this);
}

void RangeSelector::UpdateAfterChildrenLoading()
{
    const std::string name = getName().toStdString();
    mChild = GetChild(name + "_Child", false);
    if (mChild == nullptr)
        BREVONI_THROW("Midi Zone should have a keyboard child name " + name + "_Child");
    // Presses on the keyboard and on its keys are the selector's.
    mChild->addMouseListener(this, true);
}

void RangeSelector::InitAfterAllGUILoaded(SmartComponent* /*inRoot*/)
{
    mLoadedWidth = std::max(getWidth(), 1);
    mGrabDistance = kGrabHeight;
}

void RangeSelector::UpdateChildrenBounds()
{
    SmartComponent::UpdateChildrenBounds();
    mGrabDistance = static_cast<float>(getWidth()) * kGrabHeight / static_cast<float>(mLoadedWidth);
}

float RangeSelector::ValueToX(float inValue) const
{
    if (mChild == nullptr)
        return 0.0f;
    return inValue * static_cast<float>(mChild->getWidth() - 1) + static_cast<float>(mChild->getX());
}

float RangeSelector::XToValue(float inX) const
{
    if (mChild == nullptr || mChild->getWidth() <= 1)
        return 0.0f;
    return std::clamp((inX - static_cast<float>(mChild->getX())) / static_cast<float>(mChild->getWidth() - 1), 0.0f,
                      1.0f);
}

float RangeSelector::Value(std::uint32_t inId)
{
    return GetParameter(inId).GetNormalizedValue();
}

void RangeSelector::Write(std::uint32_t inId, float inValue)
{
    DeclarativeUI::IParameterController& controller = GetParameter(inId);
    controller.BeginGesture();
    SetNormalizedValue(inId, inValue, false);
    controller.EndGesture();
}

void RangeSelector::DrawOverlay(juce::Graphics& inGraphics)
{
    SmartComponent::DrawOverlay(inGraphics);
    if (mChild == nullptr)
        return;
    const float start = ValueToX(Value(mIds.mStart));
    const float stop = ValueToX(Value(mIds.mStop));
    const auto height = static_cast<float>(getHeight());
    inGraphics.setColour(kOutsideColour);
    inGraphics.fillRect(0.0f, 0.0f, std::max(start, 0.0f), height);
    inGraphics.fillRect(stop, 0.0f, std::max(static_cast<float>(getWidth()) - stop, 0.0f), height);
    DrawHandle(inGraphics, 0, start);
    DrawHandle(inGraphics, 1, stop);
}

void RangeSelector::DrawHandle(juce::Graphics& inGraphics, std::size_t inIndex, float inX) const
{
    if (inIndex < mHandles.size())
    {
        const juce::Image& image = mHandles[inIndex];
        if (!image.isValid())
            return;
        const int width = image.getWidth();
        const float left = inIndex == 1 ? inX - static_cast<float>(width) : inX;
        const int x = std::clamp(static_cast<int>(left), 0, std::max(getWidth() - width, 0));
        inGraphics.drawImage(image, x, 0, width, getHeight(), 0, 0, width, image.getHeight());
        return;
    }
    juce::Path triangle;
    triangle.addTriangle(inX - 7.0f, 0.0f, inX + 7.0f, 0.0f, inX, kGrabHeight);
    inGraphics.setColour(mColour);
    inGraphics.fillPath(triangle);
    inGraphics.drawVerticalLine(static_cast<int>(inX), 0.0f, static_cast<float>(getHeight()));
}

void RangeSelector::mouseDown(const juce::MouseEvent& inEvent)
{
    SmartComponent::mouseDown(inEvent);
    const juce::MouseEvent event = inEvent.getEventRelativeTo(this);
    mGrabbed = false;
    if (event.position.y > kGrabHeight)
        return;
    for (const std::uint32_t id : {mIds.mStart, mIds.mStop})
        if (std::abs(event.position.x - ValueToX(Value(id))) < mGrabDistance)
        {
            mGrabbed = true;
            mGrabbedId = id;
            return;
        }
}

void RangeSelector::mouseDrag(const juce::MouseEvent& inEvent)
{
    SmartComponent::mouseDrag(inEvent);
    if (!mGrabbed)
        return;
    const float value = XToValue(inEvent.getEventRelativeTo(this).position.x);
    // The handles swap roles rather than cross.
    if (mGrabbedId == mIds.mStart && value > Value(mIds.mStop))
        mGrabbedId = mIds.mStop;
    else if (mGrabbedId == mIds.mStop && value < Value(mIds.mStart))
        mGrabbedId = mIds.mStart;
    BREVONI_LOG("gui", CLog::kNotice,
                "Drag (" << getName().toStdString() << ": val = " << value << " for param " << mGrabbedId);
    Write(mGrabbedId, value);
    repaint();
}

void RangeSelector::mouseUp(const juce::MouseEvent& inEvent)
{
    SmartComponent::mouseUp(inEvent);
    mGrabbed = false;
}

void RangeSelector::ParamChanged(std::uint32_t inId)
{
    if (inId != DeclarativeUI::kNoParamId && inId == mIds.mSplitStop)
    {
        mGrabbedId = mIds.mStop;
        Write(mIds.mStop, Value(inId));
    }
    else if (inId != DeclarativeUI::kNoParamId && inId == mIds.mSplitStart)
    {
        mGrabbedId = mIds.mStart;
        Write(mIds.mStart, Value(inId));
    }
    repaint();
}
} // namespace Brevoni::JuceBrevoniLib
