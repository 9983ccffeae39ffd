#include "Params/ParamValue.h"

#include "basictools/CException.h"
#include "basictools/CLog.h"

#include <cstring>
#include <limits>
#include <string>
#include <utility>

namespace Brevoni::WrapperLib
{
namespace
{
constexpr const char* kChannel = "internal";
} // namespace

ParamValue::ParamValue() : ParamValue(0.0f) {}

ParamValue::ParamValue(float inValue) : mData{}, mCapacity(0), mDataByteSize(sizeof(float)), mType(kType_Float)
{
    mData.mFloat = inValue;
}

ParamValue::ParamValue(const ParamValue& inOther) : ParamValue()
{
    Assign(inOther);
}

ParamValue::ParamValue(ParamValue&& ioOther) noexcept
    : mData(ioOther.mData), mCapacity(ioOther.mCapacity), mDataByteSize(ioOther.mDataByteSize), mType(ioOther.mType)
{
    // The heap block, if any, now belongs here.
    ioOther.mData.mFloat = 0.0f;
    ioOther.mCapacity = 0;
    ioOther.mDataByteSize = sizeof(float);
    ioOther.mType = kType_Float;
}

ParamValue& ParamValue::operator=(const ParamValue& inOther)
{
    Assign(inOther);
    return *this;
}

ParamValue& ParamValue::operator=(ParamValue&& ioOther) noexcept
{
    if (this != &ioOther)
    {
        ReleaseHeapBlock();
        std::swap(mData, ioOther.mData);
        std::swap(mCapacity, ioOther.mCapacity);
        std::swap(mDataByteSize, ioOther.mDataByteSize);
        std::swap(mType, ioOther.mType);
    }
    return *this;
}

ParamValue::~ParamValue()
{
    ReleaseHeapBlock();
}

void ParamValue::ReleaseHeapBlock()
{
    if (!HoldsHeapBlock())
        return;
    delete[] mData.mHeap;
    mData.mHeap = nullptr;
    mCapacity = 0;
}

uint8_t* ParamValue::Bytes()
{
    return HoldsHeapBlock() ? mData.mHeap : mData.mBytes;
}

const uint8_t* ParamValue::Bytes() const
{
    return HoldsHeapBlock() ? mData.mHeap : mData.mBytes;
}

void ParamValue::SetFloat(float inValue)
{
    ReleaseHeapBlock();
    mData.mFloat = inValue;
    mType = kType_Float;
    mDataByteSize = sizeof(float);
}

void ParamValue::SetData(const void* inData, size_t inByteSize)
{
    if (inByteSize > static_cast<size_t>(std::numeric_limits<int32_t>::max()))
        BREVONI_THROW("param value : data block too large " + std::to_string(inByteSize));

    // The source may lie inside this value's own storage (a value assigned to
    // itself): it is read completely before the old storage is given up.
    if (inByteSize <= kInPlaceSize)
    {
        uint8_t bytes[kInPlaceSize] = {};
        if (inData != nullptr)
            std::memcpy(bytes, inData, inByteSize);
        ReleaseHeapBlock();
        std::memcpy(mData.mBytes, bytes, kInPlaceSize);
    }
    else if (HoldsHeapBlock() && inByteSize <= mCapacity && mCapacity <= 2 * inByteSize)
    {
        if (inData == nullptr)
            std::memset(mData.mHeap, 0, inByteSize);
        else
            std::memmove(mData.mHeap, inData, inByteSize);
    }
    else
    {
        auto* block = new uint8_t[inByteSize];
        if (inData == nullptr)
            std::memset(block, 0, inByteSize);
        else
            std::memcpy(block, inData, inByteSize);
        ReleaseHeapBlock();
        mData.mHeap = block;
        mCapacity = inByteSize;
    }
    mType = kType_Data;
    mDataByteSize = inByteSize;
}

void ParamValue::Assign(const ParamValue& inOther)
{
    if (this == &inOther)
        return;
    if (inOther.IsFloat())
        SetFloat(inOther.mData.mFloat);
    else if (inOther.IsData())
        SetData(inOther.Bytes(), inOther.mDataByteSize);
    else
        BREVONI_ASSERT(kChannel, false);
}

bool ParamValue::IsEqual(const ParamValue& inOther) const
{
    if (mType != inOther.mType)
        return false;
    if (IsFloat())
        return mData.mFloat == inOther.mData.mFloat;
    if (IsData())
        return mDataByteSize == inOther.mDataByteSize && std::memcmp(Bytes(), inOther.Bytes(), mDataByteSize) == 0;
    BREVONI_ASSERT(kChannel, false);
    return false;
}

bool ParamValue::IsFloatEqual(float inValue) const
{
    if (!IsFloat())
    {
        CLog::GetInstance()->LogAssert(kChannel, "mType == ::Brevoni::Processor::ParamInfo::kType_Float",
                                       CLog::FileName(__FILE__), __LINE__);
        return false;
    }
    return mData.mFloat == inValue;
}

float ParamValue::GetFloat() const
{
    if (IsFloat())
        return mData.mFloat;
    CLog::GetInstance()->LogAssert(kChannel, "false", CLog::FileName(__FILE__), __LINE__);
    BREVONI_LOG(kChannel, CLog::kError, "type is wrong");
    return 0.0f;
}

void ParamValue::GetData(const void*& outData, int32_t& outByteSize) const
{
    if (!IsFloat() && !IsData())
    {
        BREVONI_LOG(kChannel, CLog::kError, "type is wrong");
        return;
    }
    outData = Bytes();
    outByteSize = static_cast<int32_t>(mDataByteSize);
}

bool ParamValue::CopyData(const void* inData, int32_t inType, int32_t inDataSize)
{
    if (inData == nullptr)
        return false;

    if (inType == kType_Float)
    {
        // Fewer than 4 bytes hold no float: reading them would run past the source.
        if (inDataSize < static_cast<int32_t>(sizeof(float)))
        {
            BREVONI_LOG(kChannel, CLog::kError, "datasize should be 4");
            return false;
        }
        float value = 0.0f;
        std::memcpy(&value, inData, sizeof(float));
        SetFloat(value);
        if (inDataSize == static_cast<int32_t>(sizeof(float)))
            return true;
        BREVONI_LOG(kChannel, CLog::kError, "datasize should be 4");
        return false;
    }

    if (inType == kType_Data && IsData())
    {
        if (inDataSize < 0 || static_cast<uint64_t>(inDataSize) > mDataByteSize)
        {
            BREVONI_LOG(kChannel, CLog::kError,
                        "param value : data copied is bigger than the buffer size "
                            << BREVONI_NAMED_VALUE(mDataByteSize) << BREVONI_NAMED_VALUE(inDataSize));
            return false;
        }
        // The block keeps its size: what the source does not cover is cleared.
        uint8_t* bytes = Bytes();
        std::memmove(bytes, inData, static_cast<size_t>(inDataSize));
        std::memset(bytes + inDataSize, 0, mDataByteSize - static_cast<uint64_t>(inDataSize));
        return true;
    }

    if (inType == kType_Data)
    {
        BREVONI_LOG(kChannel, CLog::kError, "param value : data copied but buffer not initialized ");
        return false;
    }

    BREVONI_LOG(kChannel, CLog::kError, BREVONI_NAMED_VALUE(mType));
    return false;
}
} // namespace Brevoni::WrapperLib
