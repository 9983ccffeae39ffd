#pragma once

#include "GuiTestSupport.h"

#include "common/DescriptionTestSupport.h"
#include "common/MidiTableStub.h"
#include "common/TempFolder.h"

#include "DeclarativeUI/smart/ISmartComponentListener.h"
#include "DeclarativeUI/signals/Signals.h"
#include "DeclarativeUI/signals/Slots.h"
#include "DeclarativeUI/smart/SmartComponent.h"
#include "DeclarativeUI/builder/UIBuilder.h"
#include "Preset/IPresetManager.h"
#include "widgets/buttons/Button.h"

#include <boost/signals2/signal.hpp>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

namespace TestSupport
{
// The base manager has no browser controller and is not in sound-design mode.
class NoPresetManager : public Brevoni::JuceBrevoniLib::IPresetManager
{
};

// A component with a signal "Ping" and a slot "Count" that counts its calls; a
// "mute" one creates no slot on demand at all.
class WiredComponent : public Brevoni::JuceBrevoniLib::DeclarativeUI::SmartComponent
{
public:
    WiredComponent(const std::string& inTitle, bool inMute) : SmartComponent(inTitle), mMute(inMute)
    {
        RegisterSignal("Ping", &mPing);
        if (!mMute)
            RegisterSlot<void()>("Count", [this] { ++mCount; });
    }
    bool RegisterSlotByName(const std::string& inName) override
    {
        return !mMute && SmartComponent::RegisterSlotByName(inName);
    }

    boost::signals2::signal<void()> mPing;
    int mCount = 0;

private:
    bool mMute;
};

// An action with the slot "Count" (or with no slot at all).
class WiredAction : public Brevoni::JuceBrevoniLib::DeclarativeUI::ISmartComponentListener,
                    public Brevoni::JuceBrevoniLib::DeclarativeUI::Signals,
                    public Brevoni::JuceBrevoniLib::DeclarativeUI::Slots
{
public:
    WiredAction(const std::string& inTitle, bool inWithSlot) : ISmartComponentListener(inTitle)
    {
        RegisterSignal("Ping", &mPing);
        if (inWithSlot)
            RegisterSlot<void()>("Count", [this] { ++mCount; });
    }
    void onSmartComponentClicked(Brevoni::JuceBrevoniLib::DeclarativeUI::SmartComponent*,
                                 const juce::MouseEvent&) override
    {
    }

    boost::signals2::signal<void()> mPing;
    int mCount = 0;
};

// Knows the elements "wired", "mute" and "toggle" (components) and "counter" and "deaf"
// (actions) on top of the library's own factories.
class WiredBuilder : public Brevoni::JuceBrevoniLib::DeclarativeUI::UIBuilder
{
public:
    using UIBuilder::UIBuilder;

    Brevoni::JuceBrevoniLib::DeclarativeUI::SmartComponent* CreateCustomComponent(Brevoni::XMLNode* inElement,
                                                                                  const std::string& inTitle) override
    {
        const std::string name = inElement->name();
        if (name == "wired" || name == "mute")
            return new WiredComponent(inTitle, name == "mute");
        if (name == "toggle")
            return new Brevoni::JuceBrevoniLib::Button(inTitle, true);
        return nullptr;
    }

    Brevoni::JuceBrevoniLib::DeclarativeUI::ISmartComponentListener* CreateCustomAction(
        Brevoni::XMLNode* inElement, const std::string& inTitle) override
    {
        const std::string name = inElement->name();
        if (name == "counter" || name == "deaf")
            return new WiredAction(inTitle, name == "counter");
        return nullptr;
    }
};

// A build failure's own text, without the file before it and the location the
// exception adds after it.
inline std::string FailureText(const std::string& inError)
{
    const std::size_t start = inError.find(" : ");
    const std::size_t location = inError.rfind('(');
    if (start == std::string::npos || location == std::string::npos || location < start)
        return inError;
    return inError.substr(start + 3, location - start - 3);
}

inline void DeleteChildren(Brevoni::JuceBrevoniLib::DeclarativeUI::SmartComponent& ioRoot)
{
    std::vector<std::string> children;
    for (const auto& entry : ioRoot.GetChildren())
        children.push_back(entry.mName);
    for (const std::string& name : children)
        delete ioRoot.RemoveChild(name);
}

// Builds the description files of fixtures/uibuilder into a root "View Component"
// that counts like a "wired" component.
class BuilderTest : public InterfaceTest
{
protected:
    BuilderTest()
    {
        UseResources(Path(""));
        mRoot.setSize(400, 300);
    }

    static std::string Path(const std::string& inName)
    {
        return std::string(TARSINE_TEST_SOURCE_DIR) + "/fixtures/uibuilder/" + inName;
    }

    bool Build(const std::string& inFixture, std::int32_t inSlot = 0, std::uint32_t inFlags = 0)
    {
        Reset();
        mBuilder = std::make_unique<WiredBuilder>(&mPresets, &mMidi, &mRoot, inSlot);
        mBuilder->SetFlags(inFlags);
        return mBuilder->BuildUI(Path(inFixture), "", false);
    }

    // Builds a description given as text, from a file of its own.
    bool BuildText(const std::string& inDescription, std::int32_t inSlot = 0, std::uint32_t inFlags = 0)
    {
        const std::filesystem::path path = UniqueTempPath("description-").string() + "_gui.xml";
        std::ofstream(path) << inDescription;
        Reset();
        mBuilder = std::make_unique<WiredBuilder>(&mPresets, &mMidi, &mRoot, inSlot);
        mBuilder->SetFlags(inFlags);
        const bool built = mBuilder->BuildUI(path.string(), "", false);
        std::filesystem::remove(path);
        return built;
    }

    // The component inside an 800 x 500 smart component "host" of a 1000 x 600 root.
    bool BuildInHost(const std::string& inComponent)
    {
        mRoot.setSize(1000, 600);
        return BuildText(R"(<rootnode><components x="0" y="0" w="1000" h="600">
            <smartcomponent title="host" x="0" y="0" w="800" h="500">)"
                         + inComponent + "</smartcomponent></components></rootnode>");
    }

    std::string Failure() const { return FailureText(mBuilder->GetLastError()); }

    // The actions go first: they stop listening to the components they watch.
    void Reset()
    {
        mBuilder.reset();
        DeleteChildren(mRoot);
    }

    template <typename Type>
    Type* Component(const std::string& inTitle) const
    {
        return dynamic_cast<Type*>(mBuilder->GetComponent(inTitle));
    }

    template <typename Type>
    Type* Action(const std::string& inTitle) const
    {
        return dynamic_cast<Type*>(mBuilder->GetAction(inTitle));
    }

    MidiTableStub mMidi;
    NoPresetManager mPresets;
    WiredComponent mRoot{"View Component", false};
    std::unique_ptr<WiredBuilder> mBuilder;

public:
    ~BuilderTest() override { Reset(); }
};
} // namespace TestSupport
