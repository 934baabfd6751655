#pragma once

#include "text/FontCollection.h"
#include "text/GlyphAtlas.h"
#include "text/LabelEditor.h"
#include "text/ShapedLabel.h"
#include "text/TextShaper.h"

#include <QHash>
#include <QOpenGLShaderProgram>
#include <QString>
#include <memory>
#include <optional>
#include <vector>

class QInputMethodEvent;
class QKeyEvent;

// The labels drawn from glyph fields made at run time, from the system's
// fonts: a model's two lines, and the first line over any object once the
// user has written it, which then stands in for the object's own (the
// English greeting, or a model's name). F2 edits that line in place. What
// is written lasts until another scene is shown.
class WrittenLabels
{
public:
    WrittenLabels();
    ~WrittenLabels();

    WrittenLabels(const WrittenLabels &) = delete;
    WrittenLabels &operator=(const WrittenLabels &) = delete;

    // Both need the window's context current.
    void createGl(QOpenGLShaderProgram *fontProgram);
    void releaseGl();
    bool hasGl() const { return firstLabel != nullptr; }

    // The first line over the selected object, and a model's second.
    ShapedLabel *firstLine() const { return firstLabel.get(); }
    ShapedLabel *secondLine() const { return secondLabel.get(); }

    // Whether the first line over `object` is written or being written.
    bool replacesFirstLine(int object) const;
    // What that line shows, and where its caret stands (-1 for none).
    QString firstLineText(int object, const QString &own) const;
    int caret(int object) const;
    void write(int object, const QString &text);
    // Another scene: nothing written over it yet, and no editing.
    void forgetWritten();

    // Editing starts from what the line shows.
    void beginEditing(int object, const QString &shown);
    bool isEditing() const { return editor.isEditing(); }
    // Enter keeps the text as the object's, Esc leaves what it was.
    LabelEditor::Outcome keyPress(const QKeyEvent &event);
    void inputMethod(const QInputMethodEvent &event);
    // Keeps what is written so far, as when another object is selected.
    void keepEditing();

private:
    FontCollection fonts;
    TextShaper shaper;
    GlyphAtlas atlas;
    std::unique_ptr<ShapedLabel> firstLabel;
    std::unique_ptr<ShapedLabel> secondLabel;
    QHash<int, QString> written;
    LabelEditor editor;
    int editedObject = -1;
};
