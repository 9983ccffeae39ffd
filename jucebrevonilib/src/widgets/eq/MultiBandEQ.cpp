#include "widgets/eq/MultiBandEQ.h"

#include "look/AColour.h"
#include "DeclarativeUI/builder/ComponentRegistry.h"
#include "DeclarativeUI/smart/IParameterController.h"
#include "DeclarativeUI/builder/ParametersAttributes.h"
#include "DeclarativeUI/builder/UIBuilder.h"

#include "basictools/CException.h"
#include "basictools/CLog.h"
#include "basictools/description/UIBuilderUtils.h"

#include <algorithm>
#include <cmath>
#include <locale>
#include <map>
#include <sstream>
#include <stdexcept>
#include <utility>

namespace Brevoni::JuceBrevoniLib
{
namespace
{
constexpr std::size_t kMaxBandParams = 4;
// The handles' side and the curve's thickness at the panel's largest size, 200%; the
// view's scale brings them to the size shown. A handle draws its rest size, 10.4
// pixels, on the side it has at 100%.
constexpr int kPointSize = 64;
constexpr int kPointSizeAt100 = 32;
constexpr float kCurveThickness = 4.0f;
constexpr float kResponseFloor = 1.0e-6f;

const std::map<std::string, int> kBandTypes{
    {"LowShelf", Band::kLowShelf}, {"HiShelf", Band::kHighShelf}, {"Peak", Band::kPeak}};

int ReadBandType(const XMLNode& inElement, const UIBuildContext& inContext)
{
    const std::string type = GetStringAttribute("type", &inElement, nullptr, inContext.mStringConstants, "band");
    const auto found = kBandTypes.find(type);
    if (found == kBandTypes.end())
        BREVONI_THROW("[MultiBandEQ] Unknown band type : " + type + ".");
    return found->second;
}

// The band's own value scales, by attribute: the plain values at evenly spaced
// positions of the role's parameter, separated by spaces.
constexpr std::pair<const char*, Band::Role> kScaleAttributes[]{
    {"freq-scale", Band::kFreq}, {"gain-scale", Band::kGain}, {"q-scale", Band::kQ}};

std::vector<float> ReadScale(const XMLAttribute& inAttribute)
{
    std::istringstream words(inAttribute.value());
    words.imbue(std::locale::classic());
    std::vector<float> values;
    for (float value = 0.0f; words >> value;)
        values.push_back(value);
    if (!words.eof())
        BREVONI_THROW(std::string("[MultiBandEQ] Unreadable ") + inAttribute.name() + " : " + inAttribute.value()
                      + ".");
    return values;
}

void RequireRole(const std::vector<std::string>& inNames, const std::string& inRole)
{
    if (std::find(inNames.begin(), inNames.end(), inRole) == inNames.end())
        BREVONI_THROW("[MultiBandEQ] Unable to find mandatory parameter(s) : " + inRole + ".");
}
} // namespace

DeclarativeUI::SmartComponent* MultiBandEQ::Create(DeclarativeUI::ComponentCreation& ioCreation)
{
    UIBuildContext& context = ioCreation.mBuilder.GetContext();
    XMLNode& element = ioCreation.mElement;
    ioCreation.mBuildChildren = false;
    const DeclarativeUI::ParamList given(
        DeclarativeUI::GetParametersAttributes(element, ioCreation.mTitle, context));
    auto equaliser = std::make_unique<MultiBandEQ>(ioCreation.mTitle, &ioCreation.mBuilder,
                                                   given.AddRoleNames({"EditedBand"}));
    const XMLNode* style = GetPredefinedStyleNode(element.first_attribute("predefined-style"),
                                                  context.mPredefinedStyles, context.mStringConstants);
    equaliser->mGridColour
        = GetColourAttributeOrDefault("grid-color", &element, style, equaliser->mGridColour, context);
    equaliser->ReadPointStyle(element, context);
    for (XMLNode* band = element.first_node("band"); band != nullptr; band = band->next_sibling("band"))
        equaliser->AddBand(*band, context);
    equaliser->CheckEditedBand();
    return equaliser.release();
}

void MultiBandEQ::RegisterElements(DeclarativeUI::ComponentRegistry& ioRegistry)
{
    ioRegistry.Register("multibandeq", Create);
}

MultiBandEQ::MultiBandEQ(const std::string& inName, DeclarativeUI::IParameterControllerGenerator* inGenerator,
                         DeclarativeUI::ParamList&& inParams)
    : SmartComponent(inName), IViewControlledWithParamList(inGenerator, this, std::move(inParams)),
      mGenerator(inGenerator)
{
    RegisterSlot<void(const std::string&)>("SetPointsColor",
                                           [this](const std::string& inText) { SetPointsColor(inText); });
}

// The bands go before the points they report through, which the component base
// deletes with the other children.
MultiBandEQ::~MultiBandEQ() = default;

void MultiBandEQ::AddBand(XMLNode& inElement, Brevoni::UIBuildContext& ioContext)
{
    const DeclarativeUI::ParametersAttributes record
        = DeclarativeUI::GetParametersAttributes(inElement, getName().toStdString(), ioContext);
    ParamIds ids = DeclarativeUI::ListedParamIds(record);
    std::vector<std::string> names = record.mIds.empty() ? std::vector<std::string>{record.mName} : record.mNames;
    if (ids.size() > kMaxBandParams)
        BREVONI_THROW("[MultiBandEQ] Too many parameters for a band.");
    if (ids.empty())
        names.clear();
    RequireRole(names, "Freq");
    RequireRole(names, "Gain");
    const int type = ReadBandType(inElement, ioContext);

    const auto index = static_cast<int>(mBands.size());
    auto* point = new DraggablePoint(std::to_string(index) + getName().toStdString(), this, index, {0, 0});
    point->mBaseSize = kPointSizeAt100;
    addChildComponent(point);
    AddChild(point);
    mPoints.push_back(point);
    mBands.push_back(std::make_unique<Band>(type, this, index, mGenerator, point, ids, names));
    Band& band = *mBands.back();
    for (const auto& [name, role] : kScaleAttributes)
        if (const XMLAttribute* scale = inElement.first_attribute(name))
            band.SetScale(role, ReadScale(*scale));
    band.SetColumnFrequencies(mColumnFrequencies);
    band.Recompute(false);
    for (std::size_t role = 0; role < Band::kNbRoles; ++role)
        band.ParamChanged(band.GetRoleId(static_cast<Band::Role>(role)));
    BandChanged(band, index);
}

void MultiBandEQ::CheckEditedBand()
{
    const std::uint32_t id = RoleIds()[kEditedBand];
    if (id == DeclarativeUI::kNoParamId)
        return;
    const std::int32_t values = GetDiscreteStepsCount(id);
    if (values != static_cast<std::int32_t>(mBands.size()))
        BREVONI_THROW("multibandeq " + getName().toStdString() + ": the number of bands ("
                      + std::to_string(mBands.size()) + ") must match the number of values in the EditedBand param ("
                      + std::to_string(values) + ").");
}

void MultiBandEQ::SetPointsColor(const std::string& inText)
{
    juce::Colour colour;
    try
    {
        colour = juce::Colour(static_cast<juce::uint32>(std::stoul(inText, nullptr, 16)));
    }
    catch (const std::logic_error& inError)
    {
        // A slot has no caller to report to: the text is logged and the colour kept.
        BREVONI_LOG("gui", CLog::kError,
                    getName().toStdString() << ": SetPointsColor needs a hexadecimal colour, not \"" << inText << "\" ("
                              << inError.what() << ")");
        return;
    }
    mPointStyle.mColour = colour;
    for (DraggablePoint* point : mPoints)
        if (point->mColour != colour)
        {
            point->mColour = colour;
            point->repaint();
        }
}

// ---- Response ----

void MultiBandEQ::ComputeColumns()
{
    const int width = getWidth();
    mColumnFrequencies.clear();
    mMinorGrid.clear();
    mMajorGrid.clear();
    // One column has no span to spread the axis over.
    if (width >= 2)
    {
        mColumnFrequencies.resize(static_cast<std::size_t>(width));
        float decade = kMinFrequency;
        float previous = kMinFrequency;
        for (int column = 0; column < width; ++column)
        {
            const float frequency = mFrequencyMapping.NormalizedToPlain(float(column) / float(width - 1));
            mColumnFrequencies[static_cast<std::size_t>(column)] = frequency;
            if (std::floor(frequency / decade) != std::floor(previous / decade))
            {
                mMinorGrid.push_back(column);
                if (frequency / decade >= 10.0f)
                {
                    mMajorGrid.push_back(column);
                    decade *= 10.0f;
                }
            }
            previous = frequency;
        }
    }
    for (const std::unique_ptr<Band>& band : mBands)
    {
        band->SetColumnFrequencies(mColumnFrequencies);
        band->Recompute(false);
    }
}

void MultiBandEQ::ComputeResponse()
{
    std::vector<float> response(mColumnFrequencies.size(), 1.0f);
    for (const std::unique_ptr<Band>& band : mBands)
    {
        const std::vector<float>& gains = band->GetGains();
        if (!band->IsActive() || gains.size() != response.size())
            continue;
        for (std::size_t column = 0; column < response.size(); ++column)
            response[column] *= gains[column];
    }
    const float height = float(std::max(0, getHeight() - 1));
    mColumnYs.resize(response.size());
    for (std::size_t column = 0; column < response.size(); ++column)
    {
        const float level = 20.0f * std::log10(std::max(response[column], kResponseFloor));
        mColumnYs[column] = (1.0f - (level + kDbRange) / (2.0f * kDbRange)) * height;
    }
}

float MultiBandEQ::GainToY(float inGainDb) const
{
    return (1.0f - (inGainDb + kDbRange) / (2.0f * kDbRange)) * float(getHeight() - 1);
}

void MultiBandEQ::PlacePoint(std::size_t inIndex)
{
    if (inIndex >= mBands.size())
        return;
    const Band& band = *mBands[inIndex];
    DraggablePoint& point = *mPoints[inIndex];
    point.setVisible(band.IsActive());
    if (!band.IsActive())
        return;
    const float x = float(getWidth() - 1) * mFrequencyMapping.PlainToNormalized(band.GetFrequency());
    point.SetPosition(juce::roundToInt(x), juce::roundToInt(GainToY(band.GetGain())));
}

void MultiBandEQ::BandChanged(Band& /*inBand*/, int inIndex)
{
    ComputeResponse();
    if (inIndex >= 0)
        PlacePoint(static_cast<std::size_t>(inIndex));
    repaint();
}

// ---- Layout and painting ----

void MultiBandEQ::UpdateChildrenBounds()
{
    SmartComponent::UpdateChildrenBounds();
    ComputeColumns();
    ComputeResponse();
    SizeAndPlacePoints();
}

void MultiBandEQ::SizeAndPlacePoints()
{
    mPointsScale = GetScale();
    const int side = static_cast<int>(float(kPointSize) * float(mPointsScale));
    for (DraggablePoint* point : mPoints)
        point->setSize(side, side);
    for (std::size_t index = 0; index < mPoints.size(); ++index)
        PlacePoint(index);
}

void MultiBandEQ::PaintComponent(juce::Graphics& inGraphics)
{
    // The panel's first size need not change the editor's bounds, and a new view scale
    // reaches it only here: the handles follow it before they are drawn.
    if (GetScale() != mPointsScale)
        SizeAndPlacePoints();
    if (mColumnYs.size() < 2)
        return;
    const int width = getWidth();
    const int height = getHeight();
    inGraphics.fillAll(GetBackgroundColour());
    inGraphics.setColour(mGridColour);
    inGraphics.fillRect(0, height / 2 - 1, width, 2);
    for (const int column : mMajorGrid)
        if (column >= 1)
            inGraphics.fillRect(column, 0, 1, height);
    const auto minorAlpha = static_cast<juce::uint8>(std::min(255, juce::roundToInt(mGridColour.getAlpha() / 2.0f)));
    inGraphics.setColour(mGridColour.withAlpha(minorAlpha));
    for (const int column : mMinorGrid)
        if (column >= 1 && !std::binary_search(mMajorGrid.begin(), mMajorGrid.end(), column))
            inGraphics.fillRect(column, 0, 1, height);
    juce::Path curve;
    curve.startNewSubPath(0.0f, mColumnYs.front());
    for (std::size_t column = 1; column < mColumnYs.size(); ++column)
        curve.lineTo(float(column), mColumnYs[column]);
    inGraphics.setColour(GetForegroundColour());
    inGraphics.strokePath(curve, juce::PathStrokeType(kCurveThickness * float(GetScale())));
}

// ---- Points ----

void MultiBandEQ::OnPointMouseDown(DraggablePoint* /*inPoint*/, int inIndex, juce::Point<int> inCentre,
                                   const juce::MouseEvent& inEvent)
{
    if (inEvent.mods.isRightButtonDown())
        mRightPress = inCentre;
    const std::uint32_t edited = RoleIds()[kEditedBand];
    if (edited == DeclarativeUI::kNoParamId || !IsBand(inIndex))
        return;
    DeclarativeUI::IParameterController& controller = GetParameter(edited);
    controller.BeginGesture();
    SetDiscreteValue(edited, inIndex, true);
    controller.EndGesture();
}

void MultiBandEQ::OnPointDragged(DraggablePoint* /*inPoint*/, int inIndex, juce::Point<int> inCentre,
                                 const juce::MouseEvent& inEvent)
{
    if (!IsBand(inIndex))
        return;
    Band& band = *mBands[static_cast<std::size_t>(inIndex)];
    if (inEvent.mods.isLeftButtonDown())
    {
        const int width = static_cast<int>(mColumnFrequencies.size());
        const int height = getHeight();
        if (width < 2 || height < 2)
            return;
        const float frequency = mColumnFrequencies[static_cast<std::size_t>(std::clamp(inCentre.x, 0, width - 1))];
        const float position = 1.0f - float(std::clamp(inCentre.y, 0, height - 1)) / float(height - 1);
        band.SetFreqAndGain(frequency, mGainMapping.NormalizedToPlain(position));
    }
    else if (inEvent.mods.isRightButtonDown())
        band.OffsetNormalizedQ(float(inCentre.y - mRightPress.y));
}

void MultiBandEQ::OnPointMouseUp(DraggablePoint* /*inPoint*/, int inIndex, juce::Point<int> /*inCentre*/,
                                 const juce::MouseEvent& /*inEvent*/)
{
    if (IsBand(inIndex))
        mBands[static_cast<std::size_t>(inIndex)]->CloseGestures();
}

void MultiBandEQ::OnPointDoubleClick(DraggablePoint* /*inPoint*/, int inIndex, const juce::MouseEvent& /*inEvent*/)
{
    if (!IsBand(inIndex))
        return;
    Band& band = *mBands[static_cast<std::size_t>(inIndex)];
    band.SetFreqAndGain(band.GetFrequency(), 0.0f);
    band.CloseGestures();
}
} // namespace Brevoni::JuceBrevoniLib
