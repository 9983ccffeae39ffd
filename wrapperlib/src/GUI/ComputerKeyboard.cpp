#include "GUI/ComputerKeyboard.h"

#include "Preset/ProductIdentity.h"
#include "EditController/BaseController.h"
#include "VST3/ParametersModifierHelpers.h"
#include "windowing/KeyScanCode.h"

#include <algorithm>

namespace Brevoni::WrapperLib
{
namespace
{
constexpr int kNotesPerOctave = 12;
constexpr int kExtendedKeyCodes = 0x10000;
const int kPlayModifiers =
    juce::ModifierKeys::shiftModifier | juce::ModifierKeys::ctrlModifier | juce::ModifierKeys::altModifier;

bool ProductAllowsKeyboard()
{
    return JuceBrevoniLib::GetInstrumentTableEntry(JuceBrevoniLib::GetCurrentInstrumentIndex()).mComputerKeyboard;
}
} // namespace

ComputerKeyboard::ComputerKeyboard(BaseController* inController)
    : mController(inController),
      // A W S E D F T G Y H U J K O L of a QWERTY keyboard, from C.
      mKeys{{30, 48}, {17, 49}, {31, 50}, {18, 51}, {32, 52}, {33, 53}, {20, 54}, {34, 55},
            {21, 56}, {35, 57}, {22, 58}, {36, 59}, {37, 60}, {24, 61}, {38, 62}},
      mEnabledByHost(inController != nullptr && inController->GetHostName() == kStandaloneHostName),
      mEnabledByProduct(ProductAllowsKeyboard())
{
}

ComputerKeyboard::~ComputerKeyboard()
{
    stopTimer();
    mMouseHandler.ForgetKeyboard();
}

int ComputerKeyboard::ScanCodeOf(const juce::KeyPress& inKey)
{
    const int code = inKey.getKeyCode();
    if (code < 0 || code >= kExtendedKeyCodes)
        return Platform::kNoScanCode;
    const juce::juce_wchar character = inKey.getTextCharacter();
    return Platform::GetKeyScanCode(static_cast<uint32_t>(character != 0 ? character : code));
}

void ComputerKeyboard::ForgetController()
{
    ReleaseAll();
    mController = nullptr;
    mEnabledByHost = false;
}

bool ComputerKeyboard::IsActive() const
{
    return IsEnabled() && !juce::ModifierKeys::currentModifiers.testFlags(kPlayModifiers);
}

bool ComputerKeyboard::HandleKeyPress(const juce::KeyPress& inKey, int inScanCode)
{
    if (!IsActive() || inKey.getModifiers().testFlags(kPlayModifiers) || inScanCode == Platform::kNoScanCode)
        return false;
    if (inScanCode == kOctaveDownScanCode && ShiftOctave(-1))
        return true;
    if (inScanCode == kOctaveUpScanCode && ShiftOctave(1))
        return true;
    for (Key& key : mKeys)
    {
        if (key.mScanCode != inScanCode)
            continue;
        // The keyboard's own repeat of a held key.
        if (key.mHeld)
            return true;
        key.mHeld = true;
        key.mKeyCode = inKey.getKeyCode();
        mController->SetKeyboardNote(key.mBaseNote + kNotesPerOctave * mOctaveShift, true);
        if (!isTimerRunning())
            startTimer(kWatchMs);
        return true;
    }
    return false;
}

// Held notes end in the octave they were played in.
bool ComputerKeyboard::ShiftOctave(int inDelta)
{
    const int shift = mOctaveShift + inDelta;
    if (shift < kLowestOctaveShift || shift > kHighestOctaveShift)
        return false;
    ReleaseAll();
    mOctaveShift = shift;
    return true;
}

void ComputerKeyboard::ReleaseKeysNoLongerDown()
{
    if (!IsActive())
        return;
    for (Key& key : mKeys)
        if (key.mHeld && !juce::KeyPress::isKeyCurrentlyDown(key.mKeyCode))
            Release(key);
}

void ComputerKeyboard::ReleaseAll()
{
    if (!IsActive())
        return;
    for (Key& key : mKeys)
        if (key.mHeld)
            Release(key);
}

// Only held keys need the watch: it runs from the first press to the last release.
void ComputerKeyboard::Release(Key& ioKey)
{
    ioKey.mHeld = false;
    mController->SetKeyboardNote(ioKey.mBaseNote + kNotesPerOctave * mOctaveShift, false);
    if (std::none_of(mKeys.begin(), mKeys.end(), [](const Key& inKey) { return inKey.mHeld; }))
        stopTimer();
}

// A modal window takes the keys, and with them the view's news of their release.
void ComputerKeyboard::OnTimer()
{
    if (juce::ModalComponentManager::getInstance()->getNumModalComponents() > 0)
        ReleaseKeysNoLongerDown();
}
} // namespace Brevoni::WrapperLib
