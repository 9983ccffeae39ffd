#include "widgets/highlights/MatrixLine.h"

#include "DeclarativeUI/builder/ComponentRegistry.h"
#include "DeclarativeUI/smart/IParameterController.h"
#include "DeclarativeUI/builder/ParametersAttributes.h"
#include "DeclarativeUI/builder/UIBuilder.h"
#include "widgets/help/ParamTooltipManager.h"

#include "basictools/CException.h"
#include "basictools/CLog.h"
#include "basictools/XMLTools.h"
#include "basictools/description/UIBuilderUtils.h"

#include <cmath>
#include <cstdlib>
#include <memory>

namespace Brevoni::JuceBrevoniLib
{
namespace
{
constexpr const char* kOnKey = "img-on";
constexpr const char* kOffKey = "img-off";

// Decimal, hexadecimal after "0x" or octal after a leading "0"; 0 when unreadable.
std::int32_t ParseMask(const std::string& inText)
{
    return static_cast<std::int32_t>(std::strtol(inText.c_str(), nullptr, 0));
}

DeclarativeUI::SmartComponent* CreateMatrixLine(DeclarativeUI::ComponentCreation& ioCreation)
{
    UIBuildContext& context = ioCreation.mBuilder.GetContext();
    const DeclarativeUI::ParametersAttributes parameters
        = DeclarativeUI::GetParametersAttributes(ioCreation.mElement, ioCreation.mTitle, context);
    const MatrixLineAttributes attributes
        = MatrixLine::GetMatrixLineAttributes(ioCreation.mElement, ioCreation.mTitle, context);
    auto line = std::make_unique<MatrixLine>(ioCreation.mTitle, &ioCreation.mBuilder, parameters.mId, attributes);
    MidiAssignable::Init(*line, ioCreation.mBuilder.GetMidiAssignmentManager(), line.get());
    ParamTooltipManager::RegisterBoundWidget(context, *line, *line, parameters);
    return line.release();
}
} // namespace

MatrixLineAttributes MatrixLine::GetMatrixLineAttributes(const XMLNode& inElement, const std::string& inTitle,
                                                         UIBuildContext& ioContext)
{
    const XMLNode* style = GetPredefinedStyleNode(inElement.first_attribute("predefined-style"),
                                                  ioContext.mPredefinedStyles, ioContext.mStringConstants);
    const auto text = [&](const char* inName) {
        return GetStringAttributeOrDefault(inName, &inElement, style, "", ioContext.mStringConstants);
    };
    MatrixLineAttributes attributes;
    if (const std::string path = text("img-path"); !path.empty())
    {
        attributes.mImageOn = path + "On.png";
        attributes.mImageOff = path + "Off.png";
    }
    if (const std::string on = text("img-on"); !on.empty())
        attributes.mImageOn = on;
    if (const std::string off = text("img-off"); !off.empty())
        attributes.mImageOff = off;
    // The column pitch divides by the column count less one.
    attributes.mColumns = GetIntAttribute("nb-column", &inElement, nullptr, MatrixLineAttributes::kMaxColumns,
                                          ioContext, MatrixLineAttributes::kMaxColumns);
    if (attributes.mColumns < 2)
        BREVONI_THROW(inTitle + ": attribute nb-column too small: " + std::to_string(attributes.mColumns)
                      + " (min 2)");
    if (const XMLAttribute* mask = GetAttributeNode("mask", &inElement, style))
    {
        const std::string maskText(mask->value(), mask->value_size());
        attributes.mMask = ParseMask(maskText) & ((1 << attributes.mColumns) - 1);
        if (attributes.mMask == 0)
            BREVONI_LOG("description", CLog::kWarning, "unknown mask :" << maskText);
    }
    if (const XMLAttribute* toParent = GetAttributeNode("mouse-to-parent", &inElement, style))
        attributes.mMouseToParent = GetBoolAttribute(toParent, inElement.name());
    return attributes;
}

MatrixLine::MatrixLine(const std::string& inTitle, DeclarativeUI::IParameterControllerGenerator* inGenerator,
                       std::uint32_t inParamId, const MatrixLineAttributes& inAttributes)
    : SmartComponent(inTitle), IViewControlled(inGenerator, inParamId, this), mParamId(inParamId),
      mAttributes(inAttributes)
{
    mLastValue = static_cast<std::int32_t>(GetParameter(mParamId).GetValue());
    for (const auto& [key, path] : {std::pair{kOnKey, mAttributes.mImageOn}, std::pair{kOffKey, mAttributes.mImageOff}})
        if (!path.empty() && !AddImage(key, path, false))
            throw CException("Can't find image " + path + " for matrixline " + inTitle,
                             "Brevoni::JuceBrevoniLib::MatrixLine::Create", __LINE__);
}

MatrixLine::~MatrixLine() = default;

void MatrixLine::RegisterElements(DeclarativeUI::ComponentRegistry& ioRegistry)
{
    ioRegistry.Register("matrixline", CreateMatrixLine);
}

std::int32_t MatrixLine::CurrentMask()
{
    return static_cast<std::int32_t>(GetParameter(mParamId).GetValue());
}

bool MatrixLine::IsUsable() const
{
    const juce::Component* parent = getParentComponent();
    return isEnabled() && (parent == nullptr || parent->isEnabled());
}

void MatrixLine::ParamChanged(std::uint32_t /*inId*/)
{
    repaint();
}

void MatrixLine::UpdateAfterChildrenLoading()
{
    if (!mAttributes.mMouseToParent)
        return;
    if (auto* parent = dynamic_cast<DeclarativeUI::ISmartComponentListener*>(getParentComponent()))
        AddListener(parent);
}

void MatrixLine::UpdateChildrenBounds()
{
    mCellSize = getHeight();
    mCellPitch = static_cast<float>(getWidth() - 2 * (getHeight() / 2))
                 / static_cast<float>(mAttributes.mColumns - 1);
    ParamChanged(mParamId);
}

void MatrixLine::PaintComponent(juce::Graphics& inGraphics)
{
    const std::int32_t value = CurrentMask();
    for (std::int32_t column = 0; column < mAttributes.mColumns; ++column)
    {
        if ((mAttributes.mMask & (1 << column)) == 0)
            continue;
        juce::Image* picture = GetImage((value & (1 << column)) != 0 ? kOnKey : kOffKey);
        if (picture == nullptr || !picture->isValid())
            continue;
        const int x = static_cast<int>(static_cast<float>(column) * mCellPitch);
        const int width = std::min(mCellSize, getWidth() - x);
        inGraphics.drawImage(*picture, x, 0, width, mCellSize, 0, 0, picture->getWidth(), picture->getHeight());
    }
}

std::int32_t MatrixLine::ColumnAt(int inX) const
{
    if (mCellPitch <= 0.0f)
        return -1;
    const auto column = static_cast<std::int32_t>(static_cast<float>(mCellSize / 4 + inX) / mCellPitch);
    // A click right of the last cell would shift a bit past the mask.
    return column >= 0 && column < mAttributes.mColumns ? column : -1;
}

void MatrixLine::mouseDown(const juce::MouseEvent& inEvent)
{
    if (!IsUsable())
        return;
    const std::int32_t column = ColumnAt(inEvent.x);
    if (column >= 0 && (mAttributes.mMask & (1 << column)) != 0)
    {
        mLastValue = CurrentMask() ^ (1 << column);
        DeclarativeUI::IParameterController& controller = GetParameter(mParamId);
        controller.BeginGesture();
        SetActiveNormalizedValue(static_cast<float>(mLastValue), true);
        controller.EndGesture();
    }
    SmartComponent::mouseDown(inEvent);
}

void MatrixLine::mouseMove(const juce::MouseEvent& inEvent)
{
    // The base tells the listeners of the move.
    if (IsUsable())
        SmartComponent::mouseMove(inEvent);
}

void MatrixLine::mouseEnter(const juce::MouseEvent& inEvent)
{
    if (mAttributes.mMouseToParent)
        SmartComponent::mouseEnter(inEvent);
}

void MatrixLine::mouseExit(const juce::MouseEvent& inEvent)
{
    if (mAttributes.mMouseToParent)
        SmartComponent::mouseExit(inEvent);
}

bool MatrixLine::IsHovered() const
{
    return isMouseOver(false);
}
} // namespace Brevoni::JuceBrevoniLib
