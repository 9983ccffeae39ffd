#include "widgets/selectors/ComponentFlasher.h"

#include "DeclarativeUI/builder/ActionRegistry.h"
#include "DeclarativeUI/smart/SmartComponent.h"
#include "DeclarativeUI/builder/UIBuilder.h"

#include "look/AColour.h"
#include "basictools/ArithmeticExpression.h"
#include "basictools/CException.h"
#include "basictools/StringTools.h"

#include <algorithm>

namespace Brevoni::JuceBrevoniLib
{
namespace
{
constexpr const char* kSource = "jucebrevonilib/src/widgets/ComponentFlasher";
constexpr const char* kCreate = "Brevoni::JuceBrevoniLib::ComponentFlasher::Create";

std::string ValueOf(const XMLAttribute& inAttribute)
{
    return std::string(inAttribute.value(), inAttribute.value_size());
}

double ReadNumber(const XMLNode& inElement, const char* inKey, double inDefault, const UIBuildContext& inContext)
{
    const XMLAttribute* given = inElement.first_attribute(inKey);
    return given != nullptr ? ArithmeticExpression::evaluate(ValueOf(*given), inContext.mNumericConstants) : inDefault;
}

int ReadType(const XMLNode& inChild, const std::string& inName)
{
    const XMLAttribute* type = inChild.first_attribute("flash-type");
    ThrowIfAttributeMissing(type, kSource, __LINE__, "flash-type", "");
    const std::string value = ValueOf(*type);
    if (value == "bg-color")
        return ComponentFlasher::kBackground;
    if (value == "fg-color")
        return ComponentFlasher::kForeground;
    if (value == "text-color")
        return ComponentFlasher::kText;
    throw CException("Unknown flash-type in component-flasher " + inName + ": " + value, kSource, __LINE__);
}
} // namespace

void ComponentFlasher::RegisterElement(DeclarativeUI::ActionRegistry& ioRegistry)
{
    ioRegistry.Register("component-flasher", [](DeclarativeUI::ActionCreation& inCreation) {
        return static_cast<DeclarativeUI::ISmartComponentListener*>(
            Create(inCreation.mElement, inCreation.mTitle, inCreation.mBuilder).release());
    });
}

std::unique_ptr<ComponentFlasher> ComponentFlasher::Create(const XMLNode& inElement, const std::string& inName,
                                                           DeclarativeUI::UIBuilder& ioBuilder)
{
    UIBuildContext& context = ioBuilder.GetContext();
    Settings settings;
    settings.mRefreshRate = ReadNumber(inElement, "refresh-rate", 20.0, context);
    if (!(settings.mRefreshRate > 0.0))
        throw CException("component-flasher " + inName + ": refresh-rate must be above 0", kSource, __LINE__);
    const auto rate = static_cast<long long>(settings.mRefreshRate);
    settings.mFadeInTicks = static_cast<int>(rate * static_cast<long long>(ReadNumber(inElement, "fade-in", 0.0, context)) / 1000);
    settings.mFadeOutTicks = std::max(
        1, static_cast<int>(rate * static_cast<long long>(ReadNumber(inElement, "fade-out", 1000.0, context)) / 1000));
    settings.mFadeInTicks = std::max(settings.mFadeInTicks, 0);
    if (const XMLAttribute* colour = inElement.first_attribute("flash-color"))
    {
        const juce::Colour given = GetColourFromAttribute(colour, context);
        settings.mStrength = static_cast<float>(given.getAlpha()) / 255.0f;
        settings.mColour = given.withAlpha(static_cast<juce::uint8>(255));
    }
    auto flasher = std::make_unique<ComponentFlasher>(inName, settings);
    for (const XMLNode* child = inElement.first_node("smartcomponent"); child != nullptr;
         child = child->next_sibling("smartcomponent"))
    {
        const XMLAttribute* title = child->first_attribute("title");
        ThrowIfAttributeMissing(title, kSource, __LINE__, "title", "");
        const std::string name = ExpandConstants(ValueOf(*title), context.mStringConstants);
        const auto found = context.mNamedComponents.find(name);
        if (found == context.mNamedComponents.end() || found->second == nullptr)
            throw CException("[ComponentFlasher] Unknown component " + name, kCreate, __LINE__);
        const int type = ReadType(*child, inName);
        const XMLAttribute* colour = child->first_attribute("flash-color");
        flasher->AddComponent(found->second, type,
                              colour != nullptr ? GetColourFromAttribute(colour, context) : juce::Colour(kUnsetColour));
    }
    return flasher;
}

ComponentFlasher::ComponentFlasher(const std::string& inName, const Settings& inSettings)
    : ISmartComponentListener(inName), mSettings(inSettings)
{
    if (!(mSettings.mRefreshRate > 0.0))
        throw CException("component-flasher " + inName + ": refresh-rate must be above 0", kSource, __LINE__);
    mSettings.mFadeOutTicks = std::max(mSettings.mFadeOutTicks, 1);
    RegisterSlot<void()>("FlashComponents", [this] { FlashAll(); });
    RegisterSlot<void(int)>("FlashComponentsInt", [this](int) { FlashAll(); });
}

ComponentFlasher::~ComponentFlasher()
{
    stopTimer();
    for (auto& [component, entry] : mEntries)
        component->RemoveListener(this);
    mEntries.clear();
}

void ComponentFlasher::AddComponent(DeclarativeUI::SmartComponent* inComponent, int inType, juce::Colour inColour)
{
    if (inComponent == nullptr)
        return;
    Entry entry;
    entry.mType = inType;
    if (inColour == juce::Colour(kUnsetColour))
    {
        entry.mFlashColour = mSettings.mColour;
        entry.mStrength = mSettings.mStrength;
    }
    else
    {
        entry.mFlashColour = inColour.withAlpha(static_cast<juce::uint8>(255));
        entry.mStrength = static_cast<float>(inColour.getAlpha()) / 255.0f;
    }
    entry.mBaseColour = ColourOf(*inComponent, inType);
    entry.mCurrentColour = entry.mBaseColour;
    mEntries[inComponent] = entry;
    inComponent->AddListener(this);
}

void ComponentFlasher::FlashAll()
{
    StartFlash(nullptr);
}

void ComponentFlasher::FlashComponent(DeclarativeUI::SmartComponent* inComponent)
{
    StartFlash(&mEntries.at(inComponent));
}

void ComponentFlasher::StopAndRestore()
{
    stopTimer();
    mStep = 0;
    for (auto& [component, entry] : mEntries)
    {
        if (!entry.mActive)
            continue;
        entry.mActive = false;
        entry.mCurrentColour = entry.mBaseColour;
        Write(*component, entry.mType, entry.mBaseColour);
    }
}

void ComponentFlasher::StartFlash(Entry* inOnly)
{
    StopAndRestore();
    mFadingIn = mSettings.mFadeInTicks > 0;
    mStep = mFadingIn ? 0 : mSettings.mFadeOutTicks;
    const int length = mFadingIn ? mSettings.mFadeInTicks : mSettings.mFadeOutTicks;
    for (auto& [component, entry] : mEntries)
        if (inOnly == nullptr || inOnly == &entry)
            StartEntry(*component, entry, length);
    startTimer(static_cast<int>(1000.0 / mSettings.mRefreshRate));
}

void ComponentFlasher::StartEntry(DeclarativeUI::SmartComponent& ioComponent, Entry& ioEntry, int inLength)
{
    ioEntry.mBaseColour = ColourOf(ioComponent, ioEntry.mType);
    ioEntry.mCurrentColour = Blend(ioEntry, inLength);
    ioEntry.mActive = true;
    Write(ioComponent, ioEntry.mType, ioEntry.mCurrentColour);
}

void ComponentFlasher::OnTimer()
{
    if (mFadingIn && mStep >= mSettings.mFadeInTicks)
    {
        mStep = mSettings.mFadeOutTicks;
        mFadingIn = false;
    }
    int length = mSettings.mFadeInTicks;
    if (mFadingIn)
        ++mStep;
    else
    {
        if (mStep == 0)
        {
            stopTimer();
            return;
        }
        --mStep;
        length = mSettings.mFadeOutTicks;
    }
    for (auto& [component, entry] : mEntries)
    {
        if (!entry.mActive)
            continue;
        if (ColourOf(*component, entry.mType) != entry.mCurrentColour)
        {
            entry.mActive = false;
            continue;
        }
        entry.mCurrentColour = Blend(entry, length);
        Write(*component, entry.mType, entry.mCurrentColour);
        if (!mFadingIn && mStep == 0)
            entry.mActive = false;
    }
}

void ComponentFlasher::OnComponentDeleted(DeclarativeUI::SmartComponent* inComponent)
{
    mEntries.erase(inComponent);
}

juce::Colour ComponentFlasher::Blend(const Entry& inEntry, int inLength) const
{
    const float amount = inLength > 0 ? static_cast<float>(mStep) * inEntry.mStrength / static_cast<float>(inLength) : 0.0f;
    return inEntry.mBaseColour.interpolatedWith(inEntry.mFlashColour, amount);
}

juce::Colour ComponentFlasher::ColourOf(const DeclarativeUI::SmartComponent& inComponent, int inType)
{
    if (inType == kForeground)
        return inComponent.GetForegroundColour();
    if (inType == kText)
        return inComponent.GetTextColour();
    return inComponent.GetBackgroundColour();
}

void ComponentFlasher::Write(DeclarativeUI::SmartComponent& ioComponent, int inType, juce::Colour inColour)
{
    if (inType == kForeground)
        ioComponent.SetForegroundColour(inColour);
    else if (inType == kText)
        ioComponent.SetTextColour(inColour);
    else
        ioComponent.SetBackgroundColour(inColour);
    ioComponent.repaint();
}
} // namespace Brevoni::JuceBrevoniLib
