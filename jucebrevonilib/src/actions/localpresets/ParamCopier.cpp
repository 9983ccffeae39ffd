#include "actions/localpresets/ParamCopier.h"

#include "DeclarativeUI/builder/ActionRegistry.h"
#include "DeclarativeUI/smart/IParameterController.h"
#include "DeclarativeUI/builder/ParametersAttributes.h"
#include "DeclarativeUI/builder/UIBuilder.h"

#include "basictools/CException.h"
#include "basictools/CLog.h"

#include <charconv>
#include <cstring>
#include <limits>

namespace Brevoni::JuceBrevoniLib
{
namespace
{
// The attribute's leading digits; 0 without any.
int LeadingNumber(const XMLNode& inElement, const char* inName)
{
    const XMLAttribute* attribute = inElement.first_attribute(inName);
    if (attribute == nullptr)
        return 0;
    const char* text = attribute->value();
    unsigned number = 0;
    const auto [end, error] = std::from_chars(text, text + std::strlen(text), number);
    return error == std::errc() && number <= unsigned(std::numeric_limits<int>::max()) ? int(number) : 0;
}

bool IsOne(const XMLNode& inElement, const char* inName)
{
    return LeadingNumber(inElement, inName) == 1;
}
} // namespace

void ParamCopier::RegisterElement(DeclarativeUI::ActionRegistry& ioRegistry)
{
    ioRegistry.Register("param_copier",
                        [](DeclarativeUI::ActionCreation& inCreation)
                        {
                            return static_cast<DeclarativeUI::ISmartComponentListener*>(
                                Create(inCreation.mElement, inCreation.mTitle, inCreation.mBuilder).release());
                        });
}

std::unique_ptr<ParamCopier> ParamCopier::Create(XMLNode& inElement, const std::string& inTitle,
                                                 DeclarativeUI::UIBuilder& ioBuilder)
{
    const std::vector<std::uint32_t> references = DeclarativeUI::ListedParamIds(
        DeclarativeUI::GetParametersAttributes(inElement, inTitle, ioBuilder.GetContext()));
    Config config;
    config.mSelectors = LeadingNumber(inElement, "selectors_count");
    if (references.size() != std::size_t(config.mSelectors) + 3)
        BREVONI_THROW("[ParamCopier] invalid number of parameters :" + std::to_string(references.size()));
    const std::uint32_t first = references[std::size_t(config.mSelectors)];
    const std::uint32_t last = references[std::size_t(config.mSelectors) + 1];
    if (last < first || last - first >= std::uint32_t(std::numeric_limits<int>::max()))
        BREVONI_THROW("[ParamCopier] the last parameter of a block must follow its first one");
    config.mBlockSize = int(last - first + 1);
    config.mIsData = IsOne(inElement, "is_data");
    config.mReset = IsOne(inElement, "reset");
    config.mPasteInSelected = IsOne(inElement, "paste-in-selected");
    config.mNotEmpty = IsOne(inElement, "not-empty");
    const std::uint32_t jump = std::uint32_t(LeadingNumber(inElement, "jump"));

    ParamIds ids(references.begin(), references.begin() + config.mSelectors);
    for (std::uint32_t block = 0; block < std::uint32_t(config.mSelectors); ++block)
        for (std::uint32_t offset = 0; offset < std::uint32_t(config.mBlockSize); ++offset)
            ids.push_back(first + block * (std::uint32_t(config.mBlockSize) + jump) + offset);
    ids.push_back(references.back());
    return std::make_unique<ParamCopier>(inTitle, &ioBuilder, ids, config);
}

ParamCopier::ParamCopier(const std::string& inTitle, DeclarativeUI::IParameterControllerGenerator* inGenerator,
                         const ParamIds& inIds, const Config& inConfig)
    : IViewControlled(inGenerator, inIds, nullptr)
    , ISmartComponentListener(inTitle)
    , mConfig(inConfig)
{
    const std::size_t entries = std::size_t(inConfig.mSelectors) * std::size_t(inConfig.mBlockSize);
    if (inConfig.mIsData)
        mData.resize(entries);
    else
        mValues.resize(entries, 0.0f);
    RegisterSlot<void()>("Copy", [this] { Guarded("Copy", [this] { Copy(); }); });
    RegisterSlot<void(int)>("CopyAtIndex", [this](int inBlock) { Guarded("CopyAtIndex", [&] { CopyBlock(inBlock); }); });
    RegisterSlot<void()>("Paste", [this] { Guarded("Paste", [this] { Paste(); }); });
    RegisterSlot<void(int)>("PasteAtIndex", [this](int inStart) { Guarded("PasteAtIndex", [&] { PasteFrom(inStart); }); });
    RegisterSignal("CopySignal", &mCopySignal);
    RegisterSignal("PasteSignal", &mPasteSignal);
    RegisterSignal("CopySignalVoid", &mCopySignalVoid);
    RegisterSignal("PasteSignalVoid", &mPasteSignalVoid);
}

void ParamCopier::Guarded(const char* inSlot, const std::function<void()>& inCall)
{
    try
    {
        inCall();
    }
    catch (const CException& inError)
    {
        // A block that reaches past the instrument's parameters has no controller there.
        BREVONI_LOG("gui", CLog::kError, GetListenerName() << " " << inSlot << ": " << inError.what());
    }
}

DeclarativeUI::IParameterController& ParamCopier::ParameterAt(int inIndex)
{
    DeclarativeUI::IParameterController* parameter = GetController(std::size_t(inIndex));
    if (parameter == nullptr)
        BREVONI_THROW("[ParamCopier] no parameter at index " + std::to_string(inIndex));
    return *parameter;
}

void ParamCopier::Copy()
{
    mFilled = 0;
    for (int selector = 0; selector < mConfig.mSelectors; ++selector)
        if (ParameterAt(selector).GetNormalizedValue() == 1.0f)
            CopyAtIndex(selector, false);
    mCopySignalVoid();
}

void ParamCopier::CopyBlock(int inBlock)
{
    // A block the copier does not have would read past its parameters.
    if (inBlock < 0 || inBlock >= mConfig.mSelectors)
        return;
    mFilled = 0;
    CopyAtIndex(inBlock, true);
}

bool ParamCopier::StoreEntry(DeclarativeUI::IParameterController& inParameter)
{
    if (inParameter.IsDataParam() != mConfig.mIsData)
        return false;
    if (!mConfig.mIsData)
    {
        mValues[std::size_t(mFilled++)]
            = mConfig.mReset ? inParameter.GetDefaultNormalizedValue() : inParameter.GetNormalizedValue();
        return true;
    }
    const DeclarativeUI::ParamDataRef data = inParameter.GetDataValue();
    if (data.mSize > std::int32_t(kMaxDataSize))
    {
        BREVONI_LOG("parameters", CLog::kError,
                    "[Param Copier] : param data is bigger than max allowed : " << data.mSize);
        return false;
    }
    mData[std::size_t(mFilled++)]
        = data.mData != nullptr && data.mSize > 0 ? Bytes(data.mData, data.mData + data.mSize) : Bytes();
    return true;
}

bool ParamCopier::CopyAtIndex(int inBlock, bool inEmitVoid)
{
    const int first = mConfig.mSelectors + inBlock * mConfig.mBlockSize;
    for (int offset = 0; offset < mConfig.mBlockSize; ++offset)
        if (!StoreEntry(ParameterAt(first + offset)))
            return false;
    mCopySignal(inBlock);
    if (inEmitVoid)
        mCopySignalVoid();
    return true;
}

void ParamCopier::Paste()
{
    if (mFilled < mConfig.mBlockSize)
        return;
    const int destination = ParameterAt(mConfig.mSelectors * (mConfig.mBlockSize + 1)).GetDiscreteIndex();
    PasteAtIndex(mConfig.mNotEmpty ? destination : destination - 1, false);
    mPasteSignalVoid();
}

void ParamCopier::PasteFrom(int inStart)
{
    PasteAtIndex(inStart, true);
}

void ParamCopier::WriteEntry(DeclarativeUI::IParameterController& ioTarget, int inEntry)
{
    if (!mConfig.mIsData)
    {
        ioTarget.SetNormalizedValue(mValues[std::size_t(inEntry)], true);
        return;
    }
    const Bytes& bytes = mData[std::size_t(inEntry)];
    ioTarget.SetDataValue(bytes.data(), bytes.size(), true);
}

void ParamCopier::PasteAtIndex(int inStart, bool inEmitVoid)
{
    const int blocks = mFilled / mConfig.mBlockSize;
    for (int selector = 0; selector < mConfig.mSelectors; ++selector)
    {
        int source = 0;
        if (mConfig.mPasteInSelected)
        {
            if (ParameterAt(selector).GetNormalizedValue() == 0.0f)
                continue;
        }
        else
        {
            if (selector < inStart)
                continue;
            if (selector >= inStart + blocks)
                break;
            source = selector - inStart;
        }
        for (int offset = 0; offset < mConfig.mBlockSize; ++offset)
            WriteEntry(ParameterAt(mConfig.mSelectors + selector * mConfig.mBlockSize + offset),
                       source * mConfig.mBlockSize + offset);
        mPasteSignal(selector);
    }
    if (inEmitVoid)
        mPasteSignalVoid();
}
} // namespace Brevoni::JuceBrevoniLib
