// Notes held while something loads: kept in order, and when there are too many, the
// oldest note-ons give way before pressure changes, and note-offs never do.

#include "BrevoniProcessor/HeldNoteEvents.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace BrevoniTest
{
namespace
{
using Brevoni::WrapperLib::HeldNoteEvents;
using Steinberg::Vst::Event;

Event Note(Steinberg::uint16 inType, Steinberg::int16 inPitch, float inAmount = 0.8f)
{
    Event event{};
    event.type = inType;
    event.sampleOffset = 17;
    if (inType == Event::kNoteOnEvent)
        event.noteOn = {0, inPitch, 0.0f, inAmount, 0, -1};
    else if (inType == Event::kNoteOffEvent)
        event.noteOff = {0, inPitch, inAmount, -1, 0.0f};
    else
        event.polyPressure = {0, inPitch, inAmount, -1};
    return event;
}

// "+60" note-on, "-60" note-off, "~60" pressure: the queue's content in order.
std::string Describe(const HeldNoteEvents& inHeld)
{
    std::string text;
    for (size_t i = 0; i < inHeld.GetCount(); ++i)
    {
        const Event& event = inHeld.Get(i);
        const bool on = event.type == Event::kNoteOnEvent && event.noteOn.velocity > 0.0f;
        const char kind = on ? '+' : event.type == Event::kPolyPressureEvent ? '~' : '-';
        const int pitch = event.type == Event::kNoteOnEvent    ? event.noteOn.pitch
                          : event.type == Event::kNoteOffEvent ? event.noteOff.pitch
                                                               : event.polyPressure.pitch;
        text += (text.empty() ? "" : " ") + std::string(1, kind) + std::to_string(pitch);
    }
    return text;
}

TEST(HeldNoteEvents, KeepsNotesInOrderAtTheStartOfTheBlockAndOnlyNoteKinds)
{
    HeldNoteEvents held;
    EXPECT_TRUE(held.IsEmpty());
    held.Hold(Note(Event::kNoteOnEvent, 60));
    held.Hold(Note(Event::kPolyPressureEvent, 60));
    held.Hold(Note(Event::kNoteOffEvent, 60));
    EXPECT_EQ(Describe(held), "+60 ~60 -60");
    EXPECT_EQ(held.Get(0).sampleOffset, 0) << "played at the start of the first block that plays";

    held.Hold(Note(Event::kNoteOnEvent, 62, 0.0f));
    held.Hold(Note(Event::kNoteOnEvent, 64));
    held.DropAllButNoteOffs();
    EXPECT_EQ(Describe(held), "-60 -62") << "when the host stops, only what ends notes stays";

    Event data{};
    data.type = Event::kDataEvent;
    EXPECT_FALSE(HeldNoteEvents::IsHeldKind(data));
    EXPECT_TRUE(HeldNoteEvents::IsHeldKind(Note(Event::kNoteOffEvent, 1)));
    held.Clear();
    EXPECT_TRUE(held.IsEmpty());
    EXPECT_EQ(held.TakeDroppedCount(), 0u);
}

// Each row fills the queue with inFill (the first pitch 0, then 1, ...), adds inLast
// and reads what the queue starts and ends with afterwards.
struct OverflowCase
{
    const char* mName;
    std::vector<Event> mFill;
    Event mLast;
    std::string mFirst;
    std::string mEnd;
};

TEST(HeldNoteEvents, AFullQueueDropsTheOldestNoteOnsFirstAndKeepsNoteOffs)
{
    const auto repeat = [](Steinberg::uint16 inType, size_t inCount, Steinberg::int16 inFirstPitch = 0) {
        std::vector<Event> events;
        for (size_t i = 0; i < inCount; ++i)
            events.push_back(Note(inType, static_cast<Steinberg::int16>((inFirstPitch + i) % 128)));
        return events;
    };
    const size_t full = HeldNoteEvents::kCapacity;
    std::vector<Event> pressureThenOns = repeat(Event::kPolyPressureEvent, 1);
    const std::vector<Event> ons = repeat(Event::kNoteOnEvent, full - 1, 1);
    pressureThenOns.insert(pressureThenOns.end(), ons.begin(), ons.end());
    std::vector<Event> offsThenPressure = repeat(Event::kNoteOffEvent, full - 1);
    offsThenPressure.push_back(Note(Event::kPolyPressureEvent, 100));
    const OverflowCase cases[] = {
        {"a note-off pushes out the oldest note-on", repeat(Event::kNoteOnEvent, full), Note(Event::kNoteOffEvent, 5),
         "+1 +2", "+127 -5"},
        {"a note-on pushes out the oldest note-on", repeat(Event::kNoteOnEvent, full), Note(Event::kNoteOnEvent, 70),
         "+1 +2", "+127 +70"},
        {"note-ons give way before an older pressure change", pressureThenOns, Note(Event::kNoteOffEvent, 9),
         "~0 +2", "+127 -9"},
        {"a pressure change gives way when only note-offs are older", offsThenPressure, Note(Event::kNoteOffEvent, 9),
         "-0 -1", "-126 -9"},
        {"a note-on gives way to held note-offs", repeat(Event::kNoteOffEvent, full), Note(Event::kNoteOnEvent, 9),
         "-0 -1", "-126 -127"},
        {"a note-on of velocity 0 counts as a note-off", repeat(Event::kNoteOffEvent, full),
         Note(Event::kNoteOnEvent, 9, 0.0f), "-0 -1", "-126 -127"},
    };
    for (const OverflowCase& row : cases)
    {
        HeldNoteEvents held;
        for (const Event& event : row.mFill)
            held.Hold(event);
        ASSERT_EQ(held.TakeDroppedCount(), 0u) << row.mName;
        held.Hold(row.mLast);
        EXPECT_EQ(held.GetCount(), full) << row.mName;
        const std::string all = Describe(held);
        EXPECT_EQ(all.substr(0, row.mFirst.size()), row.mFirst) << row.mName;
        EXPECT_EQ(all.substr(all.size() - row.mEnd.size()), row.mEnd) << row.mName;
        EXPECT_EQ(held.TakeDroppedCount(), 1u) << row.mName;
        EXPECT_EQ(held.TakeDroppedCount(), 0u) << row.mName << ": the count is taken";
    }
}
} // namespace
} // namespace BrevoniTest
