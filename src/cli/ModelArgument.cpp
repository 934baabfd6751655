#include "cli/ModelArgument.h"

#include "app/Widget.h"
#include "cli/Console.h"
#include "model/ImportProcess.h"
#include "model/ObjectLookup.h"

namespace {

QStringList objectNames(const Widget &widget)
{
    QStringList names;
    for (int index = 0; index < widget.objectCount(); ++index)
        names << widget.objectName(index);
    return names;
}

} // namespace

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
    for (const QString &warning : model->warnings)
        Console::complain(QStringLiteral("\"%1\": %2").arg(settings.modelFile, warning));
    // A model the window cannot show says why on the debug output.
    widget.showModel(std::move(model), settings.modelFile);
    if (!widget.showsModel())
        return false;
    if (settings.selection.isEmpty())
        return true;
    const int found = ObjectLookup::find(objectNames(widget), settings.selection);
    if (found < 0) {
        Console::complain(
            ObjectLookup::notFound(settings.selection, settings.modelFile, widget.objectCount()));
        return false;
    }
    widget.selectObjectAt(found);
    return true;
}
