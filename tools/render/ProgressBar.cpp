#include "ProgressBar.h"

#include <algorithm>
#include <cstdio>
#include <string>

#include <unistd.h>

namespace vantrel::render
{
ProgressBar::ProgressBar()
    : enabled (::isatty (STDERR_FILENO) == 1)
{
}

// Ends the line even after a failure, so that the error message starts on a line of its own.
ProgressBar::~ProgressBar()
{
    if (drawnPercent >= 0)
        std::fputc ('\n', stderr);
}

void ProgressBar::update (double fractionDone)
{
    const auto percent = (int) (std::clamp (fractionDone, 0.0, 1.0) * 100.0);
    if (! enabled || percent == drawnPercent)
        return;

    constexpr int width = 40;
    const auto filled = (size_t) (percent * width / 100);
    const auto bar = std::string (filled, '#') + std::string (width - filled, '-');
    std::fprintf (stderr, "\rRendering [%s] %3d%%", bar.c_str(), percent);
    std::fflush (stderr);
    drawnPercent = percent;
}
} // namespace vantrel::render
