#include "actions/tutorial/TutorialAction.h"

#include "actions/tutorial/TutoReader.h"
#include "actions/tutorial/TutoSignalSender.h"
#include "dialogs/MessagePopup.h"
#include "widgets/buttons/Button.h"
#include "widgets/help/TutoFocusComp.h"

#include "DeclarativeUI/builder/ActionRegistry.h"
#include "DeclarativeUI/smart/IParameterController.h"
#include "DeclarativeUI/signals/SignalConnector.h"
#include "DeclarativeUI/smart/SmartComponent.h"
#include "DeclarativeUI/builder/UIBuilder.h"
#include "Preset/IPresetManager.h"

#include "basictools/CException.h"
#include "basictools/CLog.h"
#include "basictools/StringTools.h"

#include <algorithm>
#include <exception>
#include <stdexcept>

namespace Brevoni::JuceBrevoniLib
{
namespace
{
constexpr const char* kGoToNextSlot = "__Internal_GoToNext";

// A parameter named twice would report each change twice, and a step that moves on
// at once would skip the next one.
DeclarativeUI::IViewControlled::ParamIds Unique(const std::vector<std::uint32_t>& inIds)
{
    DeclarativeUI::IViewControlled::ParamIds ids;
    for (const std::uint32_t id : inIds)
        if (std::find(ids.begin(), ids.end(), id) == ids.end())
            ids.push_back(id);
    return ids;
}

[[noreturn]] void ThrowMandatory(const std::string& inName)
{
    throw std::runtime_error("Mandatory component " + inName + " not found");
}
} // namespace

void TutorialAction::RegisterElement(DeclarativeUI::ActionRegistry& ioRegistry)
{
    ioRegistry.Register("tuto_action",
                        [](DeclarativeUI::ActionCreation& inCreation)
                        {
                            return static_cast<DeclarativeUI::ISmartComponentListener*>(
                                Create(inCreation.mElement, inCreation.mTitle, inCreation.mBuilder).release());
                        });
}

std::unique_ptr<TutorialAction> TutorialAction::Create(XMLNode& inElement, const std::string& inTitle,
                                                       DeclarativeUI::UIBuilder& ioBuilder)
{
    const TutoReader reader(inTitle, ioBuilder.GetContext());
    std::vector<std::uint32_t> ids;
    std::vector<Tuto> tutorials = reader.ReadTutos(reader.ReadPaths(inElement), ids);
    if (IPresetManager* presets = ioBuilder.GetPresetManager())
    {
        // Only the attribute's presence counts: an installation offers the tour once.
        float stored = 0.0f;
        if (!presets->GetPreferenceValue(kStartOnLaunch, stored))
            presets->SetPreferenceValue(kStartOnLaunch,
                                        inElement.first_attribute("launch-first-time") != nullptr ? 1.0f : 0.0f);
    }
    return std::make_unique<TutorialAction>(inTitle, ioBuilder, Unique(ids), std::move(tutorials));
}

TutorialAction::TutorialAction(const std::string& inTitle, DeclarativeUI::UIBuilder& ioBuilder, const ParamIds& inIds,
                               std::vector<Tuto> inTutorials)
    : ISmartComponentListener(inTitle)
    , IViewControlled(&ioBuilder, inIds, nullptr, AllowNoParam{})
    , mBuilder(ioBuilder)
    , mPresetManager(ioBuilder.GetPresetManager())
    , mTutorials(std::move(inTutorials))
{
    mToolbar = NamedComponent("Toolbar_BG");
    mBottomToolbar = NamedComponent("Toolbar_bottom_BG");
    mPresetLibrary = dynamic_cast<Button*>(NamedComponent("Toolbar_Preset_Lib"));
    mPopup = dynamic_cast<MessagePopup*>(NamedComponent("MessagePopup"));
    if (mPopup == nullptr)
        ThrowMandatory("MessagePopup");
    mOverlay = dynamic_cast<TutoFocusComp*>(NamedComponent("tuto"));
    if (mOverlay == nullptr)
        ThrowMandatory("tuto");
    RegisterSlot<void(int)>("LoadTuto", [this](int inIndex) { Guarded("LoadTuto", [&] { LoadTuto(inIndex); }); });
    RegisterSlot<void()>(kGoToNextSlot,
                         [this]
                         {
                             const TutoStep* step = GetCurrentStep();
                             if (step != nullptr && step->mScreen.mTrigger == kTutoSignal)
                                 startTimer(step->mScreen.mWaitingTime > 0 ? step->mScreen.mWaitingTime
                                                                           : kSignalDelay);
                         });
    RegisterSignal("LoadPreset", &mLoadPreset);
    RegisterSignal("TutoLaunched", &mTutoLaunched);
}

TutorialAction::~TutorialAction()
{
    stopTimer();
    *mAlive = false;
    for (DeclarativeUI::SmartComponent* component : mRegistered)
        component->RemoveListener(this);
    if (mOverlay != nullptr && mOverlay->GetRunner() == this)
        mOverlay->SetRunner(nullptr);
}

void TutorialAction::Guarded(const char* inWhat, const std::function<void()>& inCall)
{
    try
    {
        inCall();
    }
    catch (const std::exception& inError)
    {
        BREVONI_LOG("gui", CLog::kError, GetListenerName() << " " << inWhat << ": " << inError.what());
    }
    catch (...)
    {
        BREVONI_LOG("gui", CLog::kError, GetListenerName() << " " << inWhat << ": unknown error");
    }
}

std::function<void()> TutorialAction::WhileAlive(std::function<void()> inCall)
{
    return [alive = std::weak_ptr<bool>(mAlive), call = std::move(inCall)]
    {
        if (const std::shared_ptr<bool> living = alive.lock(); living != nullptr && *living)
            call();
    };
}

// ---------------------------------------------------------------- starting and stopping

void TutorialAction::LoadTuto(int inIndex)
{
    if (inIndex < 0 || std::size_t(inIndex) >= mTutorials.size())
    {
        BREVONI_LOG("gui", CLog::kError, GetListenerName() << ": no tutorial " << inIndex);
        return;
    }
    if (mPresetManager != nullptr && mPresetManager->IsCurrentPresetModified())
    {
        AskBeforeStart(inIndex);
        return;
    }
    ReleasePresetLibrary();
    StartTuto(inIndex);
}

void TutorialAction::AskBeforeStart(int inIndex)
{
    mPopup->Reset();
    mPopup->SetTitle("Warning");
    mPopup->SetMessage(kWarningText);
    mPopup->SetButton(0, "Ok",
                      WhileAlive(
                          [this, inIndex]
                          {
                              Guarded("Ok",
                                      [&]
                                      {
                                          ReleasePresetLibrary();
                                          StartTuto(inIndex);
                                      });
                          }),
                      true);
    mPopup->SetButton(1, "Cancel", [] {}, true);
    mPopup->SwitchToVisible("");
}

void TutorialAction::InitAfterAllGUILoaded()
{
    float start = 0.0f;
    if (mPresetManager == nullptr || !mPresetManager->GetPreferenceValue(kStartOnLaunch, start) || start <= 0.0f)
        return;
    // A panel without a welcome popup of its own welcomes in its message popup: the
    // preference is the user's, and a panel that lacks the popup must still start.
    auto* popup = dynamic_cast<MessagePopup*>(NamedComponent(std::string("First Start ") + "MessagePopup"));
    if (popup == nullptr)
        popup = mPopup.getComponent();
    if (popup == nullptr)
    {
        BREVONI_LOG("gui", CLog::kWarning, " No message popup to offer the tour in: the first start is not welcomed");
        return;
    }
    OfferWelcome(*popup);
}

void TutorialAction::OfferWelcome(MessagePopup& ioPopup)
{
    ioPopup.Reset();
    ioPopup.SetTitle("Welcome");
    ioPopup.SetMessage(kWelcomeText);
    // Answered once, whatever the answer: the tour stays in the main menu.
    const auto answered = [this]
    {
        if (mPresetManager != nullptr)
            mPresetManager->SetPreferenceValue(kStartOnLaunch, 0.0f);
    };
    ioPopup.SetButton(0, "Yes",
                      WhileAlive(
                          [this, answered]
                          {
                              answered();
                              Guarded("Yes",
                                      [this]
                                      {
                                          ReleasePresetLibrary();
                                          StartTuto(0);
                                      });
                          }),
                      true);
    ioPopup.SetButton(1, "No", WhileAlive(answered), true);
    DeclarativeUI::SmartComponent* parent = ioPopup.GetParentSmartComponent();
    if (parent == nullptr)
        return;
    ioPopup.SwitchToVisible("");
    const int x = (parent->getWidth() - ioPopup.getWidth()) / 2;
    const int y = (parent->getHeight() - ioPopup.getHeight()) / 2;
    ioPopup.setTopLeftPosition(x, y);
    parent->SetChildRelativeBounds(&ioPopup, x, y, ioPopup.getWidth(), ioPopup.getHeight());
}

void TutorialAction::ReleasePresetLibrary()
{
    if (mPresetLibrary != nullptr)
        mPresetLibrary->SetToggleState(false);
}

void TutorialAction::StartTuto(int inIndex)
{
    if (inIndex < 0 || std::size_t(inIndex) >= mTutorials.size())
    {
        BREVONI_LOG("gui", CLog::kError, GetListenerName() << ": no tutorial " << inIndex);
        return;
    }
    mTutoLaunched(1);
    LeaveSignalStep();
    stopTimer();
    StopListening();
    mStepIndex.reset();
    const Tuto& tuto = mTutorials[std::size_t(inIndex)];
    mTutoIndex = std::size_t(inIndex);
    mSteps = tuto.mSteps;
    mLoadPreset(tuto.mLoadPreset, 0);
    // A first step that fails still leaves the overlay up, with its Close button.
    std::exception_ptr failure;
    try
    {
        GoToNextStep();
    }
    catch (...)
    {
        failure = std::current_exception();
    }
    ShowOverlay(true);
    if (failure)
        std::rethrow_exception(failure);
}

void TutorialAction::StopTuto()
{
    Guarded("StopTuto", [this] { EndTuto(); });
}

void TutorialAction::EndTuto()
{
    stopTimer();
    LeaveSignalStep();
    // The tutorial ends even when its closing set fails.
    std::exception_ptr failure;
    if (mTutoIndex)
    {
        try
        {
            ApplySet(mTutorials[*mTutoIndex].mOnClose.mSet, nullptr);
        }
        catch (...)
        {
            failure = std::current_exception();
        }
    }
    mTutoLaunched(0);
    mStepIndex.reset();
    mSteps.clear();
    ShowOverlay(false);
    StopListening();
    if (failure)
        std::rethrow_exception(failure);
}

void TutorialAction::RestartTuto()
{
    Guarded("Restart",
            [this]
            {
                mStepIndex.reset();
                if (mTutoIndex)
                    StartTuto(int(*mTutoIndex));
            });
}

void TutorialAction::PressNext()
{
    Guarded("Next",
            [this]
            {
                const TutoStep* step = GetCurrentStep();
                if (step == nullptr)
                    return;
                if (step->mScreen.mWaitingTime > 0)
                    startTimer(step->mScreen.mWaitingTime);
                else
                    GoToNextStep();
            });
}

void TutorialAction::OnTimer()
{
    stopTimer();
    Guarded("timer", [this] { GoToNextStep(); });
}

void TutorialAction::ShowOverlay(bool inShow)
{
    mOverlay->setVisible(inShow);
    mOverlay->setWantsKeyboardFocus(inShow);
    if (inShow)
        mOverlay->SetRunner(this);
}

// ---------------------------------------------------------------- steps

void TutorialAction::GoToNextStep()
{
    // A wait still pending belongs to the step being left.
    stopTimer();
    LeaveSignalStep();
    if (mSteps.empty())
    {
        if (mOverlay->isVisible())
            mOverlay->setVisible(false);
        return;
    }
    mOverlay->SetFocus(nullptr, {}, false, false);
    mOverlay->UpdateFocus();
    std::size_t index = 0;
    if (!mStepIndex)
        mOverlay->SetNextButtonAsLast(false);
    else
    {
        index = *mStepIndex + 1;
        if (index == mSteps.size() - 1)
            mOverlay->SetNextButtonAsLast(true);
    }
    if (index >= mSteps.size())
    {
        EndTuto();
        return;
    }
    mStepIndex = index;
    const TutoStep& step = mSteps[index];
    ApplySet(step.mSet, &step.mScreen);
    ShowStep(step);
}

void TutorialAction::ShowStep(const TutoStep& inStep)
{
    const TutoScreen& screen = inStep.mScreen;
    UncoverStep(screen);
    if (screen.mTrigger == kTutoNext)
    {
        mOverlay->GetNextButton().setEnabled(true);
        mOverlay->GetNextButton().setVisible(true);
    }
    else
        mOverlay->ShowNextButton(false);
    PlacePanel(screen);
    for (DeclarativeUI::SmartComponent* component : NamedComponents(screen.mListeners))
        Listen(component);
    ShowTexts(screen);
}

void TutorialAction::UncoverStep(const TutoScreen& inScreen)
{
    if (!inScreen.mFocus.empty())
    {
        mFocused = NamedComponent(inScreen.mFocus);
        if (mFocused == nullptr)
            return;
        mOverlay->SetFocus(mFocused, {}, !IsInToolbar(mFocused), false);
        mOverlay->UpdateFocus();
        if (!mOverlay->isVisible())
            mOverlay->setVisible(true);
        if (inScreen.mListeners.empty())
            Listen(mFocused);
        if (inScreen.mForceFocusCompVisible)
            mFocused->setVisible(true);
        return;
    }
    if (inScreen.mListeners.empty())
        return;
    std::vector<juce::Component*> zones;
    bool restrict = true;
    for (DeclarativeUI::SmartComponent* component : NamedComponents(inScreen.mListeners))
    {
        zones.push_back(component);
        restrict = restrict && !IsInToolbar(component);
    }
    mOverlay->SetFocus(nullptr, zones, restrict, inScreen.mSplitZones);
    mOverlay->UpdateFocus();
}

void TutorialAction::PlacePanel(const TutoScreen& inScreen)
{
    if (inScreen.mX == -1 && inScreen.mY == -1)
        return;
    DeclarativeUI::SmartComponent& panel = mOverlay->GetPanel();
    const double scale = panel.GetScale();
    const auto place = [scale](int inRequested, int inCurrent)
    {
        if (inRequested == -1)
            return inCurrent;
        const int scaled = int(inRequested * scale);
        return scaled > 0 ? scaled : 0;
    };
    const int x = std::min(place(inScreen.mX, panel.getX()), mOverlay->getWidth() - panel.getWidth());
    const int y = std::min(place(inScreen.mY, panel.getY()), mOverlay->getHeight() - panel.getHeight());
    panel.setTopLeftPosition(x, y);
    if (DeclarativeUI::SmartComponent* parent = panel.GetParentSmartComponent())
        parent->SetChildRelativeBounds(&panel, x, y, panel.getWidth(), panel.getHeight());
}

void TutorialAction::ShowTexts(const TutoScreen& inScreen)
{
    DeclarativeUI::SmartComponent& box = mOverlay->GetTextBox();
    box.setVisible(false);
    mOverlay->GetTitleLabel().SetText(inScreen.mTitle);
    mOverlay->GetTextLabel().SetText(inScreen.mText);
    box.setVisible(true);
    mOverlay->GetStepsLabel().SetText(std::to_string(*mStepIndex + 1) + "/" + std::to_string(mSteps.size()));
}

void TutorialAction::ApplySet(const TutoSet& inSet, const TutoScreen* inScreen)
{
    if (!inSet.mLoadPreset.empty())
        mLoadPreset(inSet.mLoadPreset, 0);
    if (inScreen != nullptr && inScreen->mTrigger == kTutoSignal)
        ConnectStepSignal(*inScreen, true);
    for (const TutoParamValue& value : inSet.mParams)
        ApplyValue(value);
    for (const TutoSignal& signal : inSet.mSignals)
        TutoSignalSender::Send(mBuilder, signal);
}

void TutorialAction::ApplyValue(const TutoParamValue& inValue)
{
    float value = inValue.mValue;
    if (inValue.mMapped)
    {
        DeclarativeUI::IParameterController& parameter = GetParameter(inValue.mParamId);
        if (parameter.IsDiscrete())
        {
            const int last = parameter.GetItemCount() - 1;
            value = last != 0 ? float(int(inValue.mValue)) / float(last) : 0.0f;
        }
        else
            value = parameter.GetMapping().PlainToNormalized(inValue.mValue);
    }
    SetNormalizedValue(inValue.mParamId, value, false);
}

DeclarativeUI::Signals& TutorialAction::SignalsOf(const std::string& inName) const
{
    if (DeclarativeUI::SmartComponent* component = NamedComponent(inName))
        return *component;
    DeclarativeUI::ISmartComponentListener* action = mBuilder.GetAction(inName);
    if (action == nullptr)
        BREVONI_THROW("'" + inName + "' not found in components and actions.");
    auto* signals = dynamic_cast<DeclarativeUI::Signals*>(action);
    if (signals == nullptr)
        BREVONI_THROW("Action '" + inName + "' can't send signals.");
    return *signals;
}

void TutorialAction::ConnectStepSignal(const TutoScreen& inScreen, bool inConnect)
{
    DeclarativeUI::SignalConnector connector(&SignalsOf(inScreen.mSrc), this);
    if (inConnect)
        connector.Connect(inScreen.mSignal, kGoToNextSlot);
    else
        connector.Disconnect(inScreen.mSignal, kGoToNextSlot);
}

// Entering the step reported a source that names nothing already; leaving it must
// not keep the tour from moving on or closing.
void TutorialAction::LeaveSignalStep()
{
    const TutoStep* step = GetCurrentStep();
    if (step != nullptr && step->mScreen.mTrigger == kTutoSignal)
        Guarded("leaving a signal step", [&] { ConnectStepSignal(step->mScreen, false); });
}

// ---------------------------------------------------------------- triggers

void TutorialAction::CheckTrigger(int inTrigger, std::int64_t inParamId)
{
    const TutoStep* step = GetCurrentStep();
    if (step == nullptr || step->mScreen.mTrigger != inTrigger || step->mScreen.mParamId != inParamId)
        return;
    if (!step->mScreen.mForceToNext)
    {
        mOverlay->GetNextButton().setEnabled(true);
        mOverlay->GetNextButton().setVisible(true);
    }
    else if (step->mScreen.mWaitingTime > 0)
        startTimer(step->mScreen.mWaitingTime);
    else
        GoToNextStep();
}

void TutorialAction::onSmartComponentClicked(DeclarativeUI::SmartComponent* inComponent, const juce::MouseEvent&)
{
    if (IsListened(inComponent) && inComponent->isShowing())
        Guarded("click", [this] { CheckTrigger(kTutoMouseClick, -1); });
}

void TutorialAction::OnComponentMouseDown(DeclarativeUI::SmartComponent* inComponent, const juce::MouseEvent&)
{
    if (IsListened(inComponent))
        Guarded("mouse down", [this] { CheckTrigger(kTutoMouseDown, -1); });
}

void TutorialAction::OnComponentMouseUp(DeclarativeUI::SmartComponent* inComponent, const juce::MouseEvent&)
{
    if (!IsListened(inComponent))
        return;
    Guarded("mouse up",
            [this]
            {
                CheckTrigger(kTutoMouseUp, -1);
                const TutoStep* step = GetCurrentStep();
                if (mDragging && step != nullptr
                    && (step->mScreen.mParamId == -1 || step->mScreen.mParamId == mLastChangedParam))
                    CheckTrigger(kTutoMouseDragged, mLastChangedParam);
            });
    mDragging = false;
    mLastChangedParam = -1;
}

void TutorialAction::OnComponentMouseDrag(DeclarativeUI::SmartComponent* inComponent, const juce::MouseEvent&)
{
    if (!IsListened(inComponent))
        return;
    Guarded("drag", [this] { CheckTrigger(kTutoMouseDrag, -1); });
    mDragging = true;
}

void TutorialAction::ParamChanged(std::uint32_t inId)
{
    if (mDragging)
        mLastChangedParam = inId;
    Guarded("parameter change", [&] { CheckTrigger(kTutoParamChangedOnly, inId); });
}

void TutorialAction::ShowForcedFocus()
{
    const TutoStep* step = GetCurrentStep();
    if (mFocused != nullptr && !mFocused->isVisible() && step != nullptr && step->mScreen.mForceFocusCompVisible)
        mFocused->setVisible(true);
}

// ---------------------------------------------------------------- components

void TutorialAction::Listen(DeclarativeUI::SmartComponent* inComponent)
{
    if (inComponent == nullptr)
        return;
    if (mRegistered.insert(inComponent).second)
        inComponent->AddListener(this);
    mListened.insert(inComponent);
}

void TutorialAction::StopListening()
{
    mListened.clear();
}

bool TutorialAction::IsListened(const DeclarativeUI::SmartComponent* inComponent) const
{
    return mListened.contains(const_cast<DeclarativeUI::SmartComponent*>(inComponent));
}

void TutorialAction::OnComponentDeleted(DeclarativeUI::SmartComponent* inComponent)
{
    mRegistered.erase(inComponent);
    mListened.erase(inComponent);
}

DeclarativeUI::SmartComponent* TutorialAction::NamedComponent(const std::string& inName) const
{
    return mBuilder.GetComponent(inName);
}

std::vector<DeclarativeUI::SmartComponent*> TutorialAction::NamedComponents(const std::string& inList) const
{
    std::vector<DeclarativeUI::SmartComponent*> components;
    for (const std::string& name : SplitString(inList, ";", false))
        if (DeclarativeUI::SmartComponent* component = NamedComponent(name))
            components.push_back(component);
    return components;
}

bool TutorialAction::IsInToolbar(const juce::Component* inComponent) const
{
    for (const juce::Component* component = inComponent; component != nullptr;
         component = component->getParentComponent())
        if (component == mToolbar.getComponent() || component == mBottomToolbar.getComponent())
            return true;
    return false;
}
} // namespace Brevoni::JuceBrevoniLib
