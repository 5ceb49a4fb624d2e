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

void ProgressBar::update (double fractionDone, const std::string& detail)
{
    const auto percent = (int) (std::clamp (fractionDone, 0.0, 1.0) * 100.0);
    if (! enabled || (percent == drawnPercent && detail == drawnDetail))
        return;

    constexpr int width = 40;
    const auto filled = (size_t) (percent * width / 100);
    const auto bar = std::string (filled, '#') + std::string (width - filled, '-');
    std::fprintf (stderr, "\rRendering [%s] %3d%%%s%s", bar.c_str(), percent, detail.empty() ? "" : " ", detail.c_str());
    std::fflush (stderr);
    drawnPercent = percent;
    drawnDetail = detail;
}

void ProgressBar::clear()
{
    if (drawnPercent < 0)
        return;

    // Carriage return, then erase to the end of the line.
    std::fputs ("\r\033[K", stderr);
    drawnPercent = -1;
}
} // namespace vantrel::render
