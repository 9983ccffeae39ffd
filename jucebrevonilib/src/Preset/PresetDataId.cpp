#include "Preset/PresetDataId.h"

#include "Preset/ProductIdentity.h"
#include "Preset/StlUtils.h"

#include <filesystem>

namespace Brevoni::JuceBrevoniLib
{
namespace
{
constexpr const char* kUnknownType = "Unknown";

const std::map<std::string, std::string>& GetTypeRenames()
{
    static const std::map<std::string, std::string> sRenames = {{"Percussive", "Percussion"}, {"Guitar", "Keys"}};
    return sRenames;
}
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

std::string PresetDataId::ToString() const
{
    const std::string instrument =
        mInstrumentId >= 0 && static_cast<unsigned>(mInstrumentId) < kNbInstruments
            ? std::string(GetInstrumentTableEntry(static_cast<unsigned>(mInstrumentId)).mBaseName)
            : std::string();
    return "p : " + mName + " sd : " + mSoundDesigner + " pk : " + mPack + " i : " + instrument + " " +
           std::to_string(mVariation) + " t : " + mType + " m : " + (mMode != 0 ? "Multi" : "Single") + " c : [" +
           stlutils::join(", ", mCharacteristics.begin(), mCharacteristics.end()) + "] (" +
           (mIsFactory ? "Factory" : "User") + ")";
}

bool IsPlainPathPart(const std::string& inText)
{
    return inText.find_first_of(std::string("/\\\0", 3)) == std::string::npos && inText != "." && inText != "..";
}

bool PresetDataId::HasPlainNameAndPack() const
{
    return IsPlainPathPart(mName) && IsPlainPathPart(mPack);
}

std::string PresetDataId::GetPresetPath(const std::string& inFolder) const
{
    std::filesystem::path path;
    for (const std::string& component : {inFolder, std::string(mIsFactory ? "Factory" : "User"), mPack, mName})
        if (!component.empty())
            path /= component;
    return path.generic_string();
}

bool PresetDataId::UpdateToCurrentVersion()
{
    const auto renamed = GetTypeRenames().find(mType);
    if (renamed != GetTypeRenames().end())
        mType = renamed->second;
    return true;
}
} // namespace Brevoni::JuceBrevoniLib
