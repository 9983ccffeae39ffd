#pragma once

#include "DeclarativeUI/builder/ISharedElements.h"

#include <memory>

namespace Brevoni::JuceBrevoniLib
{
namespace DeclarativeUI
{
class UIBuilder;
}
class ParamMidiAssignDialog;

// The shared "dialog_midi_assign" of a description: the MIDI assignment dialog, a
// hidden child of the root until the view shows it. It watches the assignment
// record, then the learn mode. Each build makes it anew; the builder publishes it
// while it lives. Message thread only.
class MidiAssignDialogElement : public DeclarativeUI::ISharedElements
{
public:
    explicit MidiAssignDialogElement(DeclarativeUI::UIBuilder& ioBuilder);
    ~MidiAssignDialogElement() override;
    MidiAssignDialogElement(const MidiAssignDialogElement&) = delete;
    MidiAssignDialogElement& operator=(const MidiAssignDialogElement&) = delete;

    bool BuildSharedElement(XMLNode& inElement) override;
    void Reset() override;

private:
    DeclarativeUI::UIBuilder& mBuilder;
    std::unique_ptr<ParamMidiAssignDialog> mDialog;
};
} // namespace Brevoni::JuceBrevoniLib
