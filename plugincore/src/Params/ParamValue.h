#pragma once

#include "processor/interface/ProcessorInterface.h"

#include <cstddef>
#include <cstdint>

namespace Brevoni::WrapperLib
{
// A parameter's value: a float, or a block of bytes (file paths, tables) that is kept
// in place up to 8 bytes and on the heap above that. A heap block is reused while the
// new size lies between half its capacity and its capacity, so repeated writes of
// similar sizes do not allocate.
class ParamValue
{
public:
    static constexpr int32_t kType_Data = Processor::ParamInfo::kType_Data;
    static constexpr int32_t kType_Float = Processor::ParamInfo::kType_Float;
    static constexpr size_t kInPlaceSize = 8;

    ParamValue();
    explicit ParamValue(float inValue);
    ParamValue(const ParamValue& inOther);
    ParamValue(ParamValue&& ioOther) noexcept;
    ParamValue& operator=(const ParamValue& inOther);
    ParamValue& operator=(ParamValue&& ioOther) noexcept;
    virtual ~ParamValue();

    void SetFloat(float inValue);
    // inData may be null: the block is then zero-filled. Throws CException for blocks
    // of 2 GiB or more, whose size the interfaces cannot carry.
    void SetData(const void* inData, size_t inByteSize);
    void Assign(const ParamValue& inOther);

    bool IsEqual(const ParamValue& inOther) const;
    bool IsFloatEqual(float inValue) const;

    float GetFloat() const;
    void GetData(const void*& outData, int32_t& outByteSize) const;
    uint64_t GetDataSize() const { return mDataByteSize; }
    int32_t GetType() const { return mType; }
    bool IsFloat() const { return mType == kType_Float; }
    bool IsData() const { return mType == kType_Data; }
    // Size of the heap block; 0 while the value is held in place.
    uint64_t GetCapacity() const { return HoldsHeapBlock() ? mCapacity : 0; }

    // Overwrites the bytes of a value that already has its final type and size,
    // without allocating or freeing: used where the audio side keeps its values.
    bool CopyData(const void* inData, int32_t inType, int32_t inDataSize);

private:
    bool HoldsHeapBlock() const { return mType == kType_Data && mDataByteSize > kInPlaceSize; }
    void ReleaseHeapBlock();
    uint8_t* Bytes();
    const uint8_t* Bytes() const;

    union Storage
    {
        float mFloat;
        uint8_t mBytes[kInPlaceSize];
        uint8_t* mHeap;
    };

    Storage mData;
    uint64_t mCapacity;
    uint64_t mDataByteSize;
    int32_t mType;
};
} // namespace Brevoni::WrapperLib
