#include "widgets/sliders/KnobMover.h"

#include "DeclarativeUI/smart/FakeComponent.h"
#include "widgets/sliders/FakeSlider.h"
#include "DeclarativeUI/smart/IParameterController.h"
#include "DeclarativeUI/smart/SmartComponent.h"
#include "widgets/sliders/Slider.h"

#include "basictools/CException.h"
#include "basictools/CLog.h"
#include "basictools/StringTools.h"

#include <charconv>

namespace Brevoni::JuceBrevoniLib::DeclarativeUI
{
namespace
{
constexpr float kMiddlePosition = 0.5f;

std::string RequiredText(const XMLNode& inElement, const char* inName)
{
    const XMLAttribute* attribute = inElement.first_attribute(inName);
    ThrowIfAttributeMissing(attribute, __FILE__, __LINE__, inName, "");
    return std::string(attribute->value(), attribute->value_size());
}

std::int32_t RequiredInteger(const XMLNode& inElement, const char* inName)
{
    const std::string text = RequiredText(inElement, inName);
    std::int32_t value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size())
        BREVONI_THROW(std::string("Attribute (") + inName + ") of the knob mover is not an integer: " + text);
    return value;
}

// A slot runs from the message loop: a knob whose parameter cannot be read turns
// from the middle instead of throwing.
float ModelPosition(Slider& inModel)
{
    try
    {
        return inModel.ValueToPosition(inModel.GetParameter(kNoParamId).GetNormalizedValue());
    }
    catch (const std::exception& inError)
    {
        BREVONI_LOG("gui", CLog::kError,
                    "Knob " << inModel.getName() << " has no readable parameter: " << inError.what());
    }
    return kMiddlePosition;
}

SmartComponent& NamedComponent(const XMLNode& inChild, const UIBuildContext& inContext)
{
    const std::string title = ExpandConstants(RequiredText(inChild, "title"), inContext.mStringConstants);
    const auto found = inContext.mNamedComponents.find(title);
    if (found == inContext.mNamedComponents.end() || found->second == nullptr)
        BREVONI_THROW("The child component " + title + " has not been found.");
    return *found->second;
}
} // namespace

KnobMoverSettings KnobMover::Create(const XMLNode& inElement)
{
    KnobMoverSettings settings;
    settings.mTimeMs = RequiredInteger(inElement, "time-ms");
    settings.mStepCount = RequiredInteger(inElement, "nb-step");
    settings.mType = RequiredText(inElement, "type");
    if (settings.mType != "show" && settings.mType != "hide")
        BREVONI_THROW("Invalid type for knob mover: valid types are 'show' and 'hide'.");
    // The step count divides the duration and the travel.
    if (settings.mStepCount < 1 || settings.mTimeMs < 0)
        BREVONI_THROW("Invalid knob mover: nb-step must be at least 1 and time-ms not negative.");
    return settings;
}

KnobMover::KnobMover(const std::string& inName, SmartComponent* inContainer, std::int32_t inTimeMs,
                     std::int32_t inStepCount, const std::string& inType)
    : ISmartComponentListener(inName), mContainer(inContainer), mTimeMs(inTimeMs), mStepCount(inStepCount),
      mType(inType)
{
    RegisterSlot<void()>("StartAnimation", [this] { StartAnimation(); });
    RegisterSlot<void()>("StopAnimation", [this] { StopAnimation(); });
    RegisterSignal("AnimationEnded", &mAnimationEnded);
    RegisterSignal("AnimationLastStep", &mAnimationLastStep);
    // The copies are children of the container: they must go when it goes.
    if (mContainer != nullptr)
        mContainer->AddListener(this);
}

KnobMover::~KnobMover()
{
    stopTimer();
    ClearFakes();
    if (mContainer != nullptr)
        mContainer->RemoveListener(this);
    mAnimationEnded.disconnect_all_slots();
    mAnimationLastStep.disconnect_all_slots();
}

void KnobMover::ClearFakes()
{
    mFakeSliders.clear();
    mFakeComponents.clear();
}

void KnobMover::GetComponents(const XMLNode& inElement, UIBuildContext& ioContext)
{
    ClearFakes();
    for (XMLNode* child = inElement.first_node(); child != nullptr; child = child->next_sibling())
    {
        const std::string name = child->name();
        if (name == "knob")
        {
            SmartComponent& component = NamedComponent(*child, ioContext);
            auto* slider = dynamic_cast<Slider*>(&component);
            if (slider == nullptr)
                BREVONI_THROW("The child component " + component.getName().toStdString() + " is not a slider.");
            mFakeSliders.push_back(std::make_unique<FakeSlider>(slider));
        }
        else if (name == "smartcomponent")
            mFakeComponents.push_back(std::make_unique<FakeComponent>(&NamedComponent(*child, ioContext)));
        else
            throw CException("[Fake Animator] Unknown node " + name,
                             "Brevoni::JuceBrevoniLib::DeclarativeUI::KnobMover::GetComponents", __LINE__);
    }
    for (auto& fake : mFakeSliders)
        AddFake(*fake, *fake->GetModel());
    for (auto& fake : mFakeComponents)
        AddFake(*fake, *fake->GetModel());
    if (mContainer != nullptr)
        mContainer->setVisible(false);
}

// A plain JUCE child on top of the others: the container does not own the copy.
void KnobMover::AddFake(SmartComponent& ioFake, SmartComponent& inModel)
{
    ioFake.setBounds(inModel.getBounds());
    if (mContainer != nullptr)
        mContainer->addChildComponent(ioFake);
    ioFake.setVisible(false);
}

void KnobMover::StartAnimation()
{
    if (mContainer == nullptr)
        return;
    stopTimer();
    const bool show = mType == "show";
    for (auto& fake : mFakeSliders)
    {
        Slider* model = fake->GetModel();
        const float position = model != nullptr ? ModelPosition(*model) : kMiddlePosition;
        fake->mStart = fake->mCurrent = show ? kMiddlePosition : position;
        fake->mTarget = show ? position : kMiddlePosition;
        if (model != nullptr && fake->getBounds() != model->getBounds())
            fake->setBounds(model->getBounds());
        fake->setVisible(true);
    }
    for (auto& fake : mFakeComponents)
    {
        if (fake->getBounds() != fake->GetModel()->getBounds())
            fake->setBounds(fake->GetModel()->getBounds());
        fake->setVisible(true);
        fake->setAlpha(show ? 0.0f : 1.0f);
    }
    mContainer->setVisible(true);
    // The count goes on after a stop: a stopped animation resumes its schedule.
    startTimer(mTimeMs / mStepCount);
}

void KnobMover::StopAnimation()
{
    if (isTimerRunning())
        stopTimer();
}

void KnobMover::OnTimer()
{
    if (mStepCounter >= mStepCount - 1)
    {
        EndAnimation();
        return;
    }
    if (mStepCounter == mStepCount - 2)
        mAnimationLastStep();
    for (auto& fake : mFakeSliders)
        fake->mCurrent += (fake->mTarget - fake->mStart) / float(mStepCount);
    float alpha = float(mStepCounter) / float(mStepCount);
    if (mType == "hide")
        alpha = 1.0f - alpha;
    for (auto& fake : mFakeComponents)
        fake->setAlpha(alpha);
    if (mContainer != nullptr)
        mContainer->repaint();
    ++mStepCounter;
}

// The copies vanish one step short of the target, where the real controls take over.
void KnobMover::EndAnimation()
{
    stopTimer();
    for (auto& fake : mFakeSliders)
        fake->setVisible(false);
    mAnimationEnded();
    mStepCounter = 0;
    if (mContainer != nullptr)
        mContainer->setVisible(false);
}

void KnobMover::OnComponentDeleted(SmartComponent* /*inComponent*/)
{
    stopTimer();
    ClearFakes();
    mContainer = nullptr;
}
} // namespace Brevoni::JuceBrevoniLib::DeclarativeUI
