#pragma once

#include "DeclarativeUI/builder/UIBuilder.h"
#include "GUI/IParamMappingMgrProvider.h"

#include <cstdint>
#include <string>

namespace Brevoni::WrapperLib
{
class IMidiAssignmentManager;
class IParamManager;
class InstrumentParamDescProxy;
class ParamMappingMgr;

// The UI builder of one slot of the edit controller: the description names the
// slot's parameters, and its widgets get controllers bound to the live parameters;
// the mapping widgets take the controller's mapping manager from it. None of the
// services it is given is owned. Message thread only.
class VozedUIBuilder : public JuceBrevoniLib::DeclarativeUI::UIBuilder, public IParamMappingMgrProvider
{
public:
    // Throws CException as UIBuilder does.
    VozedUIBuilder(JuceBrevoniLib::IPresetManager* inPresetManager, IMidiAssignmentManager* inMidiAssignmentManager,
                   JuceBrevoniLib::DeclarativeUI::SmartComponent* inRootComponent, uint32_t inSlot,
                   IParamManager& ioParams, InstrumentParamDescProxy& ioDescriptors, ParamMappingMgr* inMappingMgr);

    // Throws what the controller's construction throws (a learn parameter missing).
    JuceBrevoniLib::DeclarativeUI::IParameterController* CreateParameterController(
        uint32_t inParamId, JuceBrevoniLib::DeclarativeUI::SmartComponent* inOwner,
        JuceBrevoniLib::DeclarativeUI::IViewControlled* inView) override;
    // Only controllers of this kind can be rebound; others are left alone.
    void ChangeParameterId(JuceBrevoniLib::DeclarativeUI::IParameterController* ioController,
                           uint32_t inNewId) override;
    // Writes "param.txt" on the user's Desktop: every parameter of the slot with its
    // id, value and items.
    void DumpParameters(bool inWithMidiCCHelpers) override;
    // The slot's parameter of that name; -1 when there is none. With strict names
    // (flag bit 1) an unknown name throws CException and ioIsInternal tells the kind
    // of the parameter found.
    int32_t GetParamIdFromName(const std::string& inComponentTitle, const std::string& inParamName,
                               bool& ioIsInternal) override;

    ParamMappingMgr* GetParamMappingMgr() const override { return mMappingMgr; }
    // Raised on the main panel's builder when the VST2 host speaks the NKS extensions.
    void SetNKSHost(bool inNKSHost) { mNKSHost = inNKSHost; }
    bool IsNKSHost() const { return mNKSHost; }

private:
    static constexpr uint32_t kStrictNamesFlag = 2u;

    void WriteParamLine(std::ostream& ioOut, uint32_t inIndex) const;

    IParamManager& mParams;
    InstrumentParamDescProxy& mDescriptors;
    ParamMappingMgr* mMappingMgr;
    uint32_t mSlot;
    bool mNKSHost = false;
};
} // namespace Brevoni::WrapperLib
