#pragma once

#include "DeclarativeUI/smart/ISmartComponentListener.h"
#include "DeclarativeUI/signals/SignalSlotEntry.h"
#include "DeclarativeUI/signals/Slots.h"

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

// Offers slots of its own and forwards every call to the slots of its targets:
// to the target an index selects, to all of them, with a generated index added,
// through an index table, combined by an and/or gate, or without the arguments.
// The "slot_transfered" attribute picks which. An action of the UI description;
// message thread only.
class SignalDispatcher : public DeclarativeUI::ISmartComponentListener, public DeclarativeUI::Slots
{
public:
    // Throws CException for every fault of the element; the targets must be built.
    static std::unique_ptr<SignalDispatcher> Create(XMLNode& inElement, const std::string& inTitle,
                                                    DeclarativeUI::UIBuilder& ioBuilder);
    static void RegisterElement(DeclarativeUI::ActionRegistry& ioRegistry);

    // A target named by code rather than by a "target" element.
    struct TargetSpec
    {
        DeclarativeUI::Slots* mRegistry = nullptr;
        std::string mTitle;
        std::string mSlot;
    };
    // For actions that forward to components they already hold: the same kinds and
    // checks as a description's dispatcher, without arguments. Throws CException.
    static std::unique_ptr<SignalDispatcher> CreateForTargets(const std::string& inTitle, const std::string& inKind,
                                                              std::int32_t inGeneratedCount,
                                                              const std::vector<TargetSpec>& inTargets);

    void onSmartComponentClicked(DeclarativeUI::SmartComponent*, const juce::MouseEvent&) override {}

private:
    // A target's slot, copied at build time; a placeholder has no registry.
    struct Target
    {
        DeclarativeUI::Slots* mRegistry = nullptr;
        std::string mTitle;
        std::string mSlot;
        DeclarativeUI::SignalSlotEntry mEntry;
    };

    SignalDispatcher(const std::string& inTitle, std::string inKind, std::int32_t inGeneratedCount,
                     std::vector<std::string> inArguments);

    void AddTarget(XMLNode& inChild, DeclarativeUI::UIBuilder& ioBuilder);
    void Generate();
    void Bind(DeclarativeUI::SignalType inType, const char* inSignatureText);
    void CheckNoArguments() const;
    void CheckAtMostOneTarget() const;
    void CheckArguments() const;
    void CheckNoGeneratedSlots() const;
    void RegisterTransfert();
    void RegisterSignalAll();
    void RegisterAddIdx();
    void RegisterGates(bool inOr);
    void RegisterReindex();
    void RegisterDrop();

    template <typename Signature, typename... Args>
    void CallTarget(std::size_t inIndex, Args&&... inArgs) const;
    bool IsTargetIndex(int inIndex) const;
    // The argument an index selects; false (logged) when there is none, and false
    // without a log for a "_" argument.
    bool Reindexed(int inIndex, bool inIndexFirst, int& outValue) const;
    void SetGateInput(std::size_t inInput, int inValue, bool inOr);

    std::string mKind;
    std::int32_t mGeneratedCount;
    std::vector<std::string> mArguments;
    std::vector<Target> mTargets;
    // One input per generated slot, then the output word.
    std::vector<std::int32_t> mGateWords;
};
} // namespace Brevoni::JuceBrevoniLib
