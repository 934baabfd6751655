#pragma once

class QString;

// Closes the calling process off from everything an importer does not need,
// before it parses a file: on Linux, a seccomp filter that lets it read
// files, map memory and write to its standard output and error, and nothing
// else. Elsewhere it does nothing: the limits and the child process are
// what protect the viewer there.
class ImportSandbox
{
public:
    // Whether apply() closes anything here.
    static bool available();
    // For good: no call undoes it. False, with `problem` saying why, when the
    // filter cannot be set.
    static bool apply(QString *problem);
};
