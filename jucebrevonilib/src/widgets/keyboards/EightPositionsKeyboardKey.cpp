#include "widgets/keyboards/EightPositionsKeyboardKey.h"

#include "look/AColour.h"
#include "look/BrevoniImageManager.h"
#include "DeclarativeUI/smart/IParameterController.h"
#include "widgets/keyboards/IKeyboard.h"

#include "basictools/CException.h"
#include "basictools/CLog.h"
#include "basictools/StringTools.h"

namespace Brevoni::JuceBrevoniLib
{
namespace
{
constexpr const char* kSizeMarker = "__SIZE__";
constexpr int kHitAlpha = 63;
} // namespace

EightPositionsKeyboardKey::EightPositionsKeyboardKey(const std::string& inName,
                                                     DeclarativeUI::IParameterControllerGenerator* inGenerator,
                                                     std::uint32_t inParamId, int inNote)
    : ButtonControlled(inName, true, inGenerator, inParamId), mNote(inNote)
{
    if (GetParameter(inParamId).IsDiscrete())
        throw CException("Do not use a discrete parameter for EightPositionsKeyboard keys - it makes the top part of "
                         "the keys inactive due to a velocity < 0.5",
                         "Brevoni::JuceBrevoniLib::EightPositionsKeyboardKey::EightPositionsKeyboardKey", __LINE__);
    SetHoverColour(juce::Colour(kUnsetColour));
    mClickOnMouseDown = true;
}

std::string EightPositionsKeyboardKey::GetKeyPositionImagePath(int inIndex) const
{
    if (inIndex < 0 || static_cast<std::size_t>(inIndex) >= mPositionPaths.size())
    {
        BREVONI_LOG("internal", CLog::kError,
                    "[EightPositionsKeyboard] Trying to access an element at an invalid position, mPositionPaths size : "
                        << mPositionPaths.size() << " , position : " << inIndex);
        return {};
    }
    const std::string& path = mPositionPaths[static_cast<std::size_t>(inIndex)];
    if (path.empty())
        BREVONI_LOG("internal", CLog::kError, "[EightPositionsKeyboard] Position path is an empty string");
    return ExpandConstants(path, {{kSizeMarker, BrevoniImageManager::GetInstance()->GetSizeFolder()}});
}

void EightPositionsKeyboardKey::UpdatePositionImage()
{
    const int index = (GetToggleState() ? 1 : 0) + 2 * (mLeftBlackPressed ? 1 : 0) + 4 * (mLeftWhitePressed ? 1 : 0);
    if (index == mPositionIndex && mPicture.isValid())
        return;
    mPositionIndex = index;
    ReloadPicture();
}

void EightPositionsKeyboardKey::ReloadPicture()
{
    const std::string path = GetKeyPositionImagePath(mPositionIndex);
    mPicture = path.empty() ? juce::Image() : BrevoniImageManager::GetInstance()->LoadImageFromFile(path);
    repaint();
}

void EightPositionsKeyboardKey::SetLeftWhitePressed(bool inPressed)
{
    if (inPressed == mLeftWhitePressed)
        return;
    mLeftWhitePressed = inPressed;
    UpdatePositionImage();
}

void EightPositionsKeyboardKey::SetLeftBlackPressed(bool inPressed)
{
    if (inPressed == mLeftBlackPressed)
        return;
    mLeftBlackPressed = inPressed;
    UpdatePositionImage();
}

void EightPositionsKeyboardKey::ApplyVelocity(int inVelocity)
{
    const float value = static_cast<float>(inVelocity) * IKeyboard::kVelocityStep;
    const std::uint32_t id = GetCurrentParamId();
    DeclarativeUI::IParameterController& parameter = GetParameter(id);
    BREVONI_LOG("gui_event", CLog::kNotice,
                "EightPositionsKeyboard key clicked, param:" << parameter.GetParamName() << " velocity:" << value);
    parameter.BeginGesture();
    parameter.SetNormalizedValue(value, true);
    parameter.EndGesture();
}

bool EightPositionsKeyboardKey::hitTest(int inX, int inY)
{
    BREVONI_LOG("gui_event", CLog::kNotice, "Down  on component " << getName().toStdString());
    if (!mPicture.isValid())
        return GetBackgroundColour().getAlpha() != 0;
    if (getWidth() <= 0 || getHeight() <= 0)
        return false;
    const auto x = static_cast<int>(static_cast<double>(mPicture.getWidth()) / getWidth() * inX);
    const auto y = static_cast<int>(static_cast<double>(mPicture.getHeight()) / getHeight() * inY);
    if (x < 0 || y < 0 || x >= mPicture.getWidth() || y >= mPicture.getHeight())
        return false;
    return mPicture.getPixelAt(x, y).getAlpha() > kHitAlpha;
}

// A press does not toggle the key: the keyboard hears of it and plays the note, and
// the key follows its parameter.
void EightPositionsKeyboardKey::mouseDown(const juce::MouseEvent& inEvent)
{
    SmartComponent::mouseDown(inEvent);
}

void EightPositionsKeyboardKey::mouseUp(const juce::MouseEvent& inEvent)
{
    SmartComponent::mouseUp(inEvent);
}

void EightPositionsKeyboardKey::PaintComponent(juce::Graphics& inGraphics)
{
    if (mPicture.isValid())
        inGraphics.drawImage(mPicture, getLocalBounds().toFloat());
}
} // namespace Brevoni::JuceBrevoniLib
