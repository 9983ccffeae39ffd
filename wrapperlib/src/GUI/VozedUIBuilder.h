#pragma once

#include "DeclarativeUI/UIBuilder.h"

#include <cstdint>
#include <functional>
#include <map>
#include <string>

namespace Brevoni::WrapperLib
{
class IParamManager;
class InstrumentParamDescProxy;
class ParamMappingMgr;

// The UI builder of one slot of the edit controller: the description names the
// slot's parameters, and its widgets get controllers bound to the live parameters.
// None of the services it is given is owned. Message thread only.
class VozedUIBuilder : public JuceBrevoniLib::DeclarativeUI::UIBuilder
{
public:
    // Makes the component of an element that needs the edit controller's services;
    // throws CException for a description it cannot build.
    using CustomComponentCreator = std::function<JuceBrevoniLib::DeclarativeUI::SmartComponent*(
        VozedUIBuilder& ioBuilder, XMLNode& inElement, const std::string& inTitle)>;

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
    // The element names registered with RegisterCustomComponent; null for others.
    JuceBrevoniLib::DeclarativeUI::SmartComponent* CreateCustomComponent(XMLNode* inElement,
                                                                        const std::string& inTitle) override;
    // The slot's parameter of that name; -1 when there is none. With strict names
    // (flag bit 1) an unknown name throws CException and outIsInternal tells the kind
    // of the parameter found.
    int32_t GetParamIdFromName(const std::string& inComponentTitle, const std::string& inParamName,
                               bool& ioIsInternal) override;

    void RegisterCustomComponent(const std::string& inElementName, CustomComponentCreator inCreator);

    IParamManager& GetParamManager() const { return mParams; }
    InstrumentParamDescProxy& GetDescriptors() const { return mDescriptors; }
    ParamMappingMgr* GetMappingMgr() const { return mMappingMgr; }
    uint32_t GetSlot() const { return mSlot; }

private:
    static constexpr uint32_t kStrictNamesFlag = 2u;

    void WriteParamLine(std::ostream& ioOut, uint32_t inIndex) const;

    IParamManager& mParams;
    InstrumentParamDescProxy& mDescriptors;
    ParamMappingMgr* mMappingMgr;
    uint32_t mSlot;
    std::map<std::string, CustomComponentCreator> mCustomCreators;
};
} // namespace Brevoni::WrapperLib
