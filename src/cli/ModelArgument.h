#pragma once

#include "cli/CommandLine.h"

#include <functional>

class Widget;

// The model file of the command line: opened in the window as it shows, or,
// for the runs that end by themselves, read to the end before they start.
class ModelArgument
{
public:
    // Reads the model and shows it in `widget` with the object --select
    // names selected; `meanwhile` runs while the child reads. False, with
    // one line on standard error, when the file cannot be read or shown or
    // has no such object: the run then ends with status 2, before any window
    // or file.
    static bool showBeforeRun(Widget &widget, const CommandLine::Settings &settings,
                              const std::function<void()> &meanwhile = {});
};
