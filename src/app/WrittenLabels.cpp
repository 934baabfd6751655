/*
 * Keeps the texts written over objects in a hash keyed by object index, and passes keys and
 * input-method events to a single editor. While that editor is open, its text takes precedence
 * over the stored one for `editedObject`, which returns to -1 once the edit is kept, cancelled or
 * forgotten. Both GL labels share one shaper and one atlas, and releasing them leaves the texts
 * untouched.
 */
#include "app/WrittenLabels.h"

#include "text/LabelText.h"

// `fonts` must stay declared before `shaper`, since members are constructed in declaration order.
WrittenLabels::WrittenLabels() : shaper(fonts) {}

WrittenLabels::~WrittenLabels() = default;

void WrittenLabels::createGl(QOpenGLShaderProgram *fontProgram)
{
    firstLabel = std::make_unique<ShapedLabel>(fontProgram, &shaper, &atlas);
    secondLabel = std::make_unique<ShapedLabel>(fontProgram, &shaper, &atlas);
}

void WrittenLabels::releaseGl()
{
    // A unique_ptr cannot be copied into the list, so it holds references.
    for (const std::unique_ptr<ShapedLabel> &label :
         {std::cref(firstLabel), std::cref(secondLabel)})
        if (label)
            label->release();
    firstLabel.reset();
    secondLabel.reset();
    atlas.release();
}

bool WrittenLabels::replacesFirstLine(int object) const
{
    return (editor.isEditing() && object == editedObject) || written.contains(object);
}

QString WrittenLabels::firstLineText(int object, const QString &own) const
{
    if (editor.isEditing() && object == editedObject)
        return editor.shownText();
    // A stored empty text still replaces `own`.
    return written.value(object, own);
}

int WrittenLabels::caret(int object) const
{
    return editor.isEditing() && object == editedObject ? editor.shownCursor() : -1;
}

bool WrittenLabels::isAllSelected(int object) const
{
    return editor.isEditing() && object == editedObject && editor.isAllSelected();
}

void WrittenLabels::write(int object, const QString &text)
{
    written.insert(object, LabelText::sanitized(text));
}

void WrittenLabels::forgetWritten()
{
    written.clear();
    editor.cancel();
    editedObject = -1;
}

void WrittenLabels::beginEditing(int object, const QString &shown)
{
    // An open edit is stored first, while `editedObject` still names its object.
    keepEditing();
    editedObject = object;
    editor.begin(shown);
}

LabelEditor::Outcome WrittenLabels::keyPress(const QKeyEvent &event)
{
    const LabelEditor::Outcome outcome = editor.keyPress(event);
    // Written before the reset below, or the text would be stored under -1.
    if (outcome == LabelEditor::Outcome::Kept)
        write(editedObject, editor.text());
    if (outcome == LabelEditor::Outcome::Kept || outcome == LabelEditor::Outcome::Cancelled)
        editedObject = -1;
    return outcome;
}

void WrittenLabels::inputMethod(const QInputMethodEvent &event)
{
    editor.inputMethod(event);
}

void WrittenLabels::keepEditing()
{
    if (!editor.isEditing())
        return;
    editor.keep();
    write(editedObject, editor.text());
    editedObject = -1;
}
