#pragma once

// How loud a stereo phrase at 48 kHz plays, as broadcast loudness meters show it: the
// loudest momentary loudness (K-weighted mean square of both channels over 400 ms
// windows, 100 ms apart), in LUFS. The factory bank's level tools and the test that
// steps through the bank in a host measure with this one meter, so that their figures
// compare.

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <numeric>
#include <vector>

namespace TarsineTools
{
class MomentaryLoudness
{
public:
    void Add(double inLeft, double inRight)
    {
        const double left = mWeighting[0].Filter(inLeft);
        const double right = mWeighting[1].Filter(inRight);
        mWeightedPower.push_back(left * left + right * right);
    }

    // Of what was added; very low for less than one window.
    double Loudest() const
    {
        constexpr std::size_t kWindow = 400 * kRate / 1000;
        constexpr std::size_t kStep = 100 * kRate / 1000;
        double loudest = 0.0;
        for (std::size_t start = 0; start + kWindow <= mWeightedPower.size(); start += kStep)
        {
            const auto first = mWeightedPower.begin() + static_cast<std::ptrdiff_t>(start);
            const double power = std::accumulate(first, first + static_cast<std::ptrdiff_t>(kWindow), 0.0);
            loudest = std::max(loudest, power / static_cast<double>(kWindow));
        }
        return -0.691 + 10.0 * std::log10(std::max(loudest, 1e-24));
    }

private:
    static constexpr std::size_t kRate = 48000;

    // The weighting at 48 kHz: a high shelf of about 4 dB above 1.5 kHz, then a high
    // pass at about 38 Hz.
    class KWeighting
    {
    public:
        double Filter(double inSample) { return mHighPass.Filter(mShelf.Filter(inSample)); }

    private:
        struct Biquad
        {
            double mB0, mB1, mB2, mA1, mA2;
            double mZ1 = 0.0;
            double mZ2 = 0.0;

            double Filter(double inSample)
            {
                const double out = mB0 * inSample + mZ1;
                mZ1 = mB1 * inSample - mA1 * out + mZ2;
                mZ2 = mB2 * inSample - mA2 * out;
                return out;
            }
        };

        Biquad mShelf{1.53512485958697, -2.69169618940638, 1.19839281085285, -1.69065929318241, 0.73248077421585};
        Biquad mHighPass{1.0, -2.0, 1.0, -1.99004745483398, 0.99007225036621};
    };

    KWeighting mWeighting[2];
    std::vector<double> mWeightedPower;
};
} // namespace TarsineTools
