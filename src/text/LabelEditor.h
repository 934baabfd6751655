#pragma once

#include <QString>

class QInputMethodEvent;
class QKeyEvent;

// Edits one label's text in place, as a name is renamed: the whole text
// starts selected, so that typing replaces it and a key that moves the
// cursor keeps it. Backspace and Delete, the arrows by whole graphemes,
// Home and End, and an input method's composition shown at the cursor until
// it is committed. Enter keeps the text, Esc restores the one editing began
// with. Needs no OpenGL.
class LabelEditor
{
public:
    enum class Outcome
    {
        // The key was the editor's; the text or the cursor may have changed.
        Edited,
        Kept,
        Cancelled,
        // Not an editing key: whoever handles keys outside editing may have it.
        Ignored
    };

    void begin(const QString &text);
    // What Enter and Esc do, for the editing that ends otherwise.
    void keep();
    void cancel();
    bool isEditing() const { return editing; }
    Outcome keyPress(const QKeyEvent &event);
    void inputMethod(const QInputMethodEvent &event);

    // The text as edited, without the composition.
    const QString &text() const { return edited; }
    // The text as shown: the composition inserted at the cursor.
    QString shownText() const;
    // The caret's index in shownText().
    int shownCursor() const;
    int cursor() const { return position; }
    // Whether the whole text is selected, as it is when editing begins.
    bool isAllSelected() const { return allSelected; }
    const QString &composition() const { return preedit; }

private:
    void insert(const QString &typed);
    // Typing over the selection replaces it.
    void replaceSelection();
    void finish();

    bool editing = false;
    bool allSelected = false;
    QString original;
    QString edited;
    int position = 0;
    QString preedit;
    int preeditCursor = 0;
};
