#pragma once

// An initialised edit controller whose instrument declares the reserved parameters
// the controller reacts to, with a recording NKS notifier, what reached the hardware
// display and the recording preset browser.

#include "PanelControllerTestSupport.h"
#include "EditController/NKSHostNotifier.h"

#include <pluginterfaces/vst/ivsthostapplication.h>

#include <algorithm>
#include <array>
#include <string>
#include <utility>
#include <vector>

namespace Brevoni::WrapperLib::Testing
{
// Key states and colours as an NKS host would get them.
class RecordingNKSNotifier : public NKSHostNotifier
{
public:
    RecordingNKSNotifier() : NKSHostNotifier(nullptr, nullptr) {}
    bool SetKeyColor(std::uint8_t inKey, std::uint8_t inColour) override
    {
        mColours.push_back({inKey, inColour});
        return true;
    }
    bool SendNote(std::uint8_t inKey, std::uint8_t inOn) override
    {
        mKeyStates.push_back({inKey, inOn});
        return true;
    }
    // Each key's last colour; -1 for a key that got none.
    std::array<int, 128> LastColours() const
    {
        std::array<int, 128> colours{};
        colours.fill(-1);
        for (const auto& [key, colour] : mColours)
            colours[key] = colour;
        return colours;
    }
    void Clear()
    {
        mColours.clear();
        mKeyStates.clear();
    }

    std::vector<std::pair<int, int>> mColours;
    std::vector<std::pair<int, int>> mKeyStates;
};

// The host application as the standalone application, or any other, names itself.
class NamedHost : public Steinberg::Vst::IHostApplication
{
public:
    explicit NamedHost(std::u16string inName) : mName(std::move(inName)) {}
    Steinberg::tresult PLUGIN_API getName(Steinberg::Vst::String128 outName) override
    {
        std::fill(outName, outName + 128, 0);
        std::copy(mName.begin(), mName.end(), outName);
        return Steinberg::kResultOk;
    }
    Steinberg::tresult PLUGIN_API createInstance(Steinberg::TUID, Steinberg::TUID, void** outObject) override
    {
        *outObject = nullptr;
        return Steinberg::kNotImplemented;
    }
    Steinberg::tresult PLUGIN_API queryInterface(const Steinberg::TUID inIid, void** outObject) override
    {
        *outObject = Steinberg::FUnknownPrivate::iidEqual(inIid, IHostApplication::iid) ? this : nullptr;
        return *outObject != nullptr ? Steinberg::kResultOk : Steinberg::kNoInterface;
    }
    Steinberg::uint32 PLUGIN_API addRef() override { return 1; }
    Steinberg::uint32 PLUGIN_API release() override { return 1; }

private:
    std::u16string mName;
};

// Changes of the parameters it listens to, in order: floats, and texts for blocks.
class ChangeLog : public IParamListener
{
public:
    struct Entry
    {
        uint32_t mId;
        float mValue;
        std::string mText;
        int32_t mSource;
    };
    void ParamChangedNotification(uint32_t inId, const ParamValue* inValue, int32_t inSource) override
    {
        Entry entry{inId, 0.0f, {}, inSource};
        if (inValue != nullptr && inValue->IsFloat())
            entry.mValue = inValue->GetFloat();
        else if (inValue != nullptr)
        {
            const void* data = nullptr;
            int32_t size = 0;
            inValue->GetData(data, size);
            if (data != nullptr && size > 0)
                entry.mText.assign(static_cast<const char*>(data), static_cast<size_t>(size));
            entry.mText = entry.mText.c_str();
        }
        mEntries.push_back(entry);
    }
    std::vector<std::pair<uint32_t, float>> Floats() const
    {
        std::vector<std::pair<uint32_t, float>> floats;
        for (const Entry& entry : mEntries)
            floats.push_back({entry.mId, entry.mValue});
        return floats;
    }
    std::vector<std::string> Texts() const
    {
        std::vector<std::string> texts;
        for (const Entry& entry : mEntries)
            texts.push_back(entry.mText);
        return texts;
    }

    std::vector<Entry> mEntries;
};

// MIDI learn off, as a product ships it: while it is on, the controller reacts to none
// of its reserved parameters.
inline Description WithMidiLearnOff()
{
    Description description;
    const std::string assign = "<param name=\"MIDI Assign\" ";
    description.mMandatory.replace(description.mMandatory.find(assign), assign.size(),
                                   assign + "defaultvalnorm=\"0\" ");
    return description;
}

// The reserved parameters, as the product declares them; three tab buttons in a run.
inline Description ReservedInstrument()
{
    auto items = [](int inFirst, int inLast)
    { return "<item from=\"" + std::to_string(inFirst) + "\" to=\"" + std::to_string(inLast) + "\"/>"; };
    const std::string offOn = "<item text=\"Off\"/><item text=\"On\"/>";
    Description description = WithMidiLearnOff();
    description.mVst = "<param name=\"Cutoff\" display_name=\"Filter Cutoff\"/>"
                       "<param name=\"SlotTransfer1_Cutoff\" defaultvalnorm=\"0\"/>"
                       "<param name=\"Plain\"/>";
    description.mInternal =
        "<param name=\"ControllerTabSelect1\" defaultvalnorm=\"0\"/>"
        "<param name=\"ControllerTabSelect2\" defaultvalnorm=\"0\"/>"
        "<param name=\"ControllerTabSelect3\" defaultvalnorm=\"0\"/>"
        "<param name=\"GUI Size\" default_item=\"0\"><item text=\"100%\"/><item text=\"150%\"/></param>"
        "<param name=\"Anti-aliasing\" default_item=\"0\">" + offOn + "</param>"
        "<param name=\"FrameLimiter\" default_item=\"1\">" + items(0, 60) + "</param>"
        "<param name=\"FirstPlayableNote\" defaultvalnorm=\"0\">" + items(0, 127) + "</param>"
        "<param name=\"MIDITakeOverMode\" default_item=\"0\"><item text=\"Jump\"/><item text=\"Pick Up\"/>"
        "<item text=\"Scale\"/></param>"
        "<param name=\"MIDIAccelerationMode\" default_item=\"0\"><item text=\"Off\"/><item text=\"Slow\"/>"
        "<item text=\"Fast\"/></param>"
        "<param name=\"Split Mode\" default_item=\"0\">" + offOn + "</param>"
        "<param name=\"Split Point\" defaultvalnorm=\"0\"/>"
        "<param name=\"Bass On/Off\" default_item=\"0\">" + offOn + "</param>"
        "<param name=\"Grey Keys\" default_item=\"0\">" + offOn + "</param>"
        "<param name=\"MIDI Mode\" defaultvalnorm=\"0\"/>"
        "<param name=\"Slot1_LowNote\" default_item=\"0\">" + items(0, 127) + "</param>"
        "<param name=\"Slot1_HighNote\" default_item=\"127\">" + items(0, 127) + "</param>"
        "<param name=\"Slot1_TransposeOctave\" default_item=\"3\">" + items(-3, 3) + "</param>"
        "<param name=\"Slot2_LowNote\" default_item=\"0\">" + items(0, 127) + "</param>"
        "<param name=\"Slot2_HighNote\" default_item=\"127\">" + items(0, 127) + "</param>"
        "<param name=\"Slot2_TransposeOctave\" default_item=\"3\">" + items(-3, 3) + "</param>"
        "<block name=\"KeyboardNote\" nbblock=\"128\" underscore=\"0\"><param name=\"\" defaultvalnorm=\"0\"/></block>"
        "<block name=\"NoteColor\" nbblock=\"128\" underscore=\"0\"><param name=\"\" defaultvalnorm=\"0\"/></block>";
    return description;
}

// Hardware controllers: the generic one, and one that opens on "T Out" or "T2 Out".
inline const char* kBrowsingControllers =
    "<?xml version=\"1.0\" encoding=\"utf-8\"?><rootnode><defaultcontroller name=\"None\"/>"
    "<defaultmidiconfig name=\"None\"/><midiconfig name=\"None\"/>"
    "<controller name=\"Generic MIDI Controller\" midiname=\"G Out\" inputname=\"G In\"/>"
    "<controller name=\"Tactal 49\" midiname=\"T Out\" midiname=\"T2 Out\" inputname=\"T In\" inputname=\"T2 In\"/>"
    "</rootnode>";

class ReservedParamsTest : public PanelControllerTest
{
protected:
    // The controllers file comes before the controller, which reads it at initialize.
    explicit ReservedParamsTest(Steinberg::FUnknown* inHostContext = nullptr)
        : mPanel((Write("controllers/controllers-common.prefmidi.xml", kBrowsingControllers),
                  MakeController(ReservedInstrument(), inHostContext)))
    {
        mPanel.SetNKSHostNotifier(&mNks);
        mPanel.GetParamInterface(Id("Hardware Display")).AddListener(&mDisplay);
    }

    ~ReservedParamsTest() override
    {
        mPanel.GetParamInterface(Id("Hardware Display")).RemoveListener(&mDisplay);
        mPanel.SetNKSHostNotifier(nullptr);
    }

    // No processor is connected, so SetParamFromX answers false for every parameter it
    // sends on; the change and its notifications happen all the same.
    void Set(const std::string& inName, float inValue, int32_t inSource = 9)
    {
        mPanel.SetParamFromX(inSource, Id(inName), ParamValue(inValue));
    }
    uint32_t KeyId(int inNote) const { return Id("KeyboardNote1") + static_cast<uint32_t>(inNote); }
    TestSupport::RecordingPresetBrowser& Browser()
    {
        return static_cast<TestSupport::RecordingPresetBrowser&>(
            mPanel.GetPresetManager()->GetPresetBrowserController());
    }
    std::vector<std::string> DisplayTexts() const { return mDisplay.Texts(); }

    PanelController& mPanel;
    RecordingNKSNotifier mNks;
    ChangeLog mDisplay;
    // Taken once the controller has started the message manager.
    const juce::MessageManagerLock mLock;
};
} // namespace Brevoni::WrapperLib::Testing
