#pragma once

#include <cstdint>
#include <span>
#include <string>

namespace Brevoni::Processor
{
// Turns one normalised parameter value into kernel commands, reads it back
// from the kernel program's patch, and names it. One mapper may serve many
// indices; the parameter set counts them and deletes the mapper with its
// last place.
class ParameterMapper
{
public:
    // What GetValue answers when the value cannot be read back.
    static constexpr float kUnknownValue = -1.0f;
    // Room for the longest value text, with its end.
    static constexpr std::size_t kTextCapacity = 256;

    ParameterMapper() = default;
    ParameterMapper(std::string inKey, std::string inDisplayName);
    virtual ~ParameterMapper() = default;
    ParameterMapper(const ParameterMapper&) = delete;
    ParameterMapper& operator=(const ParameterMapper&) = delete;

    virtual void SetValue(std::int32_t inIndex, float inValue) = 0;
    virtual float GetValue(std::int32_t inIndex) = 0;
    virtual std::string GetName(std::int32_t inIndex);
    virtual std::string GetDisplayName(std::int32_t inIndex);
    virtual bool GetFlag(std::int32_t inIndex);
    // Texts are written into the caller's buffer, cut to fit and always ended:
    // the text request arrives with the host's parameters on the audio thread.
    virtual void ValueToText(std::int32_t inIndex, float inValue, std::span<char> outText);
    // The same text as a string, for callers off the audio thread.
    std::string ValueText(std::int32_t inIndex, float inValue);

    std::int32_t GetReferenceCount() const { return mReferenceCount; }
    void AddReference() { ++mReferenceCount; }
    // True when this was the last reference.
    bool ReleaseReference() { return --mReferenceCount <= 0; }

    // Values reach the mappers from hosts and state streams: NaN becomes 0
    // and the value is held to inLow .. inHigh, so that nothing downstream
    // indexes past a table.
    static float Sanitise(float inValue, float inLow = 0.0f, float inHigh = 1.0f);
    // Step (steps - 1) x value, halves away from zero, held to 0 .. steps - 1.
    static std::int32_t StepOf(std::int32_t inSteps, float inValue);

protected:
    void ClearFlag() { mFlag = false; }

private:
    std::int32_t mReferenceCount = 0;
    std::string mKey;
    std::string mDisplayName;
    bool mFlag = true;
};
} // namespace Brevoni::Processor
