// The actions that show one panel in the place of an envelope editor, chosen by an
// envelope selector and the envelopes' own parameters, or by a tab and a synced
// switch. The test instrument's "Wave" has 3 items, "Source" 4 and "Target" 5.
#include "ActionPanelTest.h"

#include <gmock/gmock.h>

#include <string>
#include <vector>

namespace Brevoni::WrapperLib::Testing
{
namespace
{
using testing::ElementsAre;
using testing::HasSubstr;

// Panels nested one level down: they are found anywhere under the root.
std::string Panels(const std::vector<std::string>& inNames)
{
    std::string panels = "<smartcomponent title=\"holder\" x=\"0\" y=\"0\" w=\"400\" h=\"300\">";
    for (const std::string& name : inNames)
        panels += "<smartcomponent title=\"" + name + "\" x=\"0\" y=\"0\" w=\"100\" h=\"100\"/>";
    return panels + "</smartcomponent>";
}

std::string Children(const std::string& inElement, const char* inAttribute, const std::vector<std::string>& inNames)
{
    std::string children;
    for (const std::string& name : inNames)
        children += "<" + inElement + " " + inAttribute + "=\"" + name + "\"/>";
    return children;
}

std::string Params(const std::vector<std::string>& inNames)
{
    return Children("multiple_params", "param", inNames);
}

// Two envelopes: "Wave" selects, "Source" and "Target" are theirs.
std::string EnvelopeManager(const std::vector<std::string>& inPanels)
{
    return "<envelopepanelmanager title=\"epm\" nb-env=\"2\">" + Params({"Wave", "Source", "Target"})
         + Children("panel", "name", inPanels) + "</envelopepanelmanager>";
}

class EnvelopePanelManagersTest : public ActionPanelTest
{
protected:
    // The names of the panels that are visible, in the order given.
    std::vector<std::string> Shown(const std::vector<std::string>& inNames) const
    {
        std::vector<std::string> shown;
        for (const std::string& name : inNames)
            if (Component(name).isVisible())
                shown.push_back(name);
        return shown;
    }
};

TEST_F(EnvelopePanelManagersTest, TheSelectedEnvelopesParameterPicksOneOfThreePanels)
{
    const std::vector<std::string> panels{"p0", "p1", "p2"};
    ASSERT_TRUE(Build(Panels(panels), EnvelopeManager(panels))) << BuildError();
    // Built with the selector at 0: its own index picks the panel.
    EXPECT_THAT(Shown(panels), ElementsAre("p0"));

    SetFromHost("Target", 0.25f);
    EXPECT_THAT(Shown(panels), ElementsAre("p0")) << "envelope 2 is not on show yet";
    SetFromHost("Wave", 1.0f);
    EXPECT_THAT(Shown(panels), ElementsAre("p1"));
    SetFromHost("Source", 1.0f);
    EXPECT_THAT(Shown(panels), ElementsAre("p1")) << "envelope 1 is not on show";
    SetFromHost("Target", 0.5f);
    EXPECT_THAT(Shown(panels), ElementsAre("p2"));
    SetFromHost("Wave", 0.0f);
    EXPECT_THAT(Shown(panels), ElementsAre("p0"));
}

TEST_F(EnvelopePanelManagersTest, FewerPanelsThanNeededSwitchNothing)
{
    const std::vector<std::string> panels{"p0", "p1"};
    ASSERT_TRUE(Build(Panels(panels), EnvelopeManager(panels))) << BuildError();
    SetFromHost("Target", 0.25f);
    SetFromHost("Wave", 1.0f);
    EXPECT_THAT(Shown(panels), ElementsAre("p0", "p1"));
}

TEST_F(EnvelopePanelManagersTest, MsegShowsThePanelAndItsCompanionByWhetherTheEnvelopeIsAboveZero)
{
    const std::vector<std::string> all{"m0", "m1", "c0", "c1"};
    ASSERT_TRUE(Build(Panels(all), "<msegpanelmanager title=\"mseg\" nb-envs=\"1\">" + Params({"Wave", "P1"})
                                       + Children("panel", "name", {"m0", "m1"})
                                       + Children("presets", "name", {"c0", "c1"}) + "</msegpanelmanager>"))
        << BuildError();
    SetFromHost("P1", 0.0f);
    SetFromHost("Wave", 0.5f);
    EXPECT_THAT(Shown(all), ElementsAre("m0", "c0"));
    SetFromHost("P1", 0.3f);
    EXPECT_THAT(Shown(all), ElementsAre("m1", "c1"));
    SetFromHost("P1", 0.0f);
    EXPECT_THAT(Shown(all), ElementsAre("m0", "c0"));
}

TEST_F(EnvelopePanelManagersTest, TabbedGroupSplitsTheThirdTabBySync)
{
    const std::vector<std::string> panels{"t0", "t1", "t2", "t3", "t4"};
    ASSERT_TRUE(Build(Panels(panels), "<env_tabbed_group title=\"tabs\">" + Params({"Source", "P1"})
                                          + Children("envelope", "component", panels) + "</env_tabbed_group>"))
        << BuildError();
    // The fifth envelope is no panel of the group: nothing ever hides it.
    EXPECT_THAT(Shown(panels), ElementsAre("t0", "t4"));

    SetFromHost("P1", 0.7f);
    SetFromHost("Source", 2.0f / 3.0f);
    EXPECT_THAT(Shown(panels), ElementsAre("t3", "t4"));
    SetFromHost("P1", 0.2f);
    EXPECT_THAT(Shown(panels), ElementsAre("t2", "t4"));

    SetFromHost("Source", 0.0f);
    SetFromHost("P1", 0.9f);
    EXPECT_THAT(Shown(panels), ElementsAre("t0", "t4"));
}

TEST_F(EnvelopePanelManagersTest, FaultsOfTheDescriptionEndTheBuild)
{
    const std::string three = Children("panel", "name", {"p0", "p1", "p2"});
    const struct
    {
        std::string mActions;
        std::string mError;
    } cases[] = {
        {"<envelopepanelmanager title=\"a\" nb-env=\"2\">" + Params({"Wave", "Source"}) + three
             + "</envelopepanelmanager>",
         "[Envelope Panel Manager] Wrong number of parameters, expected : 3, actual : 2"},
        {"<envelopepanelmanager title=\"a\" nb-env=\"1\">" + Params({"Wave", "Source"}) + three
             + Children("panel", "name", {"p3"}) + "</envelopepanelmanager>",
         "[Envelope Panel Manager] Trying to have more than 3 panels."},
        {"<envelopepanelmanager title=\"a\" nb-env=\"1\">" + Params({"Wave", "Source"})
             + Children("panel", "name", {"nope"}) + "</envelopepanelmanager>",
         "[Env Panel Manager] Component nope does not exist."},
        {"<envelopepanelmanager title=\"a\" nb-env=\"1\">" + Params({"Wave", "Source"}) + "<panel/>"
             + "</envelopepanelmanager>",
         "Attribute (name) required not defined"},
        {"<msegpanelmanager title=\"a\" nb-envs=\"1\">" + Params({"Wave", "P1"})
             + Children("presets", "name", {"p0", "p1", "p2"}) + "</msegpanelmanager>",
         "[Envelope Panel Manager] Trying to have more than 2 presets."},
        {"<msegpanelmanager title=\"a\" nb-envs=\"1\">" + Params({"Wave", "P1"}) + "<presets/></msegpanelmanager>",
         "Attribute (name) required not defined"},
        {"<env_tabbed_group title=\"a\">" + Params({"Source"}) + "</env_tabbed_group>",
         "[Envelope tabbed group] Wrong number of parameters, expected : 2, actual : 1"},
        {"<env_tabbed_group title=\"a\" synced-param=\"0\">" + Params({"Source"})
             + Children("envelope", "component", {"nope"}) + "</env_tabbed_group>",
         "[EnvTabbedGroup] Component nope does not exist."},
        {"<env_tabbed_group title=\"a\" synced-param=\"0\">" + Params({"Source"}) + "<envelope/></env_tabbed_group>",
         "Attribute (component) required not defined"},
    };
    for (const auto& fault : cases)
    {
        EXPECT_FALSE(Build(Panels({"p0", "p1", "p2", "p3"}), fault.mActions)) << fault.mActions;
        EXPECT_THAT(BuildError(), HasSubstr(fault.mError));
    }
}
} // namespace
} // namespace Brevoni::WrapperLib::Testing
