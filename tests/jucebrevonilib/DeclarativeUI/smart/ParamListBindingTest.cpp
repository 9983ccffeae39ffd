// Widgets bound to parameters by role, from elements read by the real attribute reader.
#include "ParameterStub.h"

#include "DeclarativeUI/smart/IViewControlledWithParamList.h"
#include "DeclarativeUI/builder/ParametersAttributes.h"
#include "DeclarativeUI/smart/SmartComponent.h"

#include "common/DescriptionTestSupport.h"

#include "basictools/CException.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

using namespace Brevoni::JuceBrevoniLib::DeclarativeUI;
using TestSupport::MessageOf;
using testing::ElementsAre;

namespace
{
const std::vector<std::string> kRoles{"Note", "Range", "Mode"};

class RoleWidget : public SmartComponent, public IViewControlledWithParamList
{
public:
    RoleWidget(IParameterControllerGenerator* inGenerator, ParamList&& inList)
        : SmartComponent("Roll"), IViewControlledWithParamList(inGenerator, this, std::move(inList))
    {
    }
    void ParamChanged(std::uint32_t) override {}
};

class ParamListBindingTest : public testing::Test
{
protected:
    ParamListBindingTest()
    {
        mContext.mParameterResolver = [this](const std::string&, const std::string& inName, bool&) {
            const auto found = mKnown.find(inName);
            return found == mKnown.end() ? -1 : found->second;
        };
        for (const auto& [name, id] : mKnown)
            mGenerator.mParameters[static_cast<std::uint32_t>(id)];
    }

    std::unique_ptr<RoleWidget> Bind(const std::string& inElement)
    {
        mText = inElement;
        mDocument.parse<0>(mText.data());
        ParamList list(GetParametersAttributes(*mDocument.first_node(), "Roll", mContext));
        return std::make_unique<RoleWidget>(&mGenerator, list.AddRoleNames(kRoles));
    }

    std::string FailureOf(const std::string& inElement)
    {
        try
        {
            Bind(inElement);
        }
        catch (const Brevoni::CException& error)
        {
            return MessageOf(error);
        }
        return "no failure";
    }

    std::map<std::string, std::int32_t> mKnown{{"Seq Note", 7}, {"Seq Range", 8}, {"Seq Mode", 9}, {"Alt Note", 20}};
    TestSupport::StubGenerator mGenerator;
    Brevoni::UIBuildContext mContext;
    Brevoni::XMLDocument mDocument;
    std::string mText;
};

TEST_F(ParamListBindingTest, TitlesBindRolesToTheirEntriesInDocumentOrder)
{
    const auto widget = Bind(R"(<roll><multiple_params param="Seq Mode" title="Mode"/>
        <multiple_params param="Seq Note" title="Note"/></roll>)");
    EXPECT_THAT(widget->RoleIds(), ElementsAre(7u, kNoParamId, 9u));
    EXPECT_EQ(widget->RoleIndices()[0], 1u);
    EXPECT_EQ(widget->RoleIndices()[2], 0u);
    EXPECT_EQ(widget->GetParamIdFromIdx(0u), 9u);
    widget->RequireParam("Roll", 0);
    EXPECT_THROW(widget->RequireParam("Roll", 1), Brevoni::CException);
}

TEST_F(ParamListBindingTest, AnElementWithoutParametersLeavesEveryRoleUnbound)
{
    const auto widget = Bind("<roll/>");
    EXPECT_THAT(widget->RoleIds(), ElementsAre(kNoParamId, kNoParamId, kNoParamId));
    try
    {
        widget->RequireParam("Roll", 2);
        ADD_FAILURE() << "an unbound role was accepted";
    }
    catch (const Brevoni::CException& error)
    {
        EXPECT_EQ(MessageOf(error), "Roll: Missing required parameter .");
    }
}

TEST_F(ParamListBindingTest, RefusedElements)
{
    const struct
    {
        const char* mElement;
        const char* mFailure;
    } cases[] = {
        {R"(<roll><multiple_params param="Seq Note" title="note"/></roll>)", "Roll : unsupported parameter note"},
        // An untitled entry before a titled one: the title must not slide onto its id.
        {R"(<roll><multiple_params param="Seq Mode"/><multiple_params param="Seq Note" title="Note"/></roll>)",
         "Roll : unsupported parameter "},
    };
    for (const auto& entry : cases)
        EXPECT_EQ(FailureOf(entry.mElement), entry.mFailure) << entry.mElement;
}

TEST_F(ParamListBindingTest, RoleCountUnlikeTheRoleNamesIsRefused)
{
    try
    {
        struct Widget : SmartComponent, IViewControlledWithParamList
        {
            explicit Widget(IParameterControllerGenerator* inGenerator)
                : SmartComponent("Pad"), IViewControlledWithParamList(inGenerator, this, 2, {"X"}, {}, {})
            {
            }
            void ParamChanged(std::uint32_t) override {}
        } widget(&mGenerator);
        ADD_FAILURE() << "built";
    }
    catch (const Brevoni::CException& error)
    {
        EXPECT_EQ(MessageOf(error), "Pad : param count and param name incompatible");
    }
}

TEST_F(ParamListBindingTest, ANameGivenTwiceTakesTheLaterEntryAndRebindingMovesOnlyThatRole)
{
    const auto widget = Bind(R"(<roll><multiple_params param="Seq Note" title="Note"/>
        <multiple_params param="Seq Range" title="Range"/><multiple_params param="Alt Note" title="Note"/></roll>)");
    EXPECT_THAT(widget->RoleIds(), ElementsAre(20u, 8u, kNoParamId));
    EXPECT_THAT(widget->RoleIndices(), ElementsAre(2u, 1u, 0u));

    widget->SetParamIdForIndexAndNotify(1, 9);
    widget->SetParamIdForIndexAndNotify(0, 9);
    EXPECT_THAT(widget->RoleIds(), ElementsAre(20u, 9u, kNoParamId));
}

TEST(ParamListTest, RoleNamesGoInFrontAndTheRecordIsMovedFromTheReader)
{
    ParametersAttributes record;
    record.mIds = {3, 4};
    record.mNames = {"A", "B"};
    ParamList list(std::move(record));
    list.mRoleNames = {"Z"};
    const ParamList withRoles = list.AddRoleNames({"A", "B"});
    EXPECT_THAT(withRoles.mRoleNames, ElementsAre("A", "B", "Z"));
    EXPECT_THAT(withRoles.mGivenNames, ElementsAre("A", "B"));
    EXPECT_THAT(withRoles.mParamIds, ElementsAre(3u, 4u));
    EXPECT_THAT(list.mParamIds, ElementsAre(3u, 4u));
}
} // namespace
