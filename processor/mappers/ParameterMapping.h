#pragma once

#include <atomic>
#include <cstdint>
#include <vector>

namespace Brevoni::Processor
{
class MapperManagerListener;
class ParameterMapper;

// The parameter set of an audio filter: which mapper serves each index, and
// the last value stored for it. Mappers are shared between indices and
// counted; the set deletes each one with its last place. The table is
// immutable once built, so every thread reads it without a lock.
class ParameterMapping
{
public:
    ParameterMapping(std::int32_t inCount, MapperManagerListener* inListener);
    virtual ~ParameterMapping();
    ParameterMapping(const ParameterMapping&) = delete;
    ParameterMapping& operator=(const ParameterMapping&) = delete;

    // Creates and registers the mappers; a set without mappers has nothing to
    // build.
    virtual void Build() {}
    // Sends the stored value of inIndex to its mapper again.
    virtual void ReapplyValue(std::int32_t inIndex);
    // A value of 0 or more is stored; every value reaches the listener.
    virtual void NotifyValueChanged(std::int32_t inIndex, float inValue);

    // Takes one reference of inMapper for the place inIndex.
    void SetMapper(std::int32_t inIndex, ParameterMapper* inMapper);
    // Null for an index without mapper or outside the table.
    ParameterMapper* GetMapper(std::int32_t inIndex) const;

    std::int32_t GetCount() const { return mCount; }
    bool IsValidIndex(std::int32_t inIndex) const { return inIndex >= 0 && inIndex < mCount; }
    // 0 outside the table.
    float GetStoredValue(std::int32_t inIndex) const;
    void SetStoredValue(std::int32_t inIndex, float inValue);

    // While a preset's values arrive one by one, in whatever order: a mapper that
    // puts another module in place gives it the values the load has already sent
    // rather than the module's defaults. A load sends only what differs from what
    // the plug-in holds, so a value not sent keeps the module's own.
    void SetLoadingPreset(bool inLoading);
    bool IsLoadingPreset() const { return mLoadingPreset.load(std::memory_order_relaxed); }
    // A value sent to its mapper; remembered while a preset loads.
    void NoteValueSent(std::int32_t inIndex);
    bool WasSentDuringLoad(std::int32_t inIndex) const;

private:
    MapperManagerListener* mListener;
    std::vector<ParameterMapper*> mMappers;
    std::vector<float> mStoredValues;
    // Sized once with the table, so that a load on the audio thread allocates nothing.
    std::vector<std::uint8_t> mSentDuringLoad;
    std::int32_t mCount;
    std::atomic<bool> mLoadingPreset{false};
};
} // namespace Brevoni::Processor
