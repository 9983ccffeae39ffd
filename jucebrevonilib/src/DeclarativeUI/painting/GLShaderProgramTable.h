#pragma once

#include <array>
#include <string>

namespace Brevoni::JuceBrevoniLib::DeclarativeUI
{
// The GLSL programs the OpenGL-rendered components draw with, selected by index.
// Entry 0 is never compiled: selecting it means the fixed-function pipeline.
class GLShaderProgramTable
{
public:
    enum Index : int
    {
        kNoProgram = 0,
        kBlurX = 1,
        kBlurY = 2,
        kTexture = 3,
        kConvolutionBlurX = 4,
        kConvolutionBlurY = 5,
        kCount = 6
    };

    struct Entry
    {
        std::string mName;
        std::string mVertexSource;
        std::string mFragmentSource;
    };

    static const Entry& Get(int inIndex);

private:
    static std::array<Entry, kCount> Build();
};
} // namespace Brevoni::JuceBrevoniLib::DeclarativeUI
