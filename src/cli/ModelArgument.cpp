/*
 * Reads the model while `meanwhile` runs, shows it, and then applies the selection and the label,
 * which need the model's objects in the window. The first step that fails returns false and skips
 * the rest.
 */
#include "cli/ModelArgument.h"

#include "app/Widget.h"
#include "cli/Console.h"
#include "model/ImportProcess.h"
#include "model/ModelOpener.h"
#include "model/ObjectLookup.h"

bool ModelArgument::showBeforeRun(Widget &widget, const CommandLine::Settings &settings,
                                  const std::function<void()> &meanwhile)
{
    ImportProcess importer;
    QString problem;
    std::shared_ptr<const ModelData> model =
        importer.importNow(settings.modelFile, &problem, meanwhile);
    if (!model) {
        Console::complain(problem);
        return false;
    }
    // Warnings do not stop the run; they are read here because the model is moved away below.
    if (!model->warnings.isEmpty())
        Console::complain(ModelOpener::warningsLine(settings.modelFile, model->warnings));
    // A model the window cannot show says why on the debug output.
    widget.showModel(std::move(model), settings.modelFile);
    if (!widget.showsModel())
        return false;
    if (!settings.selection.isEmpty()) {
        const int found = widget.findObject(settings.selection);
        // Object 0 is a valid find; a negative index means none matched.
        if (found < 0) {
            Console::complain(ObjectLookup::notFound(settings.selection, settings.modelFile,
                                                     widget.objectCount()));
            return false;
        }
        widget.selectObjectAt(found);
    }
    // An empty label that was given is still written.
    if (settings.label)
        widget.writeLabel(*settings.label);
    return true;
}
