#include "widgets/envelopes/MsegPresetBrowser.h"

#include "DeclarativeUI/builder/ComponentRegistry.h"
#include "DeclarativeUI/smart/IParameterController.h"
#include "DeclarativeUI/builder/ParametersAttributes.h"
#include "DeclarativeUI/builder/UIBuilder.h"
#include "dialogs/MessagePopup.h"

#include "basictools/CException.h"

#include <algorithm>
#include <stdexcept>

namespace Brevoni::JuceBrevoniLib
{
namespace
{
constexpr const char* kLocation = "jucebrevonilib/src/widgets/MsegPresetBrowser";
constexpr const char* kMessagePopupName = "MessagePopup";

void SetEnabledIfChanged(juce::Component& ioComponent, bool inEnabled)
{
    if (ioComponent.isEnabled() != inEnabled)
        ioComponent.setEnabled(inEnabled);
}
} // namespace

void MsegPresetBrowser::RegisterElements(DeclarativeUI::ComponentRegistry& ioRegistry)
{
    ioRegistry.Register("msegpresetbrowser", Create);
}

DeclarativeUI::SmartComponent* MsegPresetBrowser::Create(DeclarativeUI::ComponentCreation& ioCreation)
{
    const DeclarativeUI::ParametersAttributes parameters
        = DeclarativeUI::GetParametersAttributes(ioCreation.mElement, ioCreation.mTitle, ioCreation.mBuilder.GetContext());
    return new MsegPresetBrowser(ioCreation.mTitle, &ioCreation.mBuilder, parameters.mId);
}

MsegPresetBrowser::MsegPresetBrowser(const std::string& inName,
                                     DeclarativeUI::IParameterControllerGenerator* inGenerator, std::uint32_t inParamId)
    : SmartComponent(inName), IViewControlled(inGenerator, inParamId, this), ISmartComponentListener(inName)
{
    RegisterSignal("PresetLoaded", &mPresetLoaded);
    ParamChanged(DeclarativeUI::kNoParamId);
}

MsegPresetBrowser::~MsegPresetBrowser()
{
    ForgetButtons();
}

// ---- After loading ----

void MsegPresetBrowser::UpdateAfterChildrenLoading()
{
    SmartComponent::UpdateAfterChildrenLoading();
    ForgetButtons();
    const std::string name = getName().toStdString();
    mScrollLeft = GetChild(name + "_ScrollLeft", false);
    if (mScrollLeft == nullptr)
        throw CException("Mseg Preset Browser : No left scroll button defined", kLocation, __LINE__);
    mScrollRight = GetChild(name + "_ScrollRight", false);
    if (mScrollRight == nullptr)
    {
        mScrollLeft = nullptr;
        throw CException("Mseg Preset Browser : No right scroll button defined", kLocation, __LINE__);
    }
    mScrollLeft->AddListener(this);
    mScrollRight->AddListener(this);
    CollectNumbered("_Slot", mSlots, false);
    CollectNumbered("_Preset", mPresetButtons, true);
}

void MsegPresetBrowser::CollectNumbered(const std::string& inSuffix, std::vector<DeclarativeUI::SmartComponent*>& outList,
                                        bool inListen)
{
    outList.clear();
    const std::string prefix = getName().toStdString() + inSuffix;
    for (int number = 1;; ++number)
    {
        DeclarativeUI::SmartComponent* child = GetChild(prefix + std::to_string(number), false);
        if (child == nullptr)
            return;
        if (inListen)
            child->AddListener(this);
        outList.push_back(child);
    }
}

void MsegPresetBrowser::InitAfterAllGUILoaded(DeclarativeUI::SmartComponent* inRoot)
{
    if (mManager == nullptr)
        throw CException("Mseg Preset Browser : no manager linked.", kLocation, __LINE__);
    const std::size_t presets = mManager->GetFactoryNames().size() + mManager->GetUserNames().size();
    if (presets != mPresetButtons.size())
        throw CException("Mseg Preset Browser : Number of buttons and presets don't match.", kLocation, __LINE__);
    mMessagePopup
        = inRoot != nullptr ? dynamic_cast<MessagePopup*>(inRoot->GetChild(kMessagePopupName, true)) : nullptr;
    if (mMessagePopup == nullptr)
        throw std::runtime_error(std::string("Mandatory component ") + kMessagePopupName + " not found");
    Layout();
}

void MsegPresetBrowser::ForgetButtons()
{
    for (DeclarativeUI::SmartComponent* button : mPresetButtons)
        button->RemoveListener(this);
    for (DeclarativeUI::SmartComponent* button : {mScrollLeft, mScrollRight})
        if (button != nullptr)
            button->RemoveListener(this);
    mPresetButtons.clear();
    mScrollLeft = nullptr;
    mScrollRight = nullptr;
}

void MsegPresetBrowser::OnComponentDeleted(DeclarativeUI::SmartComponent* /*inComponent*/)
{
    mPresetButtons.clear();
    mScrollLeft = nullptr;
    mScrollRight = nullptr;
}

// ---- Target and clicks ----

void MsegPresetBrowser::ParamChanged(std::uint32_t /*inId*/)
{
    mTarget = GetParameter(DeclarativeUI::kNoParamId).GetDiscreteIndex() - 1;
}

void MsegPresetBrowser::onSmartComponentClicked(DeclarativeUI::SmartComponent* inComponent,
                                                const juce::MouseEvent& /*inEvent*/)
{
    if (inComponent == nullptr)
        return;
    if (inComponent == mScrollLeft)
        return ScrollLeft();
    if (inComponent == mScrollRight)
        return ScrollRight();
    const auto found = std::find(mPresetButtons.begin(), mPresetButtons.end(), inComponent);
    if (found != mPresetButtons.end())
        LoadPreset(static_cast<std::size_t>(found - mPresetButtons.begin()));
}

void MsegPresetBrowser::ScrollLeft()
{
    if (mOffset <= 0)
        return;
    --mOffset;
    Layout();
}

// With more slots than presets the window never moves.
bool MsegPresetBrowser::CanScrollRight() const
{
    return mOffset + static_cast<int>(mSlots.size()) < static_cast<int>(mPresetButtons.size());
}

void MsegPresetBrowser::ScrollRight()
{
    if (!CanScrollRight())
        return;
    ++mOffset;
    Layout();
}

// The parameter's first index chooses no block: a click then loads nothing.
void MsegPresetBrowser::LoadPreset(std::size_t inIndex)
{
    if (mManager == nullptr || mTarget < 0)
        return;
    if (mManager->LoadPreset(inIndex, static_cast<std::size_t>(mTarget)))
    {
        mPresetLoaded();
        return;
    }
    ShowLoadError();
}

void MsegPresetBrowser::ShowLoadError()
{
    if (mMessagePopup == nullptr)
        return;
    mMessagePopup->Reset();
    mMessagePopup->SetTitle("Error");
    mMessagePopup->SetMessage(mManager->GetErrorText());
    mMessagePopup->SetButton(0, "Ok", [] {}, true);
    mMessagePopup->SwitchToVisible("");
}

// ---- Layout ----

void MsegPresetBrowser::UpdateChildrenBounds()
{
    SmartComponent::UpdateChildrenBounds();
    if (!mSlots.empty() && !mPresetButtons.empty() && mScrollLeft != nullptr && mScrollRight != nullptr)
        Layout();
}

void MsegPresetBrowser::Layout()
{
    const int slots = static_cast<int>(mSlots.size());
    for (int index = 0; index < static_cast<int>(mPresetButtons.size()); ++index)
    {
        DeclarativeUI::SmartComponent& button = *mPresetButtons[static_cast<std::size_t>(index)];
        if (index >= mOffset && index < mOffset + slots)
        {
            button.setVisible(true);
            button.toFront(false);
            button.setBounds(mSlots[static_cast<std::size_t>(index - mOffset)]->getBounds());
        }
        else
        {
            button.setVisible(false);
            button.toBack();
        }
    }
    if (mScrollLeft != nullptr)
        SetEnabledIfChanged(*mScrollLeft, mOffset != 0);
    if (mScrollRight != nullptr)
        SetEnabledIfChanged(*mScrollRight, CanScrollRight());
}
} // namespace Brevoni::JuceBrevoniLib
