#pragma once

#include "Params/ParamDescriptor.h"

#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace Brevoni::WrapperLib
{
// The descriptors of one instrument: the VST list (seen by the host), the internal
// list, and look-ups by name, VST3 controller number and engine parameter index.
// Indices carry bit 31 for the internal list. Filled by the description loader and
// the engine binding; read afterwards from any thread, the audio thread included,
// without locks, so nothing here may change while audio runs.
class InstrumentParamDesc
{
public:
    // The VST3 result values the controller-number look-ups answer with.
    static constexpr int32_t kResultOk = 0;
    static constexpr int32_t kResultFalse = 1;
    static constexpr uint32_t kNoMidiHelper = 0xFFFFFFFFu;

    struct Version
    {
        uint8_t mMajor = 0;
        uint8_t mMinor = 0;
        uint8_t mPatch = 0;
    };

    InstrumentParamDesc() = default;
    InstrumentParamDesc(const InstrumentParamDesc&) = delete;
    InstrumentParamDesc& operator=(const InstrumentParamDesc&) = delete;

    // Out of range: logs and answers the fallback descriptor (empty name).
    const ParamDescriptor& GetDescriptor(uint32_t inId) const;
    // For descriptors the plug-in itself adds: a miss is a programming error and throws.
    const ParamDescriptor& GetDescriptorForInternalBrevoniMandatoryParameter(uint32_t inId) const;
    // The loader completes what the processor component relies on in these.
    ParamDescriptor& GetDescriptorForInternalBrevoniMandatoryParameter(uint32_t inId);
    bool GetDescriptorIndexFromName(const std::string& inName, uint32_t& outIndex) const;
    const ParamDescriptor& GetFallbackDescriptor() const { return mFallback; }

    size_t GetNbVstParams() const { return mVstParamDescriptors.size(); }
    size_t GetNbInternalParams() const { return mInternalParamDescriptors.size(); }
    const std::vector<ParamDescriptor>& GetVstParamDescriptors() const { return mVstParamDescriptors; }
    const std::vector<ParamDescriptor>& GetInternalParamDescriptors() const { return mInternalParamDescriptors; }
    bool IsIndexInRange(uint32_t inId) const;
    // An instrument hosted in a part is not learnt on its own: slot 0's controller
    // parameters reach it.
    void ClearVstMidiAssignable();

    // Loading: room is reserved first so that adding never moves descriptors.
    void ReserveDescriptors(size_t inNbVst, size_t inNbInternal);
    // Append and record the name; both answer the new index (bit 31 for internal).
    uint32_t AddVstParamDescriptor(ParamDescriptor inDescriptor);
    uint32_t AddInternalParamDescriptor(ParamDescriptor inDescriptor);

    // Engine binding.
    bool SetDescriptorPlugInsBinding(uint32_t inParamId, uint32_t inEngineParamIndex);
    bool SetShouldBeSentToEngine(uint32_t inParamId);
    bool GetDescriptorIndexFromEngineIndex(uint32_t inEngineParamIndex, uint32_t& outIndex) const;
    // Gathers the parameters that listen to the engine and those with a stream number.
    void CollectEngineListenersAndStreams();
    // The binding records them one by one, as it meets them.
    void AddEngineListener(uint32_t inIndex) { mEngineListeners.insert(inIndex); }
    void AddStream(uint32_t inIndex) { mStreams.insert(inIndex); }
    const std::set<uint32_t>& GetEngineListeners() const { return mEngineListeners; }
    const std::set<uint32_t>& GetStreams() const { return mStreams; }

    // MIDI controller helpers.
    uint32_t GetFirstMIDICCHelperVstIndex() const;
    bool HasMIDICCHelpers() const { return mFirstMIDIHelper != kNoMidiHelper; }
    void SetFirstMIDICCHelperVstIndex(uint32_t inIndex) { mFirstMIDIHelper = inIndex; }

    // VST3 controller numbers the host drives parameters with.
    void LinkParamToSteinbergId(const std::string& inName, int32_t inSteinbergId, bool inIsSlot0);
    int32_t GetIndexFromSteinbergId(int32_t inSteinbergId, uint32_t& outIndex) const;
    int32_t GetSteinbergIdFromIndex(uint32_t inIndex, int32_t& outSteinbergId) const;

    const std::string& GetGeneratedVersion() const { return mGeneratedVersion; }
    void SetGeneratedVersion(const std::string& inVersion) { mGeneratedVersion = inVersion; }
    const Version& GetVersion() const { return mVersion; }
    void SetVersion(const Version& inVersion) { mVersion = inVersion; }

private:
    ParamDescriptor* FindMutableDescriptor(uint32_t inId);
    uint32_t FindLinkedIndex(const std::string& inName, bool inMustExist) const;

    std::vector<ParamDescriptor> mVstParamDescriptors;
    std::map<int32_t, uint32_t> mSteinbergIdToVstIndex;
    std::vector<ParamDescriptor> mInternalParamDescriptors;
    std::set<uint32_t> mEngineListeners;
    std::set<uint32_t> mStreams;
    std::string mGeneratedVersion;
    ParamDescriptor mFallback;
    uint32_t mFirstMIDIHelper = kNoMidiHelper;
    Version mVersion;
    std::map<std::string, uint32_t> mNameToId;
    std::map<uint32_t, uint32_t> mEngineIndexToId;
};
} // namespace Brevoni::WrapperLib
