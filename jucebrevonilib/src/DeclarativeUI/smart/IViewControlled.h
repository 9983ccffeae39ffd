#pragma once

#include "DeclarativeUI/signals/IRegisterSignalSlotListener.h"
#include "DeclarativeUI/smart/MidiAssignable.h"
#include "DeclarativeUI/smart/ParamDisplayInfo.h"
#include "DeclarativeUI/builder/ParametersAttributes.h"

#include "basictools/description/UIBuildContext.h"

#include <boost/signals2/signal.hpp>

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace Brevoni::JuceBrevoniLib::DeclarativeUI
{
class IParameterController;
class IParameterControllerGenerator;
class SmartComponent;

// Binds a widget to one or several parameters through one parameter controller each.
// Questions and writes go to the selected entry (or the first while none is), writes
// of the "active" kind to every active entry. It publishes the parameter signals and
// slots of the description on its owner's registries. Message thread only.
class IViewControlled : public IRegisterSignalSlotListener
{
public:
    using ParamIds = std::vector<std::uint32_t>;

    // Both throw CException when there is no generator or no id.
    IViewControlled(IParameterControllerGenerator* inGenerator, const ParamIds& inIds, SmartComponent* inOwner);
    IViewControlled(IParameterControllerGenerator* inGenerator, std::uint32_t inId, SmartComponent* inOwner);
    ~IViewControlled() override;
    IViewControlled(const IViewControlled&) = delete;
    IViewControlled& operator=(const IViewControlled&) = delete;

    bool RegisterSignalByName(SmartComponent& inOwner, const std::string& inName) override;
    bool RegisterSlotByName(SmartComponent& inOwner, const std::string& inName) override;

    // kNoParamId asks about the selected entry, or the first while none is selected.
    virtual void ParamChanged(std::uint32_t inId) = 0;
    virtual void ParamChangedWithValue(std::uint32_t /*inId*/, float /*inValue*/) {}
    virtual std::int32_t GetEngineParamIndex(std::uint32_t inId);
    virtual std::string GetDescriptorName(std::uint32_t inId);
    virtual std::string GetParamName(std::uint32_t inId);
    virtual std::string GetValueText(std::uint32_t inId);
    virtual std::string GetDescriptionText(std::uint32_t inId);
    virtual std::string GetValueString(std::uint32_t inId);
    virtual float GetNormalizedValue(std::uint32_t inId);
    virtual bool IsDiscrete(std::uint32_t inId);
    virtual std::int32_t GetItemCount(std::uint32_t inId);
    virtual std::vector<std::string> GetActiveDescriptorNames();
    virtual std::vector<std::string> GetActiveValueTexts();
    virtual std::vector<float> GetActiveValues();
    virtual std::string GetTooltipName(std::uint32_t inId);
    virtual std::uint32_t GetTooltipParamId() { return kNoParamId; }
    // The help lines of the bound parameter: its tooltip name with its value text, or
    // with its description text. Both replace what the list held.
    virtual void AppendParamDisplayInfo(ParamDisplayInfos& outList);
    virtual void AppendParamDescriptionInfo(ParamDisplayInfos& outList);
    virtual void OnParamIdForIndexChanged(std::int32_t /*inIndex*/, std::uint32_t /*inId*/) {}
    // Throws CException when the entry has no controller.
    virtual IParameterController& GetParameter(std::uint32_t inId);
    virtual void SetActiveDataValue(const void* inData, std::size_t inSize, bool inNotify);
    virtual void SetActiveNormalizedValue(float inValue, bool inNotify);
    virtual void SetDataValue(std::uint32_t inId, const void* inData, std::size_t inSize, bool inNotify);
    virtual void SetNormalizedValue(std::uint32_t inId, float inValue, bool inNotify);
    virtual void SetDiscreteValue(std::uint32_t inId, std::int32_t inStep, bool inNotify);
    virtual void ResendAllValues(bool inNotify);
    // Brings every bound parameter back to its reset value.
    virtual void ResetParameters(bool inNotify);

    void Init(const ParamIds& inIds);
    std::uint32_t GetParamIdFromIdx(std::int32_t inIndex) const;
    std::uint32_t GetParamIdFromIdx(std::uint32_t inIndex) const;
    std::int32_t GetParamIdxFromId(std::uint32_t inId) const;
    void SelectParameterIndex(std::int32_t inIndex);
    void SetParameterIndexActive(std::int32_t inIndex, std::int32_t inActive);
    bool IsParameterActive(std::int32_t inIndex) const;
    std::int32_t GetCurrentIndex() const { return mCurrentIndex; }
    std::size_t GetEntryCount() const { return mEntries.size(); }

    // Throws CException for a parameter that is not discrete, or whose item count
    // is not the expected one.
    std::int32_t GetDiscreteStepsCount(std::uint32_t inId);
    void CheckDiscreteStepsCount(std::uint32_t inId, std::int32_t inExpected);

    void SetParamIdForIndex(std::size_t inIndex, std::uint32_t inId);
    void SetParamIdForIndexAndNotify(std::size_t inIndex, std::uint32_t inId);
    void OffsetParamIds(const std::function<std::int32_t(std::size_t)>& inOffset);
    void NotifyParamIdsChanged();

    void SetTooltipName(const std::string& inName) { mTooltipName = inName; }
    // The id questions go to: the selected entry's, else the first entry's.
    std::uint32_t GetCurrentParamId() const;
    // Help switches: whether the parameter help shows at all, whether the popup tag
    // may show beside the widget, and whether the help may close (cleared while a
    // sweep over several widgets keeps it open).
    bool GetShowTooltip() const { return mShowTooltip; }
    void SetShowTooltip(bool inShow) { mShowTooltip = inShow; }
    bool GetTooltipPopup() const { return mTooltipPopup; }
    void SetTooltipPopup(bool inPopup) { mTooltipPopup = inPopup; }
    bool GetTooltipRelease() const { return mTooltipRelease; }
    void SetTooltipRelease(bool inRelease) { mTooltipRelease = inRelease; }
    IParameterController* GetMacroController() const { return mMacroController.get(); }
    void SetMacroController(std::uint32_t inId);
    MidiAssignable& GetOverlay(std::size_t inIndex) { return mEntries.at(inIndex).mOverlay; }
    IParameterController* GetController(std::size_t inIndex) { return mEntries.at(inIndex).mController.get(); }
    SmartComponent* GetOwner() const { return mOwner; }

    // Applies what a widget element says beyond its ids: with inUseList, rebinds to
    // the record's list keeping the first parameter selected; then the macro
    // parameter and the tooltip name. Throws CException.
    static void GetViewControlledAttribute(const XMLNode& inElement, const std::string& inTitle,
                                           UIBuildContext& ioContext, const ParametersAttributes& inRecord,
                                           IViewControlled& ioBinding, bool inUseList);

private:
    struct ParameterEntry
    {
        bool mActive = false;
        std::unique_ptr<IParameterController> mController;
        MidiAssignable mOverlay;
        std::uint32_t mId = kNoParamId;
    };

    std::string GetOwnerTitle(const char* inWithoutOwner) const;
    void ChangeEntryId(ParameterEntry& ioEntry, std::uint32_t inId);
    void ActivateAll(bool inAll);

    std::unique_ptr<boost::signals2::signal<void(double)>> mValueChanged;
    std::unique_ptr<boost::signals2::signal<void(int, float)>> mValueChangedWithId;
    std::unique_ptr<boost::signals2::signal<void(int)>> mDiscreteValueChanged;
    std::int32_t mCurrentIndex = -1;
    std::vector<ParameterEntry> mEntries;
    std::unique_ptr<IParameterController> mMacroController;
    std::string mTooltipName;
    bool mShowTooltip = true;
    bool mTooltipPopup = false;
    bool mTooltipRelease = true;
    IParameterControllerGenerator* mGenerator;
    SmartComponent* mOwner;

protected:
    // For bindings whose parameters are all optional: an empty list binds nothing
    // instead of throwing. The generator is still required.
    struct AllowNoParam
    {
    };
    IViewControlled(IParameterControllerGenerator* inGenerator, const ParamIds& inIds, SmartComponent* inOwner,
                    AllowNoParam);

    // Widgets emit these when the user changes a value through them; null until the
    // description asks for them.
    boost::signals2::signal<void(double)>* GetValueChangedSignal() const { return mValueChanged.get(); }
    boost::signals2::signal<void(int, float)>* GetValueChangedWithIdSignal() const
    {
        return mValueChangedWithId.get();
    }
    boost::signals2::signal<void(int)>* GetDiscreteValueChangedSignal() const { return mDiscreteValueChanged.get(); }
};
} // namespace Brevoni::JuceBrevoniLib::DeclarativeUI
