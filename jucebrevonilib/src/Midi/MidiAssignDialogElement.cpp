#include "Midi/MidiAssignDialogElement.h"

#include "DeclarativeUI/builder/UIBuilder.h"
#include "MidiAssignment/IMidiLearnManager.h"
#include "DeclarativeUI/smart/SmartComponent.h"
#include "Midi/ParamMidiAssignDialog.h"

#include <cstdint>
#include <string>
#include <vector>

namespace Brevoni::JuceBrevoniLib
{
MidiAssignDialogElement::MidiAssignDialogElement(DeclarativeUI::UIBuilder& ioBuilder) : mBuilder(ioBuilder) {}

MidiAssignDialogElement::~MidiAssignDialogElement()
{
    Reset();
}

void MidiAssignDialogElement::Reset()
{
    mBuilder.SetMidiAssignDialog(nullptr);
    mDialog.reset();
}

bool MidiAssignDialogElement::BuildSharedElement(XMLNode& inElement)
{
    if (std::string(inElement.name()) != "dialog_midi_assign")
        return false;
    WrapperLib::IMidiLearnManager& manager = *mBuilder.GetMidiAssignmentManager();
    mDialog = std::make_unique<ParamMidiAssignDialog>(
        manager, &mBuilder,
        std::vector<std::uint32_t>{manager.GetMidiAssignmentChangedParamId(), manager.GetMidiAssignParamId()});
    mBuilder.SetMidiAssignDialog(mDialog.get());
    mDialog->setVisible(false);
    mBuilder.GetRootComponent()->addChildComponent(mDialog.get());
    mDialog->InheritViewImageCache();
    return true;
}
} // namespace Brevoni::JuceBrevoniLib
