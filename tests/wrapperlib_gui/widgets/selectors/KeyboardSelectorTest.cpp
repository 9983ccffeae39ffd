// The keyboard selector built by the edit controller's UI builder over real
// parameters: the zone and root edited with the mouse, the slots, the keys played in
// real-keyboard mode with one parameter per key, and the description errors.
#include "BuiltPanelTestSupport.h"
#include "SliderTestSupport.h"
#include "jucebrevonilib/BaselineSupport.h"

#include "widgets/selectors/KeyboardSelector.h"

#include <gmock/gmock.h>

namespace Brevoni::WrapperLib::Testing
{
namespace
{
using JuceBrevoniLib::KeyboardSelector;
using JuceBrevoniLib::DeclarativeUI::SignalSlotEntry;
using testing::HasSubstr;

constexpr int kKeys = 25;

Description KeyboardInstrument()
{
    Description description;
    description.mVst = "<param name=\"Low\"/><param name=\"High\" defaultvalnorm=\"1\"/><param name=\"Root\"/>";
    for (int key = 0; key < kKeys; ++key)
        description.mVst += "<param name=\"K" + std::to_string(key) + "\"/>";
    return description;
}

const std::string kColours = "white-inactive=\"ff808080\" white-active=\"ffffffff\" black-inactive=\"ff202020\" "
                             "black-active=\"ff000000\" ";

std::string Param(const std::string& inName, const std::string& inRole)
{
    return "<multiple_params param=\"" + inName + "\" title=\"" + inRole + "\"/>";
}

const std::string kZone = Param("Low", "FirstNote") + Param("High", "LastNote");

// Every white key is 10 pixels wide: a keyboard of all 128 notes is 750 pixels.
class KeyboardSelectorTest : public BuiltPanelTest
{
protected:
    KeyboardSelectorTest() : BuiltPanelTest(KeyboardInstrument(), "selector_gui.xml") { mPanelSize = {800, 300}; }

    std::string Element(const std::string& inAttributes, const std::string& inParams)
    {
        return "<keyboardselector title=\"Kbd\" x=\"0\" y=\"0\" h=\"40\" " + kColours + inAttributes + ">" + inParams
               + "</keyboardselector>";
    }

    KeyboardSelector& Selector(const std::string& inAttributes, const std::string& inParams)
    {
        EXPECT_TRUE(BuildAfresh(Element(inAttributes, inParams))) << mBuilder->GetLastError();
        return Get<KeyboardSelector>("Kbd");
    }

    KeyboardSelector& AllNotes(const std::string& inParams = kZone)
    {
        return Selector("w=\"750\" nb-keys=\"128\" first-key=\"0\"", inParams);
    }

    std::string Error(const std::string& inAttributes, const std::string& inParams)
    {
        EXPECT_FALSE(BuildAfresh(Element(inAttributes, inParams)));
        return mBuilder->GetLastError();
    }

    // The middle of the part of a key that no black key covers.
    static float X(const KeyboardSelector& inSelector, int inNote)
    {
        const juce::Rectangle<int> key = inSelector.GetKeyBounds(inNote);
        if (!KeyboardSelector::IsWhite(inNote))
            return static_cast<float>(key.getCentreX());
        int left = key.getX();
        int right = key.getRight();
        if (inNote > 0 && !KeyboardSelector::IsWhite(inNote - 1))
            left = inSelector.GetKeyBounds(inNote - 1).getRight();
        if (inNote < 127 && !KeyboardSelector::IsWhite(inNote + 1))
            right = inSelector.GetKeyBounds(inNote + 1).getX();
        return static_cast<float>(left + right) / 2.0f;
    }

    float Value(const std::string& inName) { return static_cast<float>(mPanel.getParamNormalized(Id(inName))); }

    PeerMouse& Mouse()
    {
        if (mMouse == nullptr)
            mMouse = std::make_unique<PeerMouse>(mView);
        return *mMouse;
    }

    void Drag(const std::vector<float>& inXs, float inY = 35.0f)
    {
        Mouse().Move(inXs.front(), inY);
        Mouse().Down(inXs.front(), inY);
        for (const float x : inXs)
            Mouse().Drag(x, inY);
        Mouse().Up(inXs.back(), inY);
        Mouse().Pause();
    }

    template <typename Signature>
    static boost::signals2::signal<Signature>& Signal(KeyboardSelector& ioSelector, const std::string& inName)
    {
        SignalSlotEntry entry;
        EXPECT_TRUE(ioSelector.GetSignal(inName, entry)) << inName;
        return *boost::any_cast<boost::signals2::signal<Signature>*>(entry.mValue);
    }

    template <typename Signature>
    static std::function<Signature> Slot(KeyboardSelector& ioSelector, const std::string& inName)
    {
        SignalSlotEntry entry;
        EXPECT_TRUE(ioSelector.GetSlot(inName, entry)) << inName;
        return boost::any_cast<std::function<Signature>>(entry.mValue);
    }

    std::unique_ptr<PeerMouse> mMouse;
};

std::string Keys()
{
    return Param("K0", "NotePressed");
}
} // namespace

TEST_F(KeyboardSelectorTest, DescriptionErrors)
{
    const std::vector<std::tuple<std::string, std::string, std::string>> cases{
        {"w=\"150\" nb-keys=\"25\" first-key=\"49\"", kZone, "Kbd: first key must be white"},
        {"w=\"150\" nb-keys=\"23\" first-key=\"48\"", kZone, "Kbd: last key must be white"},
        {"w=\"150\" nb-keys=\"25\" first-key=\"120\"", kZone, "Kbd: keys must be in [0,127]"},
        {"w=\"150\" nb-keys=\"25\" first-key=\"48\"", Keys() + kZone, "Kbd: NotePressed must be the last parameter."},
        {"w=\"150\" nb-keys=\"25\" first-key=\"48\" is-real-kbd=\"1\"", kZone,
         "Kbd: Can't be real kbd if no note linked"},
        {"w=\"150\" nb-keys=\"25\" first-key=\"48\"", Param("Low", "FirstNote"),
         "Kbd: KeyboardSelector require both FirstNote and LastNote parameters, or none of them."},
        {"w=\"150\" first-key=\"48\"", kZone, "nb-keys"},
        {"w=\"150\" nb-keys=\"25\" first-key=\"48\" black-h-reduc=\"-5\"", kZone,
         "attribute black-h-reduc too small: -5 (min 0)"},
        {"w=\"150\" nb-keys=\"25\" first-key=\"48\" black-h-reduc=\"256\"", kZone,
         "attribute black-h-reduc too big: 256 (max 255)"},
    };
    for (const auto& [attributes, params, message] : cases)
        EXPECT_THAT(Error(attributes, params), HasSubstr(message)) << attributes;
}

TEST_F(KeyboardSelectorTest, KeysAreLaidOutContiguouslyWithBlackKeysOverTheirBoundaries)
{
    KeyboardSelector& selector = AllNotes();
    EXPECT_EQ(selector.GetWhiteKeyCount(), 75);
    int right = 0;
    for (int note = 0; note < 128; ++note)
        if (KeyboardSelector::IsWhite(note))
        {
            EXPECT_EQ(selector.GetKeyBounds(note).getX(), right) << note;
            right = selector.GetKeyBounds(note).getRight();
        }
    EXPECT_EQ(selector.GetKeyBounds(1).getWidth(), 7);
    EXPECT_EQ(selector.GetKeyBounds(1).getHeight(), 20);
    EXPECT_LT(selector.GetKeyBounds(1).getX(), selector.GetKeyBounds(2).getX());
    EXPECT_GT(selector.GetKeyBounds(1).getRight(), selector.GetKeyBounds(2).getX());
    EXPECT_EQ(selector.KeyAt(X(selector, 4)), 4);
    EXPECT_EQ(selector.KeyAt(static_cast<float>(selector.GetKeyBounds(3).getCentreX())), 3);
}

TEST_F(KeyboardSelectorTest, AFirstNoteAboveTheLastNoteRaisesIt)
{
    KeyboardSelector& selector = AllNotes();
    SetFromHost("High", 40.0f / 127.0f);
    SetFromHost("Low", 60.0f / 127.0f);
    EXPECT_EQ(selector.GetLow(), 60);
    EXPECT_EQ(selector.GetHigh(), 60);
    EXPECT_FLOAT_EQ(Value("High"), 60.0f / 127.0f);
}

TEST_F(KeyboardSelectorTest, SetActiveZoneStoresBytesAndSendsNoSignal)
{
    KeyboardSelector& selector = AllNotes();
    int signals = 0;
    Signal<void(int, int)>(selector, "ActiveZoneDragged").connect([&](int, int) { ++signals; });
    Slot<void(int, int)>(selector, "SetActiveZone")(200, 300);
    EXPECT_EQ(selector.GetLow(), 127);
    EXPECT_EQ(selector.GetHigh(), 44);
    EXPECT_FLOAT_EQ(Value("Low"), 1.0f);
    EXPECT_FLOAT_EQ(Value("High"), 44.0f / 127.0f);
    Slot<void(int)>(selector, "SetActiveNote")(30);
    EXPECT_EQ(selector.GetLow(), 30);
    EXPECT_EQ(selector.GetHigh(), 30);
    EXPECT_EQ(signals, 0);
}

TEST_F(KeyboardSelectorTest, TheEndsFollowTheirDragsAndEachGestureEndsWithTheEndPair)
{
    KeyboardSelector& selector = AllNotes();
    SetFromHost("Low", 40.0f / 127.0f);
    SetFromHost("High", 80.0f / 127.0f);
    std::vector<std::pair<int, int>> zones;
    Signal<void(int, int)>(selector, "ActiveZoneDragged").connect([&](int inLow, int inHigh) {
        zones.emplace_back(inLow, inHigh);
    });
    Drag({X(selector, 36), X(selector, 35), X(selector, 35)});
    EXPECT_EQ(selector.GetLow(), 35);
    EXPECT_EQ(zones, (std::vector<std::pair<int, int>>{{36, 80}, {35, 80}, {127, 0}}));
    zones.clear();
    // A press on the low end itself still tells; the drag over the same key does not.
    Drag({X(selector, 35), X(selector, 35)});
    EXPECT_EQ(zones, (std::vector<std::pair<int, int>>{{35, 80}, {127, 0}}));
    Drag({X(selector, 83), X(selector, 91)});
    EXPECT_EQ(selector.GetHigh(), 91);
}

TEST_F(KeyboardSelectorTest, DraggingTheZoneAgainstEitherEndStopsItThereKeepingItsWidth)
{
    KeyboardSelector& selector = AllNotes();
    SetFromHost("High", 22.0f / 127.0f);
    SetFromHost("Low", 2.0f / 127.0f);
    Drag({X(selector, 12), X(selector, 9), X(selector, 5), X(selector, 0)});
    EXPECT_EQ(selector.GetLow(), 0);
    EXPECT_EQ(selector.GetHigh(), 20);
    SetFromHost("High", 120.0f / 127.0f);
    SetFromHost("Low", 100.0f / 127.0f);
    Drag({X(selector, 110), X(selector, 113), X(selector, 120), X(selector, 127)});
    EXPECT_EQ(selector.GetLow(), 107);
    EXPECT_EQ(selector.GetHigh(), 127);
}

TEST_F(KeyboardSelectorTest, TheRootMarkerIsDraggedAndItsGestureEndsWith255)
{
    KeyboardSelector& selector = AllNotes(kZone + Param("Root", "RootNote"));
    SetFromHost("Root", 62.0f / 127.0f);
    const juce::Rectangle<int> marker = selector.GetRootMarker();
    ASSERT_FALSE(marker.isEmpty());
    EXPECT_NEAR(marker.getCentreX(), selector.GetKeyBounds(62).getCentreX(), 1);
    std::vector<int> roots;
    Signal<void(int)>(selector, "RootNoteDragged").connect([&](int inRoot) { roots.push_back(inRoot); });
    const auto y = static_cast<float>(marker.getCentreY());
    Drag({static_cast<float>(marker.getCentreX()), X(selector, 64), X(selector, 67)}, y);
    EXPECT_EQ(selector.GetRootNote(), 67);
    EXPECT_FLOAT_EQ(Value("Root"), 67.0f / 127.0f);
    EXPECT_EQ(roots, (std::vector<int>{62, 64, 67, 255})) << "the press tells the root it holds";
}

TEST_F(KeyboardSelectorTest, RealKeyboardSlidingReleasesEachKeyBeforePressingTheNext)
{
    ASSERT_EQ(Id("K24"), Id("K0") + 24);
    KeyboardSelector& selector = Selector("w=\"150\" nb-keys=\"25\" first-key=\"48\" is-real-kbd=\"1\"", Keys());
    mEdits.Take();
    const float past = 200.0f;
    Drag({X(selector, 48), X(selector, 50), past});
    std::vector<EditCallRecorder::Call> expected;
    for (const auto& [key, value] : std::vector<std::pair<int, double>>{{0, 1}, {0, 0}, {2, 1}, {2, 0}, {24, 1}, {24, 0}})
    {
        const auto gesture = EditCallRecorder::Gesture(Id("K0") + std::uint32_t(key), value);
        expected.insert(expected.end(), gesture.begin(), gesture.end());
    }
    EXPECT_EQ(mEdits.Take(), expected) << "past the last key the last key plays";
    SetFromHost("K3", 1.0f);
    EXPECT_TRUE(selector.IsPressed(51));
    SetFromHost("K3", 0.0f);
    EXPECT_FALSE(selector.IsPressed(51));
}

TEST_F(KeyboardSelectorTest, KeyRegionsPaintAsTheirBaselines)
{
    struct Case
    {
        const char* mName;
        std::string mAttributes;
        float mLow;
        float mHigh;
    };
    const Case cases[] = {
        {"keyboard-selector-zone", "", 52.0f, 60.0f},
        {"keyboard-selector-outlined", "fill-black-notes=\"0\" black-h-reduc=\"5\" black-active-contour=\"0\"", 49.0f,
         63.0f},
    };
    for (const Case& test : cases)
    {
        SCOPED_TRACE(test.mName);
        KeyboardSelector& selector
            = Selector("w=\"150\" nb-keys=\"25\" first-key=\"48\" " + test.mAttributes, kZone);
        SetFromHost("Low", test.mLow / 127.0f);
        SetFromHost("High", test.mHigh / 127.0f);
        TestSupport::ExpectLikeBaseline(Paint(selector), test.mName, "baselines");
    }
}

TEST_F(KeyboardSelectorTest, TheZoneIsDrawnInTheActiveColours)
{
    KeyboardSelector& selector = Selector("w=\"150\" nb-keys=\"25\" first-key=\"48\"", kZone);
    SetFromHost("Low", 52.0f / 127.0f);
    SetFromHost("High", 60.0f / 127.0f);
    const juce::Image picture = Paint(selector);
    EXPECT_EQ(picture.getPixelAt(X(selector, 48), 35).getARGB(), 0xff808080u) << "white key outside";
    EXPECT_EQ(picture.getPixelAt(X(selector, 55), 35).getARGB(), 0xffffffffu) << "white key inside";
    EXPECT_EQ(picture.getPixelAt(X(selector, 49), 10).getARGB(), 0xff202020u) << "black key outside";
    EXPECT_EQ(picture.getPixelAt(X(selector, 54), 10).getARGB(), 0xff000000u) << "black key inside";
}
} // namespace Brevoni::WrapperLib::Testing

namespace Brevoni::WrapperLib::Testing
{
// A hidden zone spans every key, painted and tested alike, and showing it again brings
// back the ends it was given meanwhile.
TEST_F(KeyboardSelectorTest, AHiddenZoneSpansEveryKeyUntilItShowsAgain)
{
    KeyboardSelector& selector = Selector("w=\"150\" nb-keys=\"25\" first-key=\"48\"", "");
    Slot<void(int)>(selector, "ShowActiveZone")(0);
    Slot<void(int, int)>(selector, "SetActiveZone")(60, 127);
    EXPECT_FALSE(selector.IsActiveZoneShown());
    const juce::Image hidden = Paint(selector);
    Slot<void(int)>(selector, "ShowActiveZone")(1);
    const juce::Image shown = Paint(selector);
    EXPECT_TRUE(selector.IsActiveZoneShown());
    EXPECT_EQ(selector.GetLow(), 60);

    struct Probe
    {
        int mNote;
        int mY;
        juce::uint32 mHidden;
        juce::uint32 mShown;
    };
    for (const Probe& probe : {Probe{59, 35, 0xffffffffu, 0xff808080u}, Probe{60, 35, 0xffffffffu, 0xffffffffu},
                               Probe{58, 10, 0xff000000u, 0xff202020u}, Probe{61, 10, 0xff000000u, 0xff000000u}})
    {
        const int x = static_cast<int>(X(selector, probe.mNote));
        EXPECT_EQ(hidden.getPixelAt(x, probe.mY).getARGB(), probe.mHidden) << probe.mNote;
        EXPECT_EQ(shown.getPixelAt(x, probe.mY).getARGB(), probe.mShown) << probe.mNote;
    }
}
} // namespace Brevoni::WrapperLib::Testing
