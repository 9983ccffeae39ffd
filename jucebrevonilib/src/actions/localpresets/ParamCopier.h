#pragma once

#include "DeclarativeUI/smart/ISmartComponentListener.h"
#include "DeclarativeUI/smart/IViewControlled.h"
#include "DeclarativeUI/signals/Signals.h"
#include "DeclarativeUI/signals/Slots.h"

#include "basictools/XMLTools.h"

#include <boost/signals2/signal.hpp>

#include <cstdint>
#include <functional>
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

// Copies and pastes the values of parameter blocks ("param_copier"): S selector
// parameters, S blocks of B consecutive parameters and a destination parameter.
// "Copy" stores every block whose selector is on, "CopyAtIndex" one block; "Paste"
// writes the stored blocks from the destination's block on, "PasteAtIndex" from a
// given block. Blocks of data parameters keep up to kMaxDataSize bytes each. It
// reports through "CopySignal"/"PasteSignal" (block) and "CopySignalVoid"/
// "PasteSignalVoid". An action of the UI description; message thread only.
class ParamCopier : public DeclarativeUI::IViewControlled,
                    public DeclarativeUI::ISmartComponentListener,
                    public DeclarativeUI::Signals,
                    public DeclarativeUI::Slots
{
public:
    static constexpr std::size_t kMaxDataSize = 1280;

    struct Config
    {
        int mSelectors = 0;
        int mBlockSize = 0;
        bool mIsData = false;
        bool mReset = false;
        bool mPasteInSelected = false;
        bool mNotEmpty = false;
    };

    // Throws CException when the element does not list S + 3 parameters.
    static std::unique_ptr<ParamCopier> Create(XMLNode& inElement, const std::string& inTitle,
                                               DeclarativeUI::UIBuilder& ioBuilder);
    static void RegisterElement(DeclarativeUI::ActionRegistry& ioRegistry);

    // The ids: the selectors, the blocks one after the other, the destination.
    ParamCopier(const std::string& inTitle, DeclarativeUI::IParameterControllerGenerator* inGenerator,
                const ParamIds& inIds, const Config& inConfig);

    void Copy();
    void CopyBlock(int inBlock);
    void Paste();
    void PasteFrom(int inStart);

    void onSmartComponentClicked(DeclarativeUI::SmartComponent*, const juce::MouseEvent&) override {}
    void ParamChanged(std::uint32_t /*inId*/) override {}

private:
    using Bytes = std::vector<std::uint8_t>;

    // Slot calls come from the event handlers of the panel: a failure stops there.
    void Guarded(const char* inSlot, const std::function<void()>& inCall);
    DeclarativeUI::IParameterController& ParameterAt(int inIndex);
    // False when the copy stopped early on a parameter it cannot store.
    bool CopyAtIndex(int inBlock, bool inEmitVoid);
    void PasteAtIndex(int inStart, bool inEmitVoid);
    bool StoreEntry(DeclarativeUI::IParameterController& inParameter);
    void WriteEntry(DeclarativeUI::IParameterController& ioTarget, int inEntry);

    Config mConfig;
    std::vector<float> mValues;
    std::vector<Bytes> mData;
    int mFilled = 0;
    boost::signals2::signal<void(int)> mCopySignal;
    boost::signals2::signal<void(int)> mPasteSignal;
    boost::signals2::signal<void()> mCopySignalVoid;
    boost::signals2::signal<void()> mPasteSignalVoid;
};
} // namespace Brevoni::JuceBrevoniLib
