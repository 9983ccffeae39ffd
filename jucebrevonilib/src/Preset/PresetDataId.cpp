#include "Preset/PresetDataId.h"

namespace Brevoni::JuceBrevoniLib
{
namespace
{
constexpr const char* kUnknownType = "Unknown";
} // namespace

PresetDataId::PresetDataId()
    : mType(kUnknownType)
{
}

bool PresetDataId::operator==(const PresetDataId& inOther) const
{
    return mName == inOther.mName && mSoundDesigner == inOther.mSoundDesigner && mPack == inOther.mPack &&
           mType == inOther.mType && mInstrumentId == inOther.mInstrumentId && mIsFavorite == inOther.mIsFavorite &&
           mCharacteristics == inOther.mCharacteristics && mComment == inOther.mComment &&
           mIsFactory == inOther.mIsFactory && mTime == inOther.mTime && mVersion == inOther.mVersion &&
           mExtra1 == inOther.mExtra1 && mExtra2 == inOther.mExtra2 && mExtra3 == inOther.mExtra3 &&
           mMode == inOther.mMode;
}
} // namespace Brevoni::JuceBrevoniLib
