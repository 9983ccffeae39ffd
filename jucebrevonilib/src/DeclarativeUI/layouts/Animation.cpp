#include "DeclarativeUI/layouts/Animation.h"

#include "look/BrevoniImageManager.h"
#include "DeclarativeUI/smart/IToggleButton.h"
#include "DeclarativeUI/smart/SmartComponent.h"

#include "basictools/CException.h"
#include "basictools/CLog.h"
#include "basictools/StringTools.h"

#include <cstdlib>

namespace Brevoni::JuceBrevoniLib::DeclarativeUI
{
namespace
{
constexpr const char* kAttributesName = "Brevoni::JuceBrevoniLib::DeclarativeUI::Animation::GetAnimationAttributes";
constexpr const char* kCreateName = "Brevoni::JuceBrevoniLib::DeclarativeUI::Animation::Create";

const char* Required(const XMLNode& inElement, const char* inName)
{
    const XMLAttribute* attribute = inElement.first_attribute(inName);
    ThrowIfAttributeMissing(attribute, __FILE__, __LINE__, inName, "");
    return attribute->value();
}

bool Flag(const XMLNode& inElement, const char* inName)
{
    const XMLAttribute* attribute = inElement.first_attribute(inName);
    return attribute != nullptr && GetBoolAttribute(attribute, inElement.name());
}
} // namespace

AnimationAttributes Animation::GetAnimationAttributes(const XMLNode& inElement, const UIBuildContext& inContext)
{
    AnimationAttributes attributes;
    attributes.mTimeMs = std::atoi(Required(inElement, "time-ms"));
    attributes.mStepCount = std::atoi(Required(inElement, "nb-step"));
    attributes.mType = Required(inElement, "type");
    // The frames are shown timeMs / (nbStep - 1) apart: fewer than two leave no interval.
    if (attributes.mStepCount < 2)
        throw CException("Animation nb-step must be at least 2: " + std::to_string(attributes.mStepCount),
                         kAttributesName, __LINE__);
    if (const XMLAttribute* path = inElement.first_attribute("img-path"))
        attributes.mImagePath = ExpandConstants(path->value(), inContext.mStringConstants);
    if (const XMLAttribute* extension = inElement.first_attribute("img-ext"))
        attributes.mImageExtension = std::string(".") + extension->value();
    if (!attributes.mImagePath.empty())
        for (std::int32_t frame = 1; frame <= attributes.mStepCount; ++frame)
        {
            const std::string path = attributes.mImagePath + std::to_string(frame) + attributes.mImageExtension;
            std::string resolved;
            if (!BrevoniImageManager::GetInstance()->FindImageFile(path, resolved, false, true))
                throw CException("Can't find image " + path + " for animation. ", kAttributesName, __LINE__);
        }
    attributes.mReverse = Flag(inElement, "reverse");
    attributes.mAlphaFading = Flag(inElement, "alpha-fading");
    attributes.mDrawAsImage = Flag(inElement, "draw-as-image");
    // The attribute's presence sets the fade, whatever its value.
    if (inElement.first_attribute("alpha-fading") != nullptr)
    {
        const bool show = attributes.mType == "show";
        attributes.mAlphaBegin = show ? 0.0f : 1.0f;
        attributes.mAlphaEnd = show ? 1.0f : 0.0f;
    }
    if (const XMLAttribute* begin = inElement.first_attribute("alpha-begin"))
        attributes.mAlphaBegin = float(std::atof(begin->value()));
    if (const XMLAttribute* end = inElement.first_attribute("alpha-end"))
        attributes.mAlphaEnd = float(std::atof(end->value()));
    if (const XMLAttribute* easing = inElement.first_attribute("easing"))
        attributes.mEasing = ParseEasingType(easing->value());
    attributes.mTriggerOnSignal = Flag(inElement, "trig-on-signal");
    attributes.mTriggerEvenOnFirstTime = Flag(inElement, "trig-even-on-first-time");
    attributes.mLoop = Flag(inElement, "loop");
    return attributes;
}

std::unique_ptr<Animation> Animation::Create(const XMLNode& inElement, const std::string& inName,
                                             SmartComponent* inComponent, const UIBuildContext& inContext)
{
    const AnimationAttributes attributes = GetAnimationAttributes(inElement, inContext);
    const std::string& type = attributes.mType;
    if ((type == "on" || type == "off") && dynamic_cast<IToggleButton*>(inComponent) == nullptr)
        throw CException(inName + " should be a button to have access to type on or off", kCreateName, __LINE__);
    if (type != "on" && type != "off" && type != "show" && type != "hide")
        throw CException("Type not known for animation " + inName + ". Enabled are show or hide", kCreateName,
                         __LINE__);
    auto animation = std::make_unique<Animation>(inName, inComponent, attributes);
    animation->SetDrawAsImage(attributes.mDrawAsImage);
    return animation;
}

Animation::Animation(const std::string& inName, SmartComponent* inComponent, const AnimationAttributes& inAttributes)
    : ISmartComponentListener(inName), mComponent(inComponent), mTimeMs(inAttributes.mTimeMs),
      mStepCount(inAttributes.mStepCount), mEasing(inAttributes.mEasing), mReverse(inAttributes.mReverse),
      mTriggerOnSignal(inAttributes.mTriggerOnSignal), mTriggerEvenOnFirstTime(inAttributes.mTriggerEvenOnFirstTime),
      mLoop(inAttributes.mLoop), mType(inAttributes.mType), mImagePath(inAttributes.mImagePath),
      mImageExtension(inAttributes.mImageExtension), mAlphaBegin(inAttributes.mAlphaBegin),
      mAlphaEnd(inAttributes.mAlphaEnd), mLastVisibility(inComponent->isVisible())
{
    mComponent->AddListener(this);
    if (!mImagePath.empty())
        for (std::int32_t index = 1; index <= mStepCount; ++index)
        {
            const std::int32_t image = mReverse ? mStepCount - index + 1 : index;
            mComponent->AddImage(ImageKey(index - 1), mImagePath + std::to_string(image) + mImageExtension, true);
        }
    RegisterSignal("AnimationStarted", &mStarted);
    RegisterSignal("AnimationEnded", &mEnded);
    RegisterSignal("AnimationLastStep", &mLastStep);
    RegisterSlot<void()>("TrigAnimation", [this] {
        if (mTriggerOnSignal && mComponent != nullptr)
            Start(mPendingVisibility);
    });
}

Animation::~Animation()
{
    stopTimer();
    if (mComponent != nullptr)
        mComponent->RemoveListener(this);
}

std::string Animation::ImageKey(std::int32_t inFrame) const
{
    return GetListenerName() + "img-path" + std::to_string(inFrame);
}

bool Animation::OnComponentVisibilityChanging(SmartComponent* /*inComponent*/, bool inVisible)
{
    if (!mFirstChangeSeen)
    {
        mFirstChangeSeen = true;
        if (!mTriggerEvenOnFirstTime)
        {
            mLastVisibility = inVisible;
            return true;
        }
    }
    if (inVisible == mLastVisibility)
        return false;
    if (!mTriggerOnSignal)
        return Start(inVisible);
    mPendingVisibility = inVisible;
    const bool animated = (inVisible && mType != "hide") || (!inVisible && mType != "show");
    if (animated)
        return false;
    mLastVisibility = inVisible;
    return true;
}

bool Animation::Start(bool inVisible)
{
    LoadImages();
    mLastVisibility = inVisible;
    BREVONI_LOG("gui", CLog::kNotice,
                "I'm visible " << (inVisible ? 1 : 0) << " :" << mComponent->getName() << " for animation "
                               << GetListenerName());
    mFrame = 0;
    stopTimer();
    if (inVisible)
    {
        mComponent->juce::Component::setVisible(true);
        if (mType == "show")
        {
            BeginSequence();
            return false;
        }
        return mType == "hide";
    }
    if (mType == "hide")
    {
        BeginSequence();
        return false;
    }
    return true;
}

void Animation::BeginSequence()
{
    if (mDrawAsImage)
        mComponent->SetUseSnapshot(true, true);
    mStarted();
    OnTimer();
}

void Animation::LoadImages()
{
    if (mImagePath.empty())
        return;
    for (std::int32_t frame = 0; frame < mStepCount; ++frame)
        mComponent->GetImage(ImageKey(frame));
}

void Animation::OnButtonStateChanged(SmartComponent* inComponent)
{
    const auto* button = dynamic_cast<IToggleButton*>(inComponent);
    if (button == nullptr)
        return;
    if ((button->GetToggleState() && mType == "on") || (!button->GetToggleState() && mType == "off"))
    {
        mFrame = 0;
        stopTimer();
        OnTimer();
    }
}

void Animation::OnComponentDeleted(SmartComponent* /*inComponent*/)
{
    stopTimer();
    mComponent = nullptr;
}

void Animation::OnTimer()
{
    if (mComponent == nullptr)
        return;
    if (mFrame >= mStepCount)
    {
        EndSequence();
        return;
    }
    if (mFrame == mStepCount - 1)
        mLastStep();
    if (mAlphaBegin >= 0.0f && mAlphaEnd >= 0.0f)
        mComponent->setAlpha(EvaluateEasing(
            mAlphaBegin + (mAlphaEnd - mAlphaBegin) * float(mFrame) / float(mStepCount - 1), std::uint32_t(mEasing)));
    if (!mImagePath.empty() && !mDrawAsImage)
        if (const juce::Image* image = mComponent->GetImage(ImageKey(mFrame)))
            mComponent->SetComponentImage(*image);
    mComponent->repaint();
    ++mFrame;
    startTimer(mTimeMs / (mStepCount - 1));
}

void Animation::EndSequence()
{
    mEnded();
    mFrame = -1;
    if (mDrawAsImage)
        mComponent->SetUseSnapshot(false, true);
    stopTimer();
    if (!mLastVisibility)
        mComponent->juce::Component::setVisible(false);
    if (mLoop)
        Start(mLastVisibility);
    mComponent->SetComponentImage(juce::Image());
    mComponent->repaint();
}
} // namespace Brevoni::JuceBrevoniLib::DeclarativeUI
