// The precision-drag editors report a click to their listeners at the press, not at
// the release, whether or not the press picks a point.
#include "EditorPanelTest.h"

#include "DeclarativeUI/smart/ISmartComponentListener.h"

namespace Brevoni::WrapperLib::Testing
{
namespace
{
class ClickCounter : public JuceBrevoniLib::DeclarativeUI::ISmartComponentListener
{
public:
    ClickCounter() : ISmartComponentListener("clicks") {}
    void onSmartComponentClicked(JuceBrevoniLib::DeclarativeUI::SmartComponent*, const juce::MouseEvent&) override
    {
        ++mClicks;
    }
    int mClicks = 0;
};

using EditorClicksTest = EditorPanelTest;

TEST_F(EditorClicksTest, ClickIsReportedAtThePress)
{
    const struct
    {
        const char* mElement;
        int mNbParams;
    } editors[] = {{"envelopeeditor", 10}, {"envelopemixer", 10}, {"modulation-curve", 4}};
    for (const auto& editor : editors)
    {
        const std::string element = editor.mElement;
        // The envelope editor's mode is the one discrete parameter of its list.
        const std::string mode = element == "envelopeeditor" ? "<multiple_params param=\"EnvMode\"/>" : "";
        ASSERT_TRUE(Build("<" + element + " title=\"ed\" x=\"0\" y=\"0\" w=\"200\" h=\"200\">"
                              + ParamList(0, editor.mNbParams - 1) + mode + "</" + element + ">",
                          ""))
            << BuildError();
        ClickCounter counter;
        Component("ed").AddListener(&counter);
        ShowWindow();
        for (const juce::Point<float> press : {juce::Point<float>(100.0f, 100.0f), juce::Point<float>(3.0f, 190.0f)})
        {
            const int before = counter.mClicks;
            MouseDown(press.x, press.y, Button::Left);
            EXPECT_EQ(counter.mClicks, before + 1) << element;
            MouseUp(press.x, press.y);
            EXPECT_EQ(counter.mClicks, before + 1) << element;
        }
        Component("ed").RemoveListener(&counter);
    }
}
} // namespace
} // namespace Brevoni::WrapperLib::Testing
