#include "DeclarativeUI/painting/GLShaderProgramTable.h"

namespace Brevoni::JuceBrevoniLib::DeclarativeUI
{
namespace
{
// GLSL 1.20 on the compatibility context: the programs take their transform and
// texture coordinates from the fixed-function state the drawing routines set.
constexpr const char* kPassThroughVertex = R"(#version 120
void main()
{
    gl_TexCoord[0] = gl_MultiTexCoord0;
    gl_Position = gl_ProjectionMatrix * gl_ModelViewMatrix * gl_Vertex;
}
)";

// Samples spread over the radius with a cosine falloff; few enough steps that large
// radii stay affordable (at most 0.7 radius, at most pi times its square root).
std::string BlurFragment(const char* inSizeUniform, const char* inAxis)
{
    return std::string(R"(#version 120
uniform sampler2D texture0;
uniform float )") + inSizeUniform
           + R"(;
uniform float blurSize;
uniform float bloom;
const float kPi = 3.141592653589793;
void main()
{
    float radius = max(blurSize, 0.0);
    int steps = int(min(0.7 * radius, kPi * sqrt(radius)));
    float spacing = steps > 0 ? radius / float(steps) : 0.0;
    float share = bloom / (2.0 * float(steps) + 1.0);
    vec2 centre = gl_TexCoord[0].st;
    vec2 unit = )" + inAxis
           + " / " + inSizeUniform + R"(;
    vec4 colour = texture2D(texture0, centre) * share;
    for (int i = 1; i <= steps; ++i)
    {
        float weight = (cos(float(i) / float(steps + 1) / kPi) + 1.0) / 2.0;
        vec2 offset = unit * float(i) * spacing;
        colour += texture2D(texture0, centre + offset) * share * weight;
        colour += texture2D(texture0, centre - offset) * share * weight;
    }
    gl_FragColor = colour;
}
)";
}

constexpr const char* kTextureFragment = R"(#version 120
uniform sampler2D texture0;
void main()
{
    gl_FragColor = texture2D(texture0, gl_TexCoord[0].st);
}
)";

// Normalised by the sum of the weights, so glowMultiplier cancels out.
std::string ConvolutionFragment(const char* inSizeUniform, const char* inAxis)
{
    return std::string(R"(#version 120
uniform sampler2D sourceTexture;
uniform float sigma;
uniform float glowMultiplier;
uniform float )") + inSizeUniform
           + R"(;
void main()
{
    float glow = glowMultiplier / (sigma * sigma * 2.0 * 3.14159);
    int reach = 2 * int(sigma);
    vec2 unit = )" + inAxis
           + " / " + inSizeUniform + R"(;
    vec4 sum = vec4(0.0);
    float weights = 0.0;
    for (int k = -reach; k <= reach; ++k)
    {
        float weight = glow * exp(-float(k * k) / (2.0 * sigma * sigma));
        sum += texture2D(sourceTexture, gl_TexCoord[0].st + unit * float(k)) * weight;
        weights += weight;
    }
    gl_FragColor = sum / weights;
}
)";
}
} // namespace

const GLShaderProgramTable::Entry& GLShaderProgramTable::Get(int inIndex)
{
    static const std::array<Entry, kCount> sTable = Build();
    return sTable.at(std::size_t(inIndex));
}

std::array<GLShaderProgramTable::Entry, GLShaderProgramTable::kCount> GLShaderProgramTable::Build()
{
    const std::string vertex = kPassThroughVertex;
    return {{
        {"Default Useless Shader", "nothing", "nothing"},
        {"Blur Shader X", vertex, BlurFragment("width", "vec2(1.0, 0.0)")},
        {"Blur Shader Y", vertex, BlurFragment("height", "vec2(0.0, 1.0)")},
        {"Texture Shader", vertex, kTextureFragment},
        {"Convo Blur X", vertex, ConvolutionFragment("width", "vec2(1.0, 0.0)")},
        {"Convo Blur Y", vertex, ConvolutionFragment("height", "vec2(0.0, 1.0)")},
    }};
}
} // namespace Brevoni::JuceBrevoniLib::DeclarativeUI
