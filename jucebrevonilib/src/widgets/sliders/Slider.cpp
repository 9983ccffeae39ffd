#include "widgets/sliders/Slider.h"

#include "DeclarativeUI/smart/IParameterController.h"

#include "look/AColour.h"

#include "basictools/CException.h"
#include "basictools/StringTools.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <iostream>
#include <stdexcept>
#include <vector>

namespace Brevoni::JuceBrevoniLib
{
namespace
{
using DeclarativeUI::kNoParamId;

std::int32_t IndexOf(float inValue, std::int32_t inCount)
{
    if (inCount < 1)
        return 0;
    return std::clamp(static_cast<std::int32_t>(static_cast<float>(inCount) * inValue), 0, inCount - 1);
}

float IndexValue(std::int32_t inIndex, std::int32_t inCount)
{
    return inCount > 1 ? static_cast<float>(inIndex) / static_cast<float>(inCount - 1) : 0.0f;
}

float ReadBack(float inValue, int inDecimals)
{
    return std::strtof(FloatToStringWithPrecision(inValue, inDecimals).c_str(), nullptr);
}
} // namespace

Slider::Slider(const std::string& inTitle, const SliderAttributes& inAttributes,
               DeclarativeUI::IParameterControllerGenerator* inGenerator, std::uint32_t inParamId)
    : Slider(inTitle, inAttributes, inGenerator, ParamIds{inParamId})
{
}

Slider::Slider(const std::string& inTitle, const SliderAttributes& inAttributes,
               DeclarativeUI::IParameterControllerGenerator* inGenerator, const ParamIds& inIds)
    : SmartComponent(inTitle), IViewControlled(inGenerator, inIds, this), mAttributes(inAttributes),
      mResetTimer(*this)
{
    Init();
}

Slider::~Slider()
{
    mResetTimer.Stop();
    if (mNumberEditor != nullptr)
        mNumberEditor->removeListener(this);
}

void Slider::Init()
{
    if (mAttributes.mInnerWidth > 1.0f || mAttributes.mInnerWidth < 0.0f)
        mAttributes.mInnerWidth = 1.0f;
    mClickOnMouseDown = true;
    if (mAttributes.mStyle == kDraggableText)
    {
        setMouseCursor(juce::MouseCursor::UpDownResizeCursor);
        CreateNumberEditor();
    }
    else
        SetTooltipPopup(true); // the draggable number shows its value itself; every other look needs the tag
    RegisterSliderSlots();
    if (IsBound())
    {
        ReadDiscreteCount();
        const MappingTools::Mapping& own = GetParameter(kNoParamId).GetMapping();
        mMapping = MappingTools::Mapping(own.GetMin(), own.GetMax(), own.GetPrecision(), own.GetFineTunePrecision(),
                                         own.GetCurve());
        mGuiOldValueNormalized = GetPosition();
        SetFineTuneRemainderFromParameter();
        ParamChanged(kNoParamId);
    }
    if (mAttributes.mHasMapping)
        mMapping = MappingTools::Mapping(mAttributes.mMapping.GetMin(), mAttributes.mMapping.GetMax(), -1, -1,
                                         mAttributes.mMapping.GetCurve());
    if (mAttributes.mMappingPrecision != -1)
    {
        mMapping.SetPrecision(mAttributes.mMappingPrecision);
        mMapping.SetFineTunePrecision(mAttributes.mMappingPrecisionFineTune != -1
                                          ? mAttributes.mMappingPrecisionFineTune
                                          : mAttributes.mMappingPrecision);
    }
    if (mAttributes.mAutomaticResetMs != -1)
        mResetTimer.SetResetMs(mAttributes.mAutomaticResetMs);
    mUnboundedDrag = mAttributes.mUnboundedDrag;
}

void Slider::ReadDiscreteCount()
{
    if (IsDiscrete(kNoParamId))
    {
        mDiscreteCount = GetItemCount(kNoParamId);
        return;
    }
    mDiscreteCount = -1;
    if (mAttributes.mDiscreteValueOffset != 0)
        BREVONI_THROW("The slider attribute discrete-value-offset can be used only for discrete parameters.");
}

void Slider::SetFineTuneRemainderFromParameter()
{
    mFineTuneRemainder = mMapping.GetFineTuneRemainder(mMapping.NormalizedToPlain(GetNormalizedValue(kNoParamId)));
}

void Slider::RegisterSliderSlots()
{
    RegisterSignal("ValueScaledChanged", &mValueScaledChanged);
    RegisterSlot<void(int)>("Reverse", [this](int inValue) { mAttributes.mReversed = inValue > 0; });
    RegisterSlot<void(int)>("SetNbDiscretizationSteps", [this](int inSteps) { mDragSteps = inSteps; });
    RegisterSlot<void(const std::string&)>("SetImage",
                                           [this](const std::string& inPath) { AddImageStrip("image", inPath); });
}

// ---- Values and positions ----

// A slider over items stands on the item's stop, so that five stops over five items
// put each item at its own place.
float Slider::ValueToPosition(float inValue)
{
    float position = inValue;
    if (mDiscreteCount > 0)
    {
        const std::int32_t items = GetItemCount(kNoParamId);
        position = IndexValue(IndexOf(inValue, items), mDiscreteCount);
    }
    return mAttributes.mReversed ? 1.0f - position : position;
}

float Slider::GetPosition()
{
    return ValueToPosition(GetNormalizedValue(kNoParamId));
}

void Slider::SetPosition(float inPosition)
{
    const float position = mAttributes.mReversed ? 1.0f - inPosition : inPosition;
    float value = position;
    if (mDiscreteCount >= 1)
    {
        const std::int32_t index = IndexOf(position, mDiscreteCount);
        value = IndexValue(index, mDiscreteCount);
        if (auto* signal = GetDiscreteValueChangedSignal())
            (*signal)(index);
    }
    else if (mMapping.GetPrecision() != -1)
    {
        const float plain = mMapping.NormalizedToPlain(position);
        float rounded = 0.0f;
        if (mFineMode)
            rounded = ReadBack(plain, mMapping.GetFineTunePrecision());
        else
            rounded = ReadBack(plain, mMapping.GetPrecision()) + mFineTuneRemainder;
        value = mMapping.PlainToNormalized(rounded);
    }
    SetActiveNormalizedValue(value, true);
    const std::uint32_t id = GetParamIdFromIdx(std::max(GetCurrentIndex(), 0));
    mValueScaledChanged(static_cast<double>(id), static_cast<double>(mMapping.NormalizedToPlain(value)));
    if (auto* signal = GetValueChangedSignal())
        (*signal)(value);
    if (auto* signal = GetValueChangedWithIdSignal())
        (*signal)(static_cast<int>(id), value);
}

std::string Slider::GetParamValueText(std::int32_t inIndex)
{
    if (mDiscreteCount < 1)
    {
        const std::uint32_t id = inIndex < 0 ? kNoParamId : GetParamIdFromIdx(inIndex);
        const float plain = mMapping.NormalizedToPlain(GetNormalizedValue(id));
        const bool fine = mMapping.GetFineTuneRemainder(plain) != 0.0f;
        return FloatToStringWithPrecision(plain, fine ? mMapping.GetFineTunePrecision() : mMapping.GetPrecision());
    }
    return std::to_string(IndexOf(GetPosition(), GetItemCount(kNoParamId)) + mAttributes.mDiscreteValueOffset);
}

// ---- Binding ----

void Slider::ParamChanged(std::uint32_t /*inId*/)
{
    if (mAttributes.mStyle == kDraggableText)
    {
        if (mDiscreteCount > 0)
        {
            const std::vector<std::string> names = GetParameter(kNoParamId).GetItemNames();
            const auto index = static_cast<std::size_t>(IndexOf(GetPosition(), GetItemCount(kNoParamId)));
            if (index < names.size() && names[index] != GetText())
                SetText(names[index]);
        }
        repaint();
        return;
    }
    const std::int32_t frames = mAttributes.mImageStripFrames;
    if (frames <= 0)
    {
        mCurrentFrame = 1;
        repaint();
        return;
    }
    const std::int32_t frame = IndexOf(GetPosition(), frames) + 1;
    if (frame == mCurrentFrame)
        return;
    mCurrentFrame = frame;
    repaint();
}

void Slider::ParamChangedWithValue(std::uint32_t /*inId*/, float inValue)
{
    if (!mAttributes.mShowGhost)
        return;
    mGhostValue = inValue;
    if (inValue < 0.0f || mAttributes.mStyle == kDraggableText)
        return;
    mGhostFrame = mAttributes.mImageStripFrames > 0 ? IndexOf(inValue, mAttributes.mImageStripFrames) + 1 : 1;
    repaint();
}

// A parameter the generator could not find leaves the slider drawing nothing.
bool Slider::IsBound()
{
    return GetEntryCount() > 0 && GetController(static_cast<std::size_t>(std::max(GetCurrentIndex(), 0))) != nullptr;
}

bool Slider::IsAssigning()
{
    return GetEntryCount() > 0 && GetOverlay(0).IsActive();
}

// ---- Number editor ----

void Slider::CreateNumberEditor()
{
    mNumberEditor = std::make_unique<juce::TextEditor>(getName() + "_editor");
    mNumberEditor->setInputRestrictions(6, "-0.123456789");
    mNumberEditor->setSelectAllWhenFocused(true);
    mNumberEditor->setColour(juce::TextEditor::textColourId, juce::Colour(0xFFFF0000u));
    mNumberEditor->setColour(juce::TextEditor::highlightColourId, juce::Colour(0x66FF9900u));
    mNumberEditor->setColour(juce::TextEditor::outlineColourId, juce::Colour(0x00000000u));
    addChildComponent(mNumberEditor.get());
}

void Slider::ShowNumberEditor(bool inShow)
{
    if (mNumberEditor == nullptr)
        return;
    if (inShow)
    {
        if (mFocusedBackgroundColour != juce::Colour(kUnsetColour))
            mNumberEditor->setColour(juce::TextEditor::backgroundColourId, mFocusedBackgroundColour);
        mNumberEditor->setText(GetParamValueText(-1), true);
        mNumberEditor->setVisible(true);
        mNumberEditor->addListener(this);
        if (!isCurrentlyModal())
            enterModalState(false);
        mNumberEditor->grabKeyboardFocus();
        mNumberEditor->setCaretVisible(true);
        return;
    }
    if (mFocusedBackgroundColour != juce::Colour(kUnsetColour))
        mNumberEditor->setColour(juce::TextEditor::backgroundColourId, mBgColour);
    // Hiding the editor takes its focus away, which must not hide it a second time.
    mNumberEditor->removeListener(this);
    exitModalState(0);
    mNumberEditor->setVisible(false);
    mNumberEditor->setCaretVisible(false);
}

void Slider::WriteTypedNumber(const std::string& inText)
{
    try
    {
        float value = 0.0f;
        if (mDiscreteCount < 1)
            value = mMapping.PlainToNormalized(std::stof(inText));
        else
            value = IndexValue(std::max(std::stoi(inText) - mAttributes.mDiscreteValueOffset, 0), mDiscreteCount);
        SetPosition(ValueToPosition(value));
    }
    catch (const std::invalid_argument&)
    {
        std::cout << "std::invalid_argument" << std::endl;
    }
    catch (const std::out_of_range&)
    {
        std::cout << "std::out_of_range" << std::endl;
    }
}

void Slider::textEditorReturnKeyPressed(juce::TextEditor& inEditor)
{
    WriteTypedNumber(inEditor.getText().toStdString());
    ShowNumberEditor(false);
}

void Slider::textEditorEscapeKeyPressed(juce::TextEditor& /*inEditor*/)
{
    ShowNumberEditor(false);
}

void Slider::textEditorFocusLost(juce::TextEditor& /*inEditor*/)
{
    ShowNumberEditor(false);
}

void Slider::inputAttemptWhenModal()
{
    if (mNumberEditor != nullptr && mNumberEditor->isVisible())
        ShowNumberEditor(false);
}
} // namespace Brevoni::JuceBrevoniLib
