#include "widgets/selectors/PianoRoll.h"

#include "DeclarativeUI/smart/IParameterController.h"

#include <algorithm>
#include <cmath>

namespace Brevoni::JuceBrevoniLib
{
namespace
{
// Rows counted from the top end on a B: the rows of black keys.
bool IsBlackKeyRow(int inRow)
{
    const int fromTop = 11 - inRow % 12;
    return fromTop == 1 || fromTop == 3 || fromTop == 6 || fromTop == 8 || fromTop == 10;
}

juce::Colour Darkened(juce::Colour inColour)
{
    constexpr float kFactor = 0.8333333f;
    const auto scale = [](juce::uint8 inByte) { return static_cast<juce::uint8>(static_cast<float>(inByte) * kFactor); };
    return juce::Colour(scale(inColour.getRed()), scale(inColour.getGreen()), scale(inColour.getBlue()),
                        inColour.getAlpha());
}

// Engine blocks are drawn as they come: a value outside the row is kept at its edge,
// where converting it to a pixel is defined.
float WithinRow(float inValue, float inSteps)
{
    return std::isfinite(inValue) ? std::clamp(inValue, -1.0f, inSteps) : 0.0f;
}

juce::uint8 Opacity(float inValue)
{
    if (!(inValue > 0.0f))
        return 0;
    if (inValue >= 1.0f)
        return 255;
    return static_cast<juce::uint8>(inValue * 255.996f);
}
} // namespace

void PianoRoll::PaintComponent(juce::Graphics& inGraphics)
{
    const float stepWidth = static_cast<float>(getWidth()) / static_cast<float>(mAttributes.mSteps);
    const float rowHeight = static_cast<float>(getHeight()) / static_cast<float>(mAttributes.mRows);
    PaintBands(inGraphics, stepWidth, rowHeight);
    PaintLines(inGraphics, stepWidth, rowHeight);
    PaintNotes(inGraphics, stepWidth, rowHeight);
    PaintEditedNote(inGraphics, stepWidth, rowHeight);
    PaintRowEnds(inGraphics, stepWidth, rowHeight);
    if (!mOn)
    {
        inGraphics.setColour(mAttributes.mInactive);
        inGraphics.fillRect(getLocalBounds());
    }
}

void PianoRoll::PaintBands(juce::Graphics& inGraphics, float /*inStepWidth*/, float inRowHeight) const
{
    if (mAttributes.mSteps < 4)
        return;
    const int groups = mAttributes.mSteps / 4;
    const float groupWidth = static_cast<float>(getWidth()) / static_cast<float>(groups);
    for (int row = 0; row < mAttributes.mRows; ++row)
        for (int group = 0; group < groups; ++group)
        {
            juce::Colour colour = group % 2 == 0 ? mAttributes.mBackgroundDark : mAttributes.mBackgroundLight;
            if (mAttributes.mColourKeyRows && IsBlackKeyRow(row))
                colour = Darkened(colour);
            inGraphics.setColour(colour);
            inGraphics.fillRect(static_cast<float>(group) * groupWidth, static_cast<float>(row) * inRowHeight,
                                groupWidth, inRowHeight);
        }
}

void PianoRoll::PaintLines(juce::Graphics& inGraphics, float inStepWidth, float inRowHeight) const
{
    inGraphics.setColour(mAttributes.mLines);
    for (int step = 0; step < mAttributes.mSteps; ++step)
        inGraphics.fillRect(static_cast<int>(inStepWidth * static_cast<float>(step) + 0.5f), 0, 1, getHeight());
    for (int row = 0; row < mAttributes.mRows; ++row)
        inGraphics.fillRect(0, static_cast<int>(inRowHeight * static_cast<float>(row) + 0.5f), getWidth(), 1);
}

void PianoRoll::PaintNotes(juce::Graphics& inGraphics, float inStepWidth, float inRowHeight)
{
    const bool withText = mAttributes.mShowParamInStep && IsBound(kParam1);
    for (int row = 0; row < mAttributes.mRows; ++row)
        for (int step = 0; step < mAttributes.mSteps; ++step)
        {
            const int count = CellCount(row, step);
            if (count == 0)
                continue;
            const juce::Rectangle<float> note(static_cast<float>(step) * inStepWidth,
                                              static_cast<float>(row) * inRowHeight + 0.025f * inRowHeight,
                                              (static_cast<float>(count) - 0.05f) * inStepWidth, 0.95f * inRowHeight);
            std::string text;
            juce::Colour colour = mAttributes.mNotes;
            if (withText && !NoteText(Index(row, step), text, colour))
                continue;
            inGraphics.setColour(colour);
            inGraphics.fillRect(note);
            if (!withText)
                continue;
            inGraphics.setColour(GetTextColour());
            inGraphics.setFont(GetScaledFont());
            const juce::Rectangle<int> area(static_cast<int>(note.getX() + 0.1f * inStepWidth),
                                            static_cast<int>(note.getY()), static_cast<int>(0.8f * note.getWidth()),
                                            static_cast<int>(0.95f * inRowHeight));
            inGraphics.drawText(juce::String(text), area,
                                mAttributes.mParam1AsNote ? juce::Justification::topLeft
                                                          : juce::Justification::centred,
                                false);
        }
}

bool PianoRoll::NoteText(std::size_t inIndex, std::string& outText, juce::Colour& outColour)
{
    const float value = mParam1[inIndex];
    if (mAttributes.mParam1AsNote)
        outText = NoteName(value);
    else
    {
        const MappingTools::Mapping& mapping = GetParameter(RoleIds()[kParam1]).GetMapping();
        const float clamped = std::isfinite(value) ? std::clamp(value, 0.0f, 1.0f) : 0.0f;
        const long plain = std::lround(mapping.NormalizedToPlain(clamped));
        if (plain == 0)
            return false;
        outText = std::to_string(plain);
    }
    if (mAttributes.mParam2AsVelocity && IsBound(kParam2))
        outColour = outColour.withAlpha(Opacity(mParam2[inIndex]));
    return true;
}

void PianoRoll::PaintEditedNote(juce::Graphics& inGraphics, float inStepWidth, float inRowHeight) const
{
    if (!mAttributes.mStepEdit || !(mShownLength > 0.0f))
        return;
    const Cell edited = GetEditedCell();
    inGraphics.setColour(mAttributes.mEditedNote);
    inGraphics.drawRect(juce::Rectangle<float>(static_cast<float>(edited.mStep) * inStepWidth,
                                               static_cast<float>(edited.mRow) * inRowHeight + 0.025f * inRowHeight,
                                               (mShownLength - 0.05f) * inStepWidth, 0.95f * inRowHeight),
                        1.0f);
}

void PianoRoll::PaintRowEnds(juce::Graphics& inGraphics, float inStepWidth, float inRowHeight) const
{
    const int width = getWidth();
    for (int row = 0; row < mAttributes.mRows; ++row)
    {
        const auto index = static_cast<std::size_t>(row);
        const int top = static_cast<int>(static_cast<float>(row) * inRowHeight);
        const int height = static_cast<int>(static_cast<float>(row + 1) * inRowHeight) - top;
        const auto steps = static_cast<float>(mAttributes.mSteps);
        int marker = static_cast<int>(inStepWidth * std::max(WithinRow(mLoopLengths[index], steps), 0.0f));
        if (marker == width)
            --marker;
        inGraphics.setColour(mAttributes.mTrackLength);
        inGraphics.fillRect(marker, top, 1, height);
        if (marker + 1 < width)
        {
            inGraphics.setColour(mAttributes.mInactive);
            inGraphics.fillRect(marker + 1, top, width - marker - 1, height);
        }
        if (mRunning)
        {
            const int line = static_cast<int>(static_cast<float>(width) / static_cast<float>(mAttributes.mSteps)
                                                  * WithinRow(mCurrentSteps[index], steps)
                                              + 0.5f)
                             + static_cast<int>(inStepWidth * WithinRow(mPositionsInStep[index], 1.0f));
            inGraphics.setColour(mAttributes.mPlaybackLine);
            inGraphics.fillRect(line, top, 1, height);
        }
    }
}
} // namespace Brevoni::JuceBrevoniLib
