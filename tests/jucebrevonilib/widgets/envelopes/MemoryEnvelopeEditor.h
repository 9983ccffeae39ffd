#pragma once

#include "widgets/envelopes/IMultiPointEnvelopeEditor.h"

#include <sstream>
#include <string>
#include <vector>

namespace TestSupport
{
// A multipoint envelope over a model held in memory, read from the element's
// "points" (x y pairs) and "curves" attributes (and with markers when it has
// "show-random"), with the plain mapping of times to
// the full width and levels to the height less half a point at each end. It records
// what the editor writes back and tells it.
class MemoryEnvelopeEditor : public Brevoni::JuceBrevoniLib::IMultiPointEnvelopeEditor
{
public:
    MemoryEnvelopeEditor(const std::string& inTitle, const Brevoni::XMLNode& inElement,
                         const Brevoni::UIBuildContext& inContext)
        : IMultiPointEnvelopeEditor(inTitle)
    {
        ReadAttributes(inElement, inContext);
        mShowRandom = inElement.first_attribute("show-random") != nullptr;
        std::istringstream points(Text(inElement, "points"));
        for (float x = 0.0f, y = 0.0f; points >> x >> y;)
        {
            mModelX.push_back(x);
            mModelY.push_back(y);
        }
        std::istringstream curves(Text(inElement, "curves"));
        for (float curve = 0.0f; curves >> curve;)
            mModelCurves.push_back(curve);
        mModelCount = static_cast<int>(mModelX.size());
    }

    int GetNumberOfPoints() override { return mModelCount; }
    float GetPointX(int inIndex) override { return Read(mModelX, inIndex, 1.0f); }
    float GetPointY(int inIndex) override { return Read(mModelY, inIndex, 0.0f); }
    float GetSegmentCurve(int inIndex) override { return Read(mModelCurves, inIndex, kStraightCurve); }
    float PixelToX(int inPixelX, int /*inSegment*/) override
    {
        return static_cast<float>(inPixelX) / static_cast<float>(getWidth());
    }
    float PixelToY(int inPixelY) override
    {
        return 1.0f - static_cast<float>(inPixelY - Margin()) / static_cast<float>(LevelHeight());
    }
    int XToPixel(int inIndex) override
    {
        return static_cast<int>(mX[static_cast<std::size_t>(inIndex)] * static_cast<float>(getWidth()));
    }
    int YToPixel(int inIndex) override
    {
        return static_cast<int>((1.0f - mY[static_cast<std::size_t>(inIndex)]) * static_cast<float>(LevelHeight()))
               + Margin();
    }
    void CommitPoint(int inIndex) override
    {
        Record("CommitPoint", inIndex);
        Write(mModelX, inIndex, mX[static_cast<std::size_t>(inIndex)]);
        Write(mModelY, inIndex, mY[static_cast<std::size_t>(inIndex)]);
    }
    void CommitNumberOfPoints() override
    {
        mCalls.push_back("CommitNumberOfPoints");
        mModelCount = mCount;
    }
    void CommitSegment(int inIndex) override
    {
        Record("CommitSegment", inIndex);
        Write(mModelCurves, inIndex, mCurves[static_cast<std::size_t>(inIndex)]);
    }
    void OnPointInserted(int inIndex) override { Record("OnPointInserted", inIndex); }
    void OnPointRemoved(int inIndex) override { Record("OnPointRemoved", inIndex); }
    void CommitFrom(int inIndex) override
    {
        Record("CommitFrom", inIndex);
        IMultiPointEnvelopeEditor::CommitFrom(inIndex);
    }

    // The calls of one kind, in order.
    std::vector<std::string> CallsStartingWith(const std::string& inPrefix) const
    {
        std::vector<std::string> calls;
        for (const std::string& call : mCalls)
            if (call.rfind(inPrefix, 0) == 0)
                calls.push_back(call);
        return calls;
    }

    int Margin() const { return GetPointSize() / 2; }
    int LevelHeight() const { return getHeight() - 2 * Margin(); }

    std::vector<float> mModelX;
    std::vector<float> mModelY;
    std::vector<float> mModelCurves;
    int mModelCount = 0;
    std::vector<std::string> mCalls;

private:
    static std::string Text(const Brevoni::XMLNode& inElement, const char* inName)
    {
        const Brevoni::XMLAttribute* attribute = inElement.first_attribute(inName);
        return attribute != nullptr ? attribute->value() : "";
    }
    static float Read(const std::vector<float>& inValues, int inIndex, float inDefault)
    {
        return inIndex >= 0 && inIndex < static_cast<int>(inValues.size()) ? inValues[static_cast<std::size_t>(inIndex)]
                                                                          : inDefault;
    }
    static void Write(std::vector<float>& ioValues, int inIndex, float inValue)
    {
        if (inIndex >= static_cast<int>(ioValues.size()))
            ioValues.resize(static_cast<std::size_t>(inIndex) + 1, 0.0f);
        ioValues[static_cast<std::size_t>(inIndex)] = inValue;
    }
    void Record(const std::string& inWhat, int inIndex) { mCalls.push_back(inWhat + " " + std::to_string(inIndex)); }
};
} // namespace TestSupport
