#include "widgets/envelopes/BasicMultiPointEnvelopEditor.h"

#include "look/AColour.h"
#include "DeclarativeUI/builder/ComponentRegistry.h"
#include "DeclarativeUI/smart/IParameterController.h"
#include "DeclarativeUI/builder/ParametersAttributes.h"
#include "DeclarativeUI/builder/UIBuilder.h"

#include "basictools/CException.h"
#include "basictools/CLog.h"
#include "basictools/description/UIBuilderUtils.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <memory>
#include <stdexcept>

namespace Brevoni::JuceBrevoniLib
{
namespace
{
constexpr const char* kPointCountName = "EnvelopLastActivePointIndex";
// Searched inside the names, in role order after the point count.
constexpr const char* kRoleTexts[BasicMultiPointEnvelopEditor::kNbRoles]
    = {kPointCountName,   "Edited Point", "Edited X",    "Edited Y",         "Feedback Current Phase",
       "Current Phase Position", "Bipolar", "Added Point", "Removed Point", "LinkFirstAndLast",
       "Snap To Grid"};
constexpr const char* kRandomXPrefix = "RandX";
constexpr const char* kRandomYPrefix = "RandY";
constexpr std::size_t kRandomPrefixLength = 5;
constexpr std::array<int, 3> kGridSizes{128, 64, 32};
constexpr float kShownFillAlpha = 0.2f;
constexpr float kEditedFillAlpha = 0.1f;
constexpr juce::uint8 kInactiveAlpha = 0x33;

bool StartsWith(const std::string& inText, const char* inPrefix)
{
    return inText.rfind(inPrefix, 0) == 0;
}

bool Flag(const char* inName, const XMLNode& inElement, const XMLNode* inStyle, bool inDefault)
{
    const XMLAttribute* attribute = GetAttributeNode(inName, &inElement, inStyle);
    return attribute != nullptr ? GetBoolAttribute(attribute, inElement.name()) : inDefault;
}
} // namespace

BasicMultiPointEnvelopEditor::NotBendableSegment::NotBendableSegment(const std::string& inName,
                                                                     IMultiPointEnvelopeEditor* inEditor, int inIndex)
    : BendableSegment(inName, inEditor, inIndex)
{
    setInterceptsMouseClicks(false, false);
}

// ---- Creation ----

DeclarativeUI::SmartComponent* BasicMultiPointEnvelopEditor::CreateWith(DeclarativeUI::ComponentCreation& ioCreation,
                                                                        const EditorFactory& inFactory)
{
    UIBuildContext& context = ioCreation.mBuilder.GetContext();
    const DeclarativeUI::ParametersAttributes parameters
        = DeclarativeUI::GetParametersAttributes(ioCreation.mElement, ioCreation.mTitle, context);
    ioCreation.mBuildChildren = false;
    std::unique_ptr<BasicMultiPointEnvelopEditor> editor
        = inFactory(ioCreation.mTitle, &ioCreation.mBuilder, parameters.mIds);
    editor->ReadAttributes(ioCreation.mElement, context);
    return editor.release();
}

DeclarativeUI::SmartComponent* BasicMultiPointEnvelopEditor::Create(DeclarativeUI::ComponentCreation& ioCreation)
{
    return CreateWith(ioCreation, [](const std::string& inName,
                                     DeclarativeUI::IParameterControllerGenerator* inGenerator, const ParamIds& inIds) {
        return std::make_unique<BasicMultiPointEnvelopEditor>(inName, inGenerator, inIds);
    });
}

BasicMultiPointEnvelopEditor::BasicMultiPointEnvelopEditor(const std::string& inName,
                                                           DeclarativeUI::IParameterControllerGenerator* inGenerator,
                                                           const ParamIds& inIds)
    : IMultiPointEnvelopeEditor(inName), IViewControlled(inGenerator, inIds, this)
{
    mRoles.fill(-1);
    setMouseCursor(juce::MouseCursor::CrosshairCursor);
    RegisterSlot<void(int)>("ShowRandom", [this](int inShow) {
        if (mShowRandom == (inShow != 0))
            return;
        mShowRandom = inShow != 0;
        BuildPoints(false);
    });
    RegisterSignal("SendLastPtPosition", &mSendLastPtPosition);
    RegisterSlot<void()>("LastPtPositionAsked", [this] { SendLastPointPosition(); });
    RegisterSlot<void(int, int)>("Status", [this](int inEditor, int inStatus) {
        if (inEditor + 1 == mDisplayIndex)
            SetStatus(inStatus);
    });
    RegisterSlot<void(double, double)>("SetGridSize", [this](double inSize, double) { SetGridSize(inSize); });
    RegisterSlot<void()>("ResetEditedPoint", [this] { SelectPoint(1, true); });
}

BasicMultiPointEnvelopEditor::~BasicMultiPointEnvelopEditor()
{
    mGestures.CloseAll();
    for (int index = 0; BendableSegment* segment = GetSegmentComponent(index); ++index)
        segment->removeMouseListener(&mSegmentGestures);
}

void BasicMultiPointEnvelopEditor::EndGestures()
{
    mGestures.CloseAll();
    mInPointGesture = false;
}

void BasicMultiPointEnvelopEditor::ReadAttributes(const XMLNode& inElement, const Brevoni::UIBuildContext& inContext)
{
    IMultiPointEnvelopeEditor::ReadAttributes(inElement, inContext);
    FindRoles(getName().toStdString());
    ReadOwnAttributes(inElement, inContext);
    BuildParamTables(getName().toStdString());
}

std::string BasicMultiPointEnvelopEditor::NameAt(int inPosition)
{
    const DeclarativeUI::IParameterController* controller = ControllerAt(inPosition);
    return controller != nullptr ? controller->GetDescriptorName() : std::string();
}

void BasicMultiPointEnvelopEditor::FindRoles(const std::string& inTitle)
{
    const int count = static_cast<int>(GetEntryCount());
    for (int position = 0; position < count; ++position)
    {
        const std::string name = NameAt(position);
        if (name == kPointCountName)
        {
            mRoles[kPointCount] = position;
            continue;
        }
        const auto* role = std::find_if(std::begin(kRoleTexts) + 1, std::end(kRoleTexts), [&name](const char* inText) {
            return name.find(inText) != std::string::npos;
        });
        if (role != std::end(kRoleTexts))
            mRoles[static_cast<std::size_t>(role - std::begin(kRoleTexts))] = position;
        else if (StartsWith(name, kRandomXPrefix) || StartsWith(name, kRandomYPrefix))
            FindRandomRole(name, position, inTitle);
    }
}

void BasicMultiPointEnvelopEditor::FindRandomRole(const std::string& inName, int inPosition,
                                                  const std::string& inTitle)
{
    int point = 0;
    try
    {
        point = std::stoi(inName.substr(kRandomPrefixLength));
    }
    catch (const std::exception&)
    {
        BREVONI_THROW(inTitle + ": no point number in the parameter name " + inName);
    }
    if (mRandomTable.empty())
        mRandomTable.assign(static_cast<std::size_t>(2 * std::max(mMaxPoints, 0)), -1);
    if (point < 1 || point > mMaxPoints)
        return;
    const bool isY = StartsWith(inName, kRandomYPrefix);
    mRandomTable[static_cast<std::size_t>(2 * (point - 1) + (isY ? 1 : 0))] = inPosition;
}

void BasicMultiPointEnvelopEditor::ReadOwnAttributes(const XMLNode& inElement,
                                                     const Brevoni::UIBuildContext& inContext)
{
    const XMLNode* style = GetPredefinedStyleNode(inElement.first_attribute("predefined-style"),
                                                  inContext.mPredefinedStyles, inContext.mStringConstants);
    mDisplayIndex = GetIntAttribute("index", &inElement, style, 1, inContext, INT_MAX);
    mHasTension = Flag("has-tension", inElement, style, false);
    mDisplayColour = GetColourAttributeOrDefault("display-color", &inElement, style, mDisplayColour, inContext);
    mHighlightColour = GetColourAttributeOrDefault("hl-color", &inElement, style, mHighlightColour, inContext);
    mLinkActive = Flag("link-first-last", inElement, style, false);
    mZeroFirstLast = Flag("zero-first-last", inElement, style, false);
    mZeroLastY = Flag("zero-last-y", inElement, style, false);
    mShowRandom = Flag("show-random", inElement, style, false);
    mDisplayGrid = Flag("display-grid", inElement, style, false);
    // A tolerance beyond half a cell would snap everything: the default stays then.
    const std::optional<double> magnetism = GetOptionalDoubleAttribute("magnetism", &inElement, style, inContext);
    if (magnetism && *magnetism >= 0.0 && *magnetism <= 0.5)
        mMagnetism = static_cast<float>(*magnetism);
    if (mRoles[kSnap] >= 0)
    {
        ThrowIfAttributeMissing(GetAttributeNode("grid-size", &inElement, style), __FILE__, __LINE__, "grid-size", "");
        mGridSize = GetIntAttribute("grid-size", &inElement, style, mGridSize, inContext, INT_MAX);
    }
    if (const XMLAttribute* invert = GetAttributeNode("invert-link-param", &inElement, style))
        mInvertedLink = GetBoolAttributeWithConstants(invert, inElement.name(), inContext.mNumericConstants);
    mNormalColour = mSegmentColour;
}

void BasicMultiPointEnvelopEditor::BuildParamTables(const std::string& inTitle)
{
    const int count = static_cast<int>(GetEntryCount());
    const int pointEntries = std::min(2 * mMaxPoints, count);
    if (pointEntries < 4)
        throw std::logic_error("BasicMultiPointEnvelopEditor needs at least 2 points");
    const int segmentEntries = mHasTension ? std::clamp(count - 2 * mMaxPoints, 0, mMaxPoints - 1) : 0;
    if (mHasTension && segmentEntries == 0)
        throw std::logic_error("BasicMultiPointEnvelopEditor needs at least 1 segment");
    // A short list would leave points or bends without a parameter to read.
    if (pointEntries < 2 * mMaxPoints || (mHasTension && segmentEntries < mMaxPoints - 1))
        BREVONI_THROW(inTitle + ": " + std::to_string(2 * mMaxPoints) + " point parameters"
                      + (mHasTension ? " and " + std::to_string(mMaxPoints - 1) + " bend parameters" : "")
                      + " needed, " + std::to_string(count) + " given");
    mNbSegmentParams = segmentEntries;
}

// ---- Parameter access ----

float BasicMultiPointEnvelopEditor::IndexFraction(int inIndex, int inCount)
{
    return inCount > 1 ? static_cast<float>(inIndex) / static_cast<float>(inCount - 1) : 0.0f;
}

DeclarativeUI::IParameterController* BasicMultiPointEnvelopEditor::ControllerAt(int inPosition)
{
    if (inPosition < 0 || inPosition >= static_cast<int>(GetEntryCount()))
        return nullptr;
    return GetController(static_cast<std::size_t>(inPosition));
}

float BasicMultiPointEnvelopEditor::ValueAt(int inPosition, float inDefault)
{
    const DeclarativeUI::IParameterController* controller = ControllerAt(inPosition);
    return controller != nullptr ? controller->GetValue() : inDefault;
}

int BasicMultiPointEnvelopEditor::DiscreteIndexAt(int inPosition)
{
    const DeclarativeUI::IParameterController* controller = ControllerAt(inPosition);
    return controller != nullptr ? controller->GetDiscreteIndex() : 0;
}

void BasicMultiPointEnvelopEditor::WriteAt(int inPosition, float inValue)
{
    DeclarativeUI::IParameterController* controller = ControllerAt(inPosition);
    if (controller == nullptr)
        return;
    if (mInPointGesture)
        mGestures.Open(*controller);
    controller->SetNormalizedValue(inValue, false);
}

void BasicMultiPointEnvelopEditor::WriteIndexAt(int inPosition, int inIndex)
{
    const DeclarativeUI::IParameterController* controller = ControllerAt(inPosition);
    if (controller != nullptr)
        WriteAt(inPosition, IndexFraction(inIndex, controller->GetItemCount()));
}

bool BasicMultiPointEnvelopEditor::IsAt(int inPosition, std::uint32_t inId) const
{
    return inPosition >= 0 && inPosition < static_cast<int>(GetEntryCount()) && GetParamIdFromIdx(inPosition) == inId;
}

int BasicMultiPointEnvelopEditor::GetRandomPosition(int inEntry) const
{
    if (inEntry < 0 || inEntry >= static_cast<int>(mRandomTable.size()))
        return -1;
    return mRandomTable[static_cast<std::size_t>(inEntry)];
}

// ---- The model ----

int BasicMultiPointEnvelopEditor::GetNumberOfPoints()
{
    // Without a count parameter every bound point is shown.
    if (mRoles[kPointCount] < 0)
        return mMaxPoints;
    return DiscreteIndexAt(mRoles[kPointCount]) + 1;
}

float BasicMultiPointEnvelopEditor::GetPointX(int inIndex)
{
    return ValueAt(2 * inIndex, 0.0f);
}

float BasicMultiPointEnvelopEditor::GetPointY(int inIndex)
{
    return ValueAt(2 * inIndex + 1, 0.0f);
}

float BasicMultiPointEnvelopEditor::GetSegmentCurve(int inIndex)
{
    if (!mHasTension || inIndex < 0 || inIndex >= mNbSegmentParams)
        return kStraightCurve;
    return ValueAt(2 * mMaxPoints + inIndex, kStraightCurve);
}

float BasicMultiPointEnvelopEditor::GetPointRandomX(int inIndex)
{
    return ValueAt(GetRandomPosition(2 * inIndex), 0.0f);
}

float BasicMultiPointEnvelopEditor::GetPointRandomY(int inIndex)
{
    return ValueAt(GetRandomPosition(2 * inIndex + 1), 0.0f);
}

float BasicMultiPointEnvelopEditor::SnapToGrid(float inX) const
{
    const auto cells = static_cast<float>(mGridSize);
    const float cell = inX * cells;
    const float nearest = std::round(cell);
    return (std::abs(nearest - cell) < mMagnetism ? nearest : cell) / cells;
}

float BasicMultiPointEnvelopEditor::PixelToX(int inPixelX, int /*inSegment*/)
{
    if (getWidth() <= 0)
        return 0.0f;
    const float x = static_cast<float>(inPixelX) / static_cast<float>(getWidth());
    return mSnapActive && mGridSize > 0 ? SnapToGrid(x) : x;
}

float BasicMultiPointEnvelopEditor::PixelToY(int inPixelY)
{
    const int pointSize = GetPointSize();
    const int levelHeight = getHeight() - pointSize;
    // An editor no taller than its points has no levels to tell apart.
    if (levelHeight <= 0)
        return 0.0f;
    return 1.0f - static_cast<float>(inPixelY - pointSize / 2) / static_cast<float>(levelHeight);
}

int BasicMultiPointEnvelopEditor::XToPixel(int inIndex)
{
    return static_cast<int>(static_cast<float>(getWidth()) * mX[static_cast<std::size_t>(inIndex)]);
}

int BasicMultiPointEnvelopEditor::YToPixel(int inIndex)
{
    const int pointSize = GetPointSize();
    return static_cast<int>((1.0f - mY[static_cast<std::size_t>(inIndex)])
                                * static_cast<float>(getHeight() - pointSize)
                            + static_cast<float>(pointSize / 2));
}

void BasicMultiPointEnvelopEditor::CommitPoint(int inIndex)
{
    if (inIndex < 0 || inIndex >= mMaxPoints)
        return;
    const auto slot = static_cast<std::size_t>(inIndex);
    WriteAt(2 * inIndex, mX[slot]);
    WriteAt(2 * inIndex + 1, mY[slot]);
    if (inIndex == mSelected)
        WriteEditedXY();
}

void BasicMultiPointEnvelopEditor::WriteEditedXY()
{
    if (mSelected < 0 || mSelected >= mCount)
        return;
    WriteAt(mRoles[kEditedX], mX[static_cast<std::size_t>(mSelected)]);
    WriteAt(mRoles[kEditedY], mY[static_cast<std::size_t>(mSelected)]);
}

void BasicMultiPointEnvelopEditor::CommitNumberOfPoints()
{
    WriteAt(mRoles[kPointCount], IndexFraction(mCount - 1, mMaxPoints));
}

void BasicMultiPointEnvelopEditor::CommitSegment(int inIndex)
{
    if (mHasTension && inIndex >= 0 && inIndex < mNbSegmentParams)
        WriteAt(2 * mMaxPoints + inIndex, mCurves[static_cast<std::size_t>(inIndex)]);
}

void BasicMultiPointEnvelopEditor::CommitPointRandomness(int inIndex)
{
    if (inIndex < 0 || inIndex >= mMaxPoints)
        return;
    WriteAt(GetRandomPosition(2 * inIndex), mRandomX[static_cast<std::size_t>(inIndex)]);
    WriteAt(GetRandomPosition(2 * inIndex + 1), mRandomY[static_cast<std::size_t>(inIndex)]);
}

void BasicMultiPointEnvelopEditor::OnPointInserted(int inIndex)
{
    WriteAt(mRoles[kAddedPoint], IndexFraction(inIndex + 1, mMaxPoints));
}

void BasicMultiPointEnvelopEditor::OnPointRemoved(int inIndex)
{
    WriteAt(mRoles[kRemovedPoint], IndexFraction(inIndex + 1, mMaxPoints));
}

bool BasicMultiPointEnvelopEditor::CanRemoveLastPoint(int /*inIndex*/, bool /*inNotify*/)
{
    return !(mConstrainedLastPoint || mLinkActive || mZeroFirstLast || mZeroLastY);
}

// ---- Editing ----

void BasicMultiPointEnvelopEditor::MovePoint(int inPixelX, int inPixelY, int inIndex, bool inCommitNow,
                                             bool inMoveFollowing)
{
    const int last = LastIndex();
    if (mZeroFirstLast && (inIndex == 0 || inIndex == last))
        return;
    IMultiPointEnvelopeEditor::MovePoint(inPixelX, inPixelY, inIndex, inCommitNow, inMoveFollowing);
    if (mLinkActive && last > 0 && (inIndex == 0 || inIndex == last))
    {
        const int other = inIndex == 0 ? last : 0;
        mY[static_cast<std::size_t>(other)] = mY[static_cast<std::size_t>(inIndex)];
        WriteAt(2 * other + 1, mY[static_cast<std::size_t>(other)]);
        UpdatePointPosition(other);
    }
    if (mZeroLastY && inIndex == last)
    {
        mY[static_cast<std::size_t>(last)] = 0.0f;
        WriteAt(2 * last + 1, 0.0f);
        UpdatePointPosition(last);
    }
}

void BasicMultiPointEnvelopEditor::RefreshPoint(int inIndex)
{
    CommitPoint(inIndex);
    UpdatePointPosition(inIndex);
    NotifyPointMoved(inIndex);
}

void BasicMultiPointEnvelopEditor::SetBipolar(bool inBipolar)
{
    IMultiPointEnvelopeEditor::SetBipolar(inBipolar);
    if (!mZeroFirstLast || mCount <= 0)
        return;
    for (int index : {0, LastIndex()})
    {
        mY[static_cast<std::size_t>(index)] = ZeroLevel();
        RefreshPoint(index);
    }
}

void BasicMultiPointEnvelopEditor::SelectPoint(int inIndex, bool inNotify)
{
    IMultiPointEnvelopeEditor::SelectPoint(inIndex, inNotify);
    if (inNotify)
        WriteEditedPoint();
    if (isShowing())
        WriteEditedXY();
}

void BasicMultiPointEnvelopEditor::WriteEditedPoint()
{
    if (mRoles[kEditedPoint] < 0)
        return;
    WriteIndexAt(mRoles[kEditedPoint], mSelected);
    if (auto* signal = GetDiscreteValueChangedSignal())
        (*signal)(mSelected);
}

BendableSegment* BasicMultiPointEnvelopEditor::CreateSegment(const std::string& inName, int inIndex)
{
    if (!mHasTension)
        return new NotBendableSegment(inName, this, inIndex);
    BendableSegment* segment = IMultiPointEnvelopeEditor::CreateSegment(inName, inIndex);
    segment->addMouseListener(&mSegmentGestures, false);
    return segment;
}

int BasicMultiPointEnvelopEditor::ClampPointX(int inIndex, int inPixelX, bool inFreeEnd)
{
    const int width = getWidth();
    if (mSnapActive && mGridSize > 0 && width > 0)
        inPixelX = static_cast<int>(static_cast<float>(width)
                                    * SnapToGrid(static_cast<float>(inPixelX) / static_cast<float>(width)));
    return IMultiPointEnvelopeEditor::ClampPointX(inIndex, inPixelX, inFreeEnd);
}

// Bending a segment makes its start point the edited one.
void BasicMultiPointEnvelopEditor::UpdateSegmentCurve(int inIndex)
{
    IMultiPointEnvelopeEditor::UpdateSegmentCurve(inIndex);
    mSavedSelection = inIndex;
    SelectPoint(inIndex, true);
}

void BasicMultiPointEnvelopEditor::UpdatePointPosition(int inIndex)
{
    IMultiPointEnvelopeEditor::UpdatePointPosition(inIndex);
    const int segments = mCount - 1;
    if (segments <= 0)
        return;
    for (int segment : {inIndex - 1, inIndex})
    {
        const int wrapped = ((segment % segments) + segments) % segments;
        if (GetSegmentComponent(wrapped) != nullptr)
            UpdateSegmentPosition(wrapped);
    }
}

void BasicMultiPointEnvelopEditor::NotifyPointMoved(int inIndex)
{
    if (inIndex < mCount)
        IMultiPointEnvelopeEditor::NotifyPointMoved(inIndex);
}

// ---- Status ----

void BasicMultiPointEnvelopEditor::SetStatus(int inStatus)
{
    mStatus = inStatus;
    const bool edited = inStatus == kEdited;
    if (!edited)
        EndGestures();
    if (inStatus != kInactive)
        toFront(false);
    else
        toBack();
    SetEditable(edited);
    mDrawGlow = edited;
    mDrawAlpha = inStatus != kInactive;
    switch (inStatus)
    {
        case kInactive:
            mSegmentColour = mHighlightColour.withAlpha(kInactiveAlpha);
            break;
        case kShown:
            mSegmentColour = mDisplayColour;
            mFillAlpha = kShownFillAlpha;
            break;
        case kHighlighted:
            mSegmentColour = mHighlightColour;
            mFillAlpha = kShownFillAlpha;
            break;
        default:
            mSegmentColour = mNormalColour;
            mFillAlpha = kEditedFillAlpha;
            WriteEditedXY();
            break;
    }
    setInterceptsMouseClicks(edited, edited);
    repaint();
}

void BasicMultiPointEnvelopEditor::SetGridSize(double inSize)
{
    if (std::isnan(inSize))
    {
        BREVONI_LOG("gui", CLog::kError, "SetGridSize: not a number, the grid keeps its " << mGridSize << " cells");
        return;
    }
    // Clamped before the conversion: an integer cannot hold every double.
    const float scaled = std::clamp(static_cast<float>(inSize) * 3.0f, 0.0f, 2.0f);
    mGridSize = kGridSizes[static_cast<std::size_t>(scaled)];
    repaint();
}

float BasicMultiPointEnvelopEditor::GetLastPointPosition()
{
    const DraggablePoint* last = GetPointComponent(LastIndex());
    if ((mStatus != kHighlighted && mStatus != kEdited) || !isVisible() || last == nullptr || getWidth() <= 0)
        return 0.0f;
    return static_cast<float>(last->getX() + last->getWidth()) / static_cast<float>(getWidth());
}

void BasicMultiPointEnvelopEditor::SendLastPointPosition()
{
    if ((mStatus == kHighlighted || mStatus == kEdited) && isVisible() && GetPointComponent(LastIndex()) != nullptr)
        mSendLastPtPosition(static_cast<double>(GetLastPointPosition()));
}

// ---- Gestures ----

void BasicMultiPointEnvelopEditor::OnPointDoubleClick(DraggablePoint* /*inPoint*/, int inIndex,
                                                      const juce::MouseEvent& /*inEvent*/)
{
    if (inIndex < 0 || inIndex >= mCount)
        return;
    mY[static_cast<std::size_t>(inIndex)] = ZeroLevel();
    RefreshPoint(inIndex);
    const int last = LastIndex();
    if (mLinkActive && last > 0 && (inIndex == 0 || inIndex == last))
    {
        const int other = inIndex == 0 ? last : 0;
        mY[static_cast<std::size_t>(other)] = ZeroLevel();
        RefreshPoint(other);
    }
}

// A point drag opens the gestures of what it writes, closed together at mouse-up.
void BasicMultiPointEnvelopEditor::OnPointMouseDown(DraggablePoint* inPoint, int inIndex, juce::Point<int> inCentre,
                                                    const juce::MouseEvent& inEvent)
{
    mInPointGesture = true;
    IMultiPointEnvelopeEditor::OnPointMouseDown(inPoint, inIndex, inCentre, inEvent);
}

void BasicMultiPointEnvelopEditor::OnPointMouseUp(DraggablePoint* inPoint, int inIndex, juce::Point<int> inCentre,
                                                  const juce::MouseEvent& inEvent)
{
    IMultiPointEnvelopeEditor::OnPointMouseUp(inPoint, inIndex, inCentre, inEvent);
    EndGestures();
}
} // namespace Brevoni::JuceBrevoniLib
