#pragma once

#include "IMidiOutputDevices.h"
#include "IOutputMidiClock.h"
#include "MidiConfigXml.h"
#include "MidiControllerDesc.h"

#include "Params/IParamListener.h"
#include "basictools/XMLTools.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace Brevoni::WrapperLib
{
class ParamInterface;
class ParamValue;

// The hardware controllers of the controllers file, the one selected and its open MIDI
// output. As listener of the parameters the descriptions name, it sends their changes
// to the controller as system-exclusive frames: values, LED states and colours,
// display texts.
//
// The edit controller owns one for its whole life; the processor component makes a
// short-lived one, without parameter objects, to find out which controller is
// connected. Everything runs on the caller's thread, in practice the message thread;
// nothing is locked.
class OutputMidiManager : public IParamListener
{
public:
    // The live parameter of an id, null when there is none.
    using ParamObjectLookup = std::function<ParamInterface*(uint32_t)>;

    // Without devices or clock, the system's MIDI outputs and clock are used.
    explicit OutputMidiManager(ParamObjectLookup inParamLookup = {},
                               std::unique_ptr<IMidiOutputDevices> inDevices = nullptr,
                               std::unique_ptr<IOutputMidiClock> inClock = nullptr);
    ~OutputMidiManager() override;
    OutputMidiManager(const OutputMidiManager&) = delete;
    OutputMidiManager& operator=(const OutputMidiManager&) = delete;

    // Replaces every description by those of the file and selects its default
    // controller. False when the file cannot be read or describes no controller.
    // A malformed file or description throws CException, after leaving the manager
    // with no controllers, no output and no current name.
    bool LoadMIDIControllersFromFile(const std::string& inPath, const MidiNameResolver& inResolver);
    // The same from a parsed root element; null only resets the manager.
    bool LoadMIDIControllers(const XMLNode* inRoot, const std::string& inPath, const MidiNameResolver& inResolver);
    // The default controller's name, then every controller's name in file order;
    // empty when the file has no "rootnode" or no controller. Other failures throw.
    static std::vector<std::string> ParseControllerNames(const std::string& inPath);

    // The first description of that name, else an empty description.
    const MidiControllerDesc& FindController(const std::string& inName) const;
    MidiControllerDesc& FindController(const std::string& inName);
    // Makes the description current and closes any open output. With name index -1
    // opens the first of its output names that a present device carries and runs its
    // init actions; any other index only records the choice.
    void SelectController(MidiControllerDesc& ioDesc, int32_t inNameIndex);
    // The first described controller one of whose output names is present; empty when
    // none is.
    std::string DetectConnectedController();
    // The input device paired with the output that matched at the last selection.
    std::string GetCurrentControllerDesc() const;

    const std::string& GetCurrentControllerName() const { return mCurrentControllerName; }
    const std::vector<MidiControllerDesc>& GetControllers() const { return mControllers; }
    bool CurrentControllerShowsDisplayValues() const
    {
        return FindController(mCurrentControllerName).ShowsDisplayValues();
    }
    bool IsOutputOpen() const { return mOutput != nullptr; }

    void ParamChangedNotification(uint32_t inParamId, const ParamValue* inValue, int32_t inChangeSource) override;
    void RunAction(const MidiOutputAction& inAction, const ParamValue& inValue);
    // The current value of every "set_value" and "set_led" parameter action, with no
    // echo guard.
    void SendAllCurrentValues();

private:
    void Reset();
    void ParseControllerActions(MidiControllerDesc& ioDesc, const XMLNode* inNode, const MidiNameResolver& inResolver);
    void ParseSingleAction(MidiControllerDesc& ioDesc, const XMLNode* inNode, const MidiNameResolver& inResolver);
    void ParseActionGroup(MidiControllerDesc& ioDesc, const XMLNode* inNode, const MidiNameResolver& inResolver);
    MidiOutputActionKind ParseActionKind(const MidiControllerDesc& inDesc, const XMLNode* inNode,
                                         std::string& outTypeText) const;
    uint32_t ParseActionVersion(const MidiControllerDesc& inDesc, const XMLNode* inNode, MidiOutputActionKind inKind,
                                const std::string& inTypeText) const;
    uint32_t ParseActionParam(const MidiControllerDesc& inDesc, const XMLNode* inNode,
                              const MidiNameResolver& inResolver, std::string& outParamName) const;
    void ParseActionAttributes(const MidiControllerDesc& inDesc, const XMLNode* inNode, const std::string& inTypeText,
                               const std::string& inParamName, MidiOutputAction& ioAction) const;
    void ParseActionItems(const MidiControllerDesc& inDesc, const XMLNode* inNode, const std::string& inLabel,
                          MidiOutputAction& ioAction) const;
    void CheckItemCount(const MidiControllerDesc& inDesc, const MidiOutputAction& inAction) const;

    ParamObjectLookup mParamLookup;
    std::unique_ptr<IMidiOutputDevices> mDevices;
    std::unique_ptr<IOutputMidiClock> mClock;
    std::string mCurrentControllerName;
    std::vector<MidiControllerDesc> mControllers;
    MidiControllerDesc mDefaultDesc;
    // Last, so that it closes before the devices it came from go.
    std::unique_ptr<IMidiOutputPort> mOutput;
};
} // namespace Brevoni::WrapperLib
