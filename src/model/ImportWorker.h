#pragma once

// The import process's child: the viewer's own executable, started as
//   stencil-outlining --import-worker <file>
// It limits and closes itself off, reads the file with ModelImporter and
// writes the model, or why there is none, to its standard output as the
// stream of ModelStreamFormat. It makes no application object: reading a
// file needs none.
class ImportWorker
{
public:
    static constexpr char argument[] = "--import-worker";

    // The status to exit with: 0 when the model was written.
    static int run(const char *path);
};
