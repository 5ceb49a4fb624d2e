#pragma once

namespace vantrel::render
{
// A one-line progress bar on stderr, drawn only when stderr is a terminal, so that
// pipes and logs get nothing but messages.
class ProgressBar
{
public:
    ProgressBar();
    ~ProgressBar();

    void update (double fractionDone);

private:
    bool enabled = false;
    int drawnPercent = -1;
};
} // namespace vantrel::render
