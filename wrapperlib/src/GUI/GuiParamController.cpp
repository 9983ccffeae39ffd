#include "GUI/GuiParamController.h"

#include "Params/IParamManager.h"

namespace Brevoni::WrapperLib
{
GuiParamController::GuiParamController(IParamManager& ioManager, uint32_t inParamId, juce::Component* inOwner)
    : mManager(&ioManager), mParamId(inParamId), mSourceId(ioManager.AddParamListener(inParamId, this, inOwner)),
      mOwner(inOwner)
{
}

GuiParamController::~GuiParamController()
{
    mManager->RemoveParamListener(mParamId, this);
}

void GuiParamController::ParamChangedNotification(uint32_t inParamId, const ParamValue* inValue,
                                                  int32_t inChangeSource)
{
    if (inChangeSource == mSourceId || inParamId != mParamId)
        return;
    if (inChangeSource == kSourceMidiShown)
        OnParamValue(inValue);
    else
        OnParamChanged(inValue);
}

void GuiParamController::MoveRegistration(uint32_t inNewParamId)
{
    if (inNewParamId == mParamId)
        return;
    mManager->ChangeRegisteredController(this, mParamId, inNewParamId);
    mParamId = inNewParamId;
}
} // namespace Brevoni::WrapperLib
