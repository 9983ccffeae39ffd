#include "VST3/MessageAttributeList.h"

#include <algorithm>
#include <cstring>

namespace Brevoni::WrapperLib
{
using namespace Steinberg;

tresult PLUGIN_API MessageAttributeList::setInt(AttrID inId, int64 inValue)
{
    if (inId == nullptr)
        return kInvalidArgument;
    mValues[inId] = inValue;
    return kResultOk;
}

tresult PLUGIN_API MessageAttributeList::getInt(AttrID inId, int64& outValue)
{
    const auto found = inId != nullptr ? mValues.find(inId) : mValues.end();
    if (found == mValues.end() || !std::holds_alternative<int64>(found->second))
        return kResultFalse;
    outValue = std::get<int64>(found->second);
    return kResultOk;
}

tresult PLUGIN_API MessageAttributeList::setFloat(AttrID inId, double inValue)
{
    if (inId == nullptr)
        return kInvalidArgument;
    mValues[inId] = inValue;
    return kResultOk;
}

tresult PLUGIN_API MessageAttributeList::getFloat(AttrID inId, double& outValue)
{
    const auto found = inId != nullptr ? mValues.find(inId) : mValues.end();
    if (found == mValues.end() || !std::holds_alternative<double>(found->second))
        return kResultFalse;
    outValue = std::get<double>(found->second);
    return kResultOk;
}

tresult PLUGIN_API MessageAttributeList::setString(AttrID inId, const Vst::TChar* inString)
{
    if (inId == nullptr || inString == nullptr)
        return kInvalidArgument;
    mValues[inId] = std::u16string(reinterpret_cast<const char16_t*>(inString));
    return kResultOk;
}

tresult PLUGIN_API MessageAttributeList::getString(AttrID inId, Vst::TChar* outString, uint32 inSizeInBytes)
{
    const auto found = inId != nullptr ? mValues.find(inId) : mValues.end();
    if (found == mValues.end() || !std::holds_alternative<std::u16string>(found->second) || outString == nullptr)
        return kResultFalse;
    const std::u16string& text = std::get<std::u16string>(found->second);
    const size_t capacity = inSizeInBytes / sizeof(Vst::TChar);
    if (capacity == 0)
        return kResultFalse;
    const size_t count = std::min(text.size(), capacity - 1);
    std::memcpy(outString, text.data(), count * sizeof(Vst::TChar));
    outString[count] = 0;
    return kResultOk;
}

tresult PLUGIN_API MessageAttributeList::setBinary(AttrID inId, const void* inData, uint32 inSizeInBytes)
{
    if (inId == nullptr || (inData == nullptr && inSizeInBytes > 0))
        return kInvalidArgument;
    const auto* bytes = static_cast<const std::uint8_t*>(inData);
    mValues[inId] = Bytes(bytes, bytes + inSizeInBytes);
    return kResultOk;
}

tresult PLUGIN_API MessageAttributeList::getBinary(AttrID inId, const void*& outData, uint32& outSizeInBytes)
{
    const auto found = inId != nullptr ? mValues.find(inId) : mValues.end();
    if (found == mValues.end() || !std::holds_alternative<Bytes>(found->second))
        return kResultFalse;
    const Bytes& bytes = std::get<Bytes>(found->second);
    outData = bytes.data();
    outSizeInBytes = static_cast<uint32>(bytes.size());
    return kResultOk;
}

tresult PLUGIN_API MessageAttributeList::queryInterface(const TUID inIid, void** outObject)
{
    if (FUnknownPrivate::iidEqual(inIid, Vst::IAttributeList::iid) || FUnknownPrivate::iidEqual(inIid, FUnknown::iid))
    {
        addRef();
        *outObject = static_cast<Vst::IAttributeList*>(this);
        return kResultOk;
    }
    *outObject = nullptr;
    return kNoInterface;
}

uint32 PLUGIN_API MessageAttributeList::addRef()
{
    return ++mRefCount;
}

uint32 PLUGIN_API MessageAttributeList::release()
{
    const uint32 count = --mRefCount;
    if (count == 0)
        delete this;
    return count;
}
} // namespace Brevoni::WrapperLib
