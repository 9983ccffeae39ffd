#include "widgets/curves/NoteCurveEditor.h"

#include "DeclarativeUI/builder/ComponentRegistry.h"
#include "DeclarativeUI/smart/IParameterController.h"
#include "DeclarativeUI/builder/ParametersAttributes.h"
#include "DeclarativeUI/builder/UIBuilder.h"
#include "DeclarativeUI/signals/ScopedFlag.h"
#include "widgets/envelopes/BendableSegment.h"
#include "widgets/envelopes/CurvedSegment.h"

#include "basictools/CException.h"
#include "basictools/CLog.h"
#include "basictools/description/UIBuilderUtils.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <memory>

namespace Brevoni::JuceBrevoniLib
{
namespace
{
constexpr std::size_t kCurvePosition = NoteCurveEditor::kNbNotes;
constexpr std::size_t kTablePosition = kCurvePosition + 1;
constexpr int kMinPoints = 2;
constexpr float kLastNote = 127.0f;
constexpr int kBarHalfWidth = 4;

const DeclarativeUI::IViewControlled::ParamIds& CheckedIds(const DeclarativeUI::IViewControlled::ParamIds& inIds)
{
    if (inIds.size() <= kCurvePosition)
        BREVONI_THROW("Note curve editor - Wrong number of parameters");
    return inIds;
}

std::size_t PositionOf(const std::vector<std::uint32_t>& inIds, std::uint32_t inId)
{
    return static_cast<std::size_t>(std::find(inIds.begin(), inIds.end(), inId) - inIds.begin());
}

std::size_t SizeOf(const DeclarativeUI::ParamDataRef& inData)
{
    return static_cast<std::size_t>(std::max(inData.mSize, 0));
}

// A block too short to hold a curve is left aside, never read past its end.
std::optional<NoteCurveData> ReadCurve(const std::uint8_t* inData, std::size_t inSize)
{
    std::optional<NoteCurveData> curve = NoteCurveData::Read(inData, inSize);
    if (!curve)
        BREVONI_LOG("preset", CLog::kError,
                    "Note curve editor : curve data of " << inSize << " bytes ignored, " << NoteCurveData::kSize
                                                         << " needed");
    return curve;
}

int NoteColumn(std::size_t inNote, int inWidth)
{
    return static_cast<int>(float(inNote) / kLastNote * float(inWidth));
}
} // namespace

// ---- Creation ----

DeclarativeUI::SmartComponent* NoteCurveEditor::Create(DeclarativeUI::ComponentCreation& ioCreation)
{
    UIBuildContext& context = ioCreation.mBuilder.GetContext();
    const DeclarativeUI::ParametersAttributes parameters
        = DeclarativeUI::GetParametersAttributes(ioCreation.mElement, ioCreation.mTitle, context);
    auto editor = std::make_unique<NoteCurveEditor>(ioCreation.mTitle, &ioCreation.mBuilder, parameters.mIds);
    editor->ReadAttributes(ioCreation.mElement, context);
    return editor.release();
}

void NoteCurveEditor::RegisterElements(DeclarativeUI::ComponentRegistry& ioRegistry)
{
    ioRegistry.Register("notecurveeditor", Create);
}

NoteCurveEditor::NoteCurveEditor(const std::string& inName, DeclarativeUI::IParameterControllerGenerator* inGenerator,
                                 const ParamIds& inIds)
    : IMultiPointEnvelopeEditor(inName), IViewControlled(inGenerator, CheckedIds(inIds), this), mIds(inIds),
      mNoteIds(inIds.begin(), inIds.begin() + kNbNotes), mNoteLevels(kNbNotes, 0)
{
    mBlock.mCount = kMinPoints;
    mBlock.mX[1] = 1.0f;
    mBipolar = true;
    mConstrainedLastPoint = true;
    setMouseCursor(juce::MouseCursor::CrosshairCursor);
}

NoteCurveEditor::~NoteCurveEditor()
{
    stopTimer();
}

void NoteCurveEditor::ReadAttributes(const XMLNode& inElement, const UIBuildContext& inContext)
{
    IMultiPointEnvelopeEditor::ReadAttributes(inElement, inContext);
    const XMLNode* style = GetPredefinedStyleNode(inElement.first_attribute("predefined-style"),
                                                  inContext.mPredefinedStyles, inContext.mStringConstants);
    // A note curve is bipolar unless its description says otherwise.
    if (GetAttributeNode("bipolar", &inElement, style) == nullptr)
        mBipolar = true;
    const std::optional<double> send = GetOptionalDoubleAttribute("send-to-processor", &inElement, style, inContext);
    if (send)
        mSendToProcessor = *send > 0.0;
    const std::size_t used = mSendToProcessor ? kTablePosition + 1 : kTablePosition;
    if (mIds.size() < used)
        BREVONI_THROW("Note curve editor - Wrong number of parameters");
    for (std::size_t position = 0; position < used; ++position)
        if (GetController(position) == nullptr)
            BREVONI_THROW("Note curve editor - Unknown parameter " + std::to_string(mIds[position]));
    const DeclarativeUI::ParamDataRef stored = GetController(kCurvePosition)->GetDataValue();
    if (const std::optional<NoteCurveData> curve = ReadCurve(stored.mData, SizeOf(stored)))
        mBlock = *curve;
}

// ---- The model ----

// A damaged block may claim any count: the points read are those the block and the
// editor both hold.
int NoteCurveEditor::GetNumberOfPoints()
{
    const int most = std::max(std::min(static_cast<int>(NoteCurveData::kMaxPoints), mMaxPoints), kMinPoints);
    return std::clamp(static_cast<int>(mBlock.mCount), kMinPoints, most);
}

float NoteCurveEditor::GetPointX(int inIndex)
{
    return inIndex >= 0 && inIndex < int(NoteCurveData::kMaxPoints) ? mBlock.mX[std::size_t(inIndex)] : 0.0f;
}

float NoteCurveEditor::GetPointY(int inIndex)
{
    return inIndex >= 0 && inIndex < int(NoteCurveData::kMaxPoints) ? mBlock.mY[std::size_t(inIndex)] : 0.0f;
}

float NoteCurveEditor::GetSegmentCurve(int inIndex)
{
    if (mMaxTension == 0.0f || inIndex < 0 || inIndex >= int(mBlock.mBend.size()))
        return 0.0f;
    return (mBlock.mBend[std::size_t(inIndex)] + mMaxTension) / (2.0f * mMaxTension);
}

float NoteCurveEditor::PixelToX(int inPixelX, int /*inSegment*/)
{
    return getWidth() > 0 ? float(inPixelX) / float(getWidth()) : 0.0f;
}

float NoteCurveEditor::PixelToY(int inPixelY)
{
    const int size = GetPointSize();
    const int travel = getHeight() - size;
    return travel > 0 ? float(inPixelY - size / 2) / float(travel) : 0.0f;
}

int NoteCurveEditor::XToPixel(int inIndex)
{
    if (inIndex < 0 || inIndex >= mCount)
        return 0;
    return static_cast<int>(float(getWidth()) * mX[std::size_t(inIndex)]);
}

int NoteCurveEditor::YToPixel(int inIndex)
{
    if (inIndex < 0 || inIndex >= mCount)
        return 0;
    const int size = GetPointSize();
    return static_cast<int>(float(getHeight() - size) * mY[std::size_t(inIndex)] + float(size / 2));
}

void NoteCurveEditor::CommitPoint(int /*inIndex*/)
{
    CommitFrom(0);
}

void NoteCurveEditor::CommitSegment(int /*inIndex*/)
{
    CommitFrom(0);
}

void NoteCurveEditor::CommitFrom(int /*inIndex*/)
{
    SendCurve();
}

// Both segments of the point follow it, so that their handles stay on the curve.
void NoteCurveEditor::NotifyPointMoved(int inIndex)
{
    if (inIndex < 0 || inIndex >= mCount)
        return;
    UpdateSegmentPosition(std::max(inIndex - 1, 0));
    if (inIndex + 1 < mCount)
        UpdateSegmentPosition(inIndex);
    IMultiPointEnvelopeEditor::NotifyPointMoved(inIndex);
}

// ---- Writing ----

void NoteCurveEditor::Write(std::size_t inPosition, const void* inData, std::size_t inSize)
{
    DeclarativeUI::IParameterController* controller = GetController(inPosition);
    mGestures.Open(*controller);
    controller->SetDataValue(inData, inSize, false);
}

void NoteCurveEditor::SendCurve()
{
    const ScopedFlag writing(mWriting);
    NoteCurveData curve;
    const int count = std::min(GetNumberOfPointComponents(), static_cast<int>(NoteCurveData::kMaxPoints));
    curve.mCount = count;
    for (int index = 0; index < count; ++index)
    {
        curve.mX[std::size_t(index)] = mX[std::size_t(index)];
        curve.mY[std::size_t(index)] = mY[std::size_t(index)];
    }
    for (int index = 0; index + 1 < count; ++index)
        if (GetSegmentComponent(index) != nullptr)
            curve.mBend[std::size_t(index)] = mMaxTension * (2.0f * mCurves[std::size_t(index)] - 1.0f);
    mBlock = curve;
    const NoteCurveData::Bytes bytes = curve.Write();
    Write(kCurvePosition, bytes.data(), bytes.size());
    SendToProcessor(count);
}

void NoteCurveEditor::SendToProcessor(int inCount)
{
    if (!mSendToProcessor || inCount < kMinPoints)
        return;
    const auto count = static_cast<std::size_t>(inCount);
    const std::vector<float> x(mBlock.mX.begin(), mBlock.mX.begin() + std::ptrdiff_t(count));
    const std::vector<float> y(mBlock.mY.begin(), mBlock.mY.begin() + std::ptrdiff_t(count));
    const std::vector<float> bends(mBlock.mBend.begin(), mBlock.mBend.begin() + std::ptrdiff_t(count - 1));
    const std::array<float, kNbNotes> table = ComputeTable(x, y, bends);
    std::array<std::uint8_t, kTableSize> bytes{};
    for (std::size_t note = 0; note < kNbNotes; ++note)
    {
        const auto word = std::bit_cast<std::uint32_t>(table[note]);
        for (std::size_t byte = 0; byte < 4; ++byte)
            bytes[4 * note + byte] = std::uint8_t(word >> (8 * byte));
    }
    Write(kTablePosition, bytes.data(), bytes.size());
}

// The curve is followed in its own values, note k standing at k / 127 of the axis and
// y growing downwards, so that the table matches the drawn curve at any size.
std::array<float, NoteCurveEditor::kNbNotes> NoteCurveEditor::ComputeTable(const std::vector<float>& inX,
                                                                           const std::vector<float>& inY,
                                                                           const std::vector<float>& inBends)
{
    std::array<float, kNbNotes> table{};
    const std::size_t count = std::min(inX.size(), inY.size());
    if (count == 0)
        return table;
    for (std::size_t note = 0; note < kNbNotes; ++note)
    {
        const float position = float(note) / kLastNote;
        std::size_t next = 0;
        while (next < count && inX[next] <= position)
            ++next;
        float level = 0.0f;
        if (next == 0)
            level = inY.front();
        else if (next == count)
            level = inY[count - 1];
        else
        {
            const std::size_t from = next - 1;
            const float bend = from < inBends.size() ? inBends[from] : 0.0f;
            level = GetCurvedSegmentValue(inX[from], inY[from], inX[next], inY[next], position, bend);
        }
        table[note] = 1.0f - std::clamp(level, 0.0f, 1.0f);
    }
    return table;
}

// ---- Reading ----

bool NoteCurveEditor::ConsumeGuiData(const std::uint8_t* inData, std::size_t inSize)
{
    std::optional<NoteCurveData> curve = ReadCurve(inData, inSize);
    if (!curve)
        return false;
    bool sound = true;
    if (curve->mCount <= 1)
    {
        BREVONI_LOG("preset", CLog::kError, "Note curve editor : corrupted preset data");
        curve->mCount = kMinPoints;
        const NoteCurveData::Bytes repaired = curve->Write();
        const ScopedFlag writing(mWriting);
        GetController(kCurvePosition)->SetDataValue(repaired.data(), repaired.size(), false);
        sound = false;
    }
    mBlock = *curve;
    BuildPoints(false);
    return sound;
}

void NoteCurveEditor::ParamChanged(std::uint32_t inId)
{
    if (inId == mIds[kCurvePosition])
    {
        if (mWriting)
            return;
        const DeclarativeUI::ParamDataRef data = GetController(kCurvePosition)->GetDataValue();
        ConsumeGuiData(data.mData, SizeOf(data));
        return;
    }
    if (const std::size_t note = PositionOf(mNoteIds, inId); note < kNbNotes)
        NoteChanged(note);
}

void NoteCurveEditor::NoteChanged(std::size_t inNote)
{
    const float value = GetController(inNote)->GetNormalizedValue();
    if (value <= 0.0f || value > 1.0f)
        return;
    // Only a full-scale note raises a solid bar; any other only glows.
    mNoteLevels[inNote] = getHeight() * static_cast<int>(value);
    mNoteFades.Start(inNote);
    if (!isTimerRunning())
        startTimer(NoteFades::kTimerMs);
    repaint();
}

void NoteCurveEditor::OnTimer()
{
    if (!mNoteFades.Tick())
        stopTimer();
    repaint();
}

// ---- Gestures ----

void NoteCurveEditor::OnPointDragged(DraggablePoint* inPoint, int inIndex, juce::Point<int> inCentre,
                                     const juce::MouseEvent& inEvent)
{
    IMultiPointEnvelopeEditor::OnPointDragged(inPoint, inIndex, inCentre, inEvent);
    CommitFrom(0);
}

void NoteCurveEditor::OnPointMouseUp(DraggablePoint* inPoint, int inIndex, juce::Point<int> inCentre,
                                     const juce::MouseEvent& inEvent)
{
    IMultiPointEnvelopeEditor::OnPointMouseUp(inPoint, inIndex, inCentre, inEvent);
    mGestures.CloseAll();
}

// ---- Painting ----

std::vector<NoteCurveEditor::OctaveMark> NoteCurveEditor::OctaveMarks()
{
    std::vector<OctaveMark> marks;
    for (int note = 0; note < int(kNbNotes); note += 12)
        marks.push_back({note, "C" + std::to_string(note / 12 - 2)});
    return marks;
}

void NoteCurveEditor::PaintComponent(juce::Graphics& inGraphics)
{
    PaintOctaveMarks(inGraphics);
    PaintNoteBars(inGraphics);
    PaintEnvelope(inGraphics);
}

void NoteCurveEditor::PaintOctaveMarks(juce::Graphics& inGraphics)
{
    const int width = getWidth();
    const int height = getHeight();
    const float h = float(height);
    const juce::Colour lines = mSegmentColour.withMultipliedAlpha(0.5f);
    inGraphics.setFont(mFont.withHeight(0.05f * h));
    for (const OctaveMark& mark : OctaveMarks())
    {
        const int x = NoteColumn(std::size_t(mark.mNote), width);
        if (mark.mNote != 0)
        {
            inGraphics.setColour(lines);
            for (int y = 0; y < height; y += 2)
                inGraphics.fillRect(x, y, 1, 1);
        }
        const int side = static_cast<int>(0.083f * h);
        inGraphics.setColour(GetTextColour());
        inGraphics.drawText(juce::String(mark.mLabel),
                            juce::Rectangle<int>(static_cast<int>(float(x) + 0.01f * float(width)),
                                                 static_cast<int>(0.87f * h), side, side),
                            juce::Justification::bottomLeft, false);
    }
}

// A played note lights nine columns, brightest in the middle; a full-scale one stands
// as a bar from the bottom, every other fades upwards from where the bar would end.
void NoteCurveEditor::PaintNoteBars(juce::Graphics& inGraphics)
{
    const int width = getWidth();
    const float height = float(getHeight());
    for (std::size_t note = 0; note < kNbNotes; ++note)
    {
        const int fade = mNoteFades.Get(note);
        if (fade <= 0)
            continue;
        const int column = NoteColumn(note, width);
        const float top = height - float(mNoteLevels[note]) + 0.5f;
        for (int offset = -kBarHalfWidth; offset <= kBarHalfWidth; ++offset)
        {
            const float strength = float(kBarHalfWidth + 1 - std::abs(offset)) * float(fade) * 0.01f;
            const juce::Colour colour = mSegmentColour.withAlpha(std::clamp(strength * strength, 0.0f, 1.0f));
            const float x = float(column + offset);
            if (top < height)
            {
                inGraphics.setColour(colour);
                inGraphics.fillRect(juce::Rectangle<float>(x, top, 1.0f, height - top));
            }
            if (top > 0.0f)
            {
                inGraphics.setGradientFill(
                    juce::ColourGradient(colour, x, top, colour.withAlpha(0.0f), x, 0.0f, false));
                inGraphics.fillRect(juce::Rectangle<float>(x, 0.0f, 1.0f, std::min(top, height)));
            }
        }
    }
}
} // namespace Brevoni::JuceBrevoniLib
