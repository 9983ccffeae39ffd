#include "SlotProbe.h"

#include "SignalRecorder.h"

#include <utility>

namespace Brevoni::WrapperLib::Testing
{
SlotProbe::SlotProbe(const std::string& inName)
    : SmartComponent(inName)
{
    const auto record = [this](const std::string& inSlot, const std::string& inArguments)
    { mCalls.push_back(inSlot + "(" + inArguments + ")"); };
    RegisterSlot<void()>("Void", [record] { record("Void", ""); });
    RegisterSlot<void(int)>("Int", [record](int inValue) { record("Int", ArgumentsText(inValue)); });
    RegisterSlot<void(int, int)>("IntInt", [record](int inFirst, int inSecond)
                                 { record("IntInt", ArgumentsText(inFirst, inSecond)); });
    RegisterSlot<void(const std::string&)>("String", [record](const std::string& inText) { record("String", inText); });
    RegisterSlot<void(const std::string&, const std::string&)>(
        "StringString", [record](const std::string& inFirst, const std::string& inSecond)
        { record("StringString", ArgumentsText(inFirst, inSecond)); });
    RegisterSlot<void(const std::string&, int)>("StringInt", [record](const std::string& inText, int inValue)
                                                { record("StringInt", ArgumentsText(inText, inValue)); });
    RegisterSlot<void(double)>("Double", [record](double inValue) { record("Double", ArgumentsText(inValue)); });
    RegisterSlot<void(double, int)>("DoubleInt", [record](double inValue, int inIndex)
                                    { record("DoubleInt", ArgumentsText(inValue, inIndex)); });
    RegisterSignal("Changed", &mChanged);
}

std::vector<std::string> SlotProbe::Take()
{
    return std::exchange(mCalls, {});
}

namespace
{
std::string NameOf(const JuceBrevoniLib::DeclarativeUI::SmartComponent* inComponent)
{
    return inComponent->getName().toStdString();
}
} // namespace

MouseRecorder::~MouseRecorder()
{
    for (JuceBrevoniLib::DeclarativeUI::SmartComponent* component : mComponents)
        component->RemoveListener(this);
}

void MouseRecorder::Listen(JuceBrevoniLib::DeclarativeUI::SmartComponent& ioComponent)
{
    ioComponent.AddListener(this);
    mComponents.push_back(&ioComponent);
}

void MouseRecorder::OnComponentDeleted(JuceBrevoniLib::DeclarativeUI::SmartComponent* inComponent)
{
    mComponents.erase(std::remove(mComponents.begin(), mComponents.end(), inComponent), mComponents.end());
}

void MouseRecorder::OnComponentMouseDown(JuceBrevoniLib::DeclarativeUI::SmartComponent* inComponent,
                                         const juce::MouseEvent&)
{
    mEvents.push_back("down " + NameOf(inComponent));
}

void MouseRecorder::OnComponentMouseUp(JuceBrevoniLib::DeclarativeUI::SmartComponent* inComponent,
                                       const juce::MouseEvent&)
{
    mEvents.push_back("up " + NameOf(inComponent));
}

void MouseRecorder::OnComponentMouseDrag(JuceBrevoniLib::DeclarativeUI::SmartComponent* inComponent,
                                         const juce::MouseEvent&)
{
    const juce::Component* parent = inComponent->getParentComponent();
    const bool front = parent != nullptr && parent->getChildren().getLast() == inComponent;
    mEvents.push_back("drag " + NameOf(inComponent) + (front ? " front" : " behind"));
}
} // namespace Brevoni::WrapperLib::Testing
