#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace Brevoni::JuceBrevoniLib
{
// What ends a step of a tutorial, by the text of its screen's "cond".
enum TutoTrigger : int
{
    kTutoMouseClick = 0,
    kTutoMouseDown = 1,
    kTutoMouseUp = 2,
    // The mouse released after a drag, judged by the parameter the drag changed.
    kTutoMouseDragged = 3,
    kTutoMouseDrag = 4,
    kTutoParamChangedOnly = 5,
    kTutoSignal = 6,
    kTutoNext = 7,
    kTutoNone = 8
};

// One value a step sets: normalised, or a plain value (an item index for a
// discrete parameter) to be normalised first.
struct TutoParamValue
{
    std::uint32_t mParamId = 0;
    float mValue = 0.0f;
    bool mMapped = false;
};

// One value sent to a named slot of a component or action; "|" separates the
// arguments of slots that take several.
struct TutoSignal
{
    std::string mDest;
    std::string mSlot;
    std::string mValue;
};

// What happens on entering a step, or on closing the tutorial.
struct TutoSet
{
    std::string mLoadPreset;
    std::vector<TutoParamValue> mParams;
    std::vector<TutoSignal> mSignals;
};

// What a step shows and waits for.
struct TutoScreen
{
    std::string mTitle;
    std::string mText;
    std::string mFocus;
    int mTrigger = kTutoNone;
    // Component names separated by ";".
    std::string mListeners;
    std::int64_t mParamId = -1;
    // Where the text panel goes, in unscaled panel units; -1 keeps it where it is.
    int mX = -1;
    int mY = -1;
    bool mForceFocusCompVisible = false;
    bool mForceToNext = false;
    bool mSplitZones = false;
    int mWaitingTime = 0;
    std::string mSrc;
    std::string mSignal;
};

struct TutoStep
{
    TutoSet mSet;
    TutoScreen mScreen;
};

struct Tuto
{
    std::string mPath;
    std::string mLoadPreset;
    std::vector<TutoStep> mSteps;
    // Only its set is used, when the tutorial closes.
    TutoStep mOnClose;
};
} // namespace Brevoni::JuceBrevoniLib
