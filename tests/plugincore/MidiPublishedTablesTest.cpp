#include "MidiAssignment/PublishedMidiTables.h"

#include <gtest/gtest.h>

#include <memory>

namespace Brevoni::WrapperLib
{
namespace
{
TEST(MidiPublishedTables, TablesBeingReadOutliveTheirReplacement)
{
    auto tables = std::make_unique<PublishedMidiTables>();
    {
        PublishedMidiTables::ReadAccess fresh(*tables);
        EXPECT_EQ(fresh.Get().mUser.GetName(), "");
    }
    const auto first = std::make_unique<MidiAssignmentConfig>("First");
    const auto second = std::make_unique<MidiAssignmentConfig>("Second");
    tables->Publish(*first, *first);
    EXPECT_EQ(tables->GetRetiredCount(), 0u);
    {
        PublishedMidiTables::ReadAccess reading(*tables);
        tables->Publish(*second, *second);
        tables->ReleaseRetired();
        EXPECT_EQ(tables->GetRetiredCount(), 1u);
        EXPECT_EQ(reading.Get().mUser.GetName(), "First");
        {
            PublishedMidiTables::ReadAccess later(*tables);
            EXPECT_EQ(later.Get().mController.GetName(), "Second");
        }
    }
    tables->ReleaseRetired();
    EXPECT_EQ(tables->GetRetiredCount(), 0u);
}
} // namespace
} // namespace Brevoni::WrapperLib
