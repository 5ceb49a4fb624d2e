#pragma once

#include <string>

namespace vantrel::render
{
// A one-line progress bar on stderr, drawn only when stderr is a terminal, so that
// pipes and logs get nothing but messages.
class ProgressBar
{
public:
    ProgressBar();
    ~ProgressBar();

    // `detail` follows the percentage, such as "12 of 200 files".
    void update (double fractionDone, const std::string& detail = {});

    // Takes the bar off its line so that a message can be printed there; the next update draws it again.
    void clear();

private:
    bool enabled = false;
    int drawnPercent = -1;
    std::string drawnDetail;
};
} // namespace vantrel::render
