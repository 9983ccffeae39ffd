#include "PresetBrowser/browser/PresetInfoRecord.h"

namespace Brevoni::JuceBrevoniLib
{
void PresetInfoRecord::Clear()
{
    *this = PresetInfoRecord();
}

std::string* PresetInfoRecord::FieldText(int inField)
{
    switch (inField)
    {
    case kName:
        return &mName;
    case kTypeKeyId:
        return &mTypeKeyId;
    case kTypeName:
        return &mTypeName;
    case kPackKeyId:
        return &mPackKeyId;
    case kPackName:
        return &mPackName;
    case kSoundDesignerName:
        return &mSoundDesignerName;
    case kInstrumentKeyId:
        return &mInstrumentKeyId;
    case kFavorite:
        return &mFavorite;
    case kFilePath:
        return &mFilePath;
    case kComment:
        return &mComment;
    default:
        return nullptr;
    }
}

// An empty value met first gives way to a later one; a value met first never does.
void PresetInfoRecord::MergeField(int inField, const std::string& inValue)
{
    std::string* field = FieldText(inField);
    if (field == nullptr || IsMixed(inField) || *field == inValue)
        return;
    if (field->empty())
    {
        *field = inValue;
        return;
    }
    field->clear();
    mMixedMask |= 1u << inField;
}
} // namespace Brevoni::JuceBrevoniLib
