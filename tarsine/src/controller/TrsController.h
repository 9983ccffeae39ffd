#pragma once

#include "EditController/BaseController.h"

namespace Brevoni::Tarsine
{
// The instrument's edit controller: the common controller whose panels are built by
// the instrument's own builder, which knows the instrument's own components.
class TrsController : public WrapperLib::BaseController
{
public:
    using BaseController::BaseController;

    // The factory's creation function of the controller class; never throws: a failure
    // is logged and answered with null.
    static Steinberg::FUnknown* CreateInstance(void* inContext);

    void CreateUIBuilder(int inSlot, const std::string& inInstrumentName,
                         JuceBrevoniLib::DeclarativeUI::SmartComponent* inRoot) override;
};
} // namespace Brevoni::Tarsine
