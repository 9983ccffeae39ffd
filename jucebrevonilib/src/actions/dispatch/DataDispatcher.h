#pragma once

#include "DeclarativeUI/smart/ISmartComponentListener.h"
#include "DeclarativeUI/smart/IViewControlled.h"

#include "basictools/XMLTools.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace Brevoni::JuceBrevoniLib
{
namespace DeclarativeUI
{
class ActionRegistry;
class UIBuilder;
} // namespace DeclarativeUI

// Keeps a source parameter and others in step. Forward mode copies the source's
// value (or its index plus an offset) to one destination. Data mode cuts the
// source's byte block into consecutive blocks, each feeding a parameter (a byte as
// 0 ... 1, a float, or bytes) or skipped; optionally a change of one of those
// parameters rebuilds the source's block from them all. An action of the UI
// description; message thread only.
class DataDispatcher : public DeclarativeUI::IViewControlled, public DeclarativeUI::ISmartComponentListener
{
public:
    // A parameter fed by the block of that size at the running offset; kSkipped
    // marks bytes left alone.
    struct Block
    {
        std::uint32_t mParamId;
        std::int32_t mSize;
    };
    static constexpr std::uint32_t kSkipped = DeclarativeUI::kNoParamId;
    static constexpr float kNoRequiredValue = -1.0f;

    struct Config
    {
        std::uint32_t mSourceId = DeclarativeUI::kNoParamId;
        bool mDataMode = false;
        std::vector<Block> mBlocks;
        float mRequiredDestValue = kNoRequiredValue;
        float mDestOffset = 0.0f;
        bool mRebuildOnChildChange = false;
    };

    // Throws CException for every fault of the element.
    static std::unique_ptr<DataDispatcher> Create(XMLNode& inElement, const std::string& inTitle,
                                                  DeclarativeUI::UIBuilder& ioBuilder);
    static void RegisterElement(DeclarativeUI::ActionRegistry& ioRegistry);

    DataDispatcher(const std::string& inTitle, DeclarativeUI::IParameterControllerGenerator* inGenerator,
                   Config inConfig);

    void onSmartComponentClicked(DeclarativeUI::SmartComponent*, const juce::MouseEvent&) override {}
    // The only entry at run time: the source or a block's parameter changed.
    void ParamChanged(std::uint32_t inId) override;

private:
    static DeclarativeUI::IViewControlled::ParamIds BoundIds(const Config& inConfig);
    void DispatchData();
    void ApplyBlock(const Block& inBlock, const std::uint8_t* inBytes);
    void StoreBlock(const Block& inBlock, std::uint8_t* outBytes);
    void Forward();
    void UpdateViewWhenChildrenChange();
    static bool FitsIn(std::size_t inOffset, std::int32_t inSize, std::size_t inDataSize);

    Config mConfig;
    bool mBusy = false;
};
} // namespace Brevoni::JuceBrevoniLib
