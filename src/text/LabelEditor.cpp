#include "text/LabelEditor.h"

#include "text/LabelText.h"

#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QTextBoundaryFinder>

namespace {

// The grapheme boundary after or before `index`, so that a step never
// splits a pair of surrogates, a letter from its marks or a conjunct.
int nextBoundary(const QString &text, int index)
{
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, text);
    finder.setPosition(index);
    const int next = finder.toNextBoundary();
    return next < 0 ? int(text.size()) : next;
}

int previousBoundary(const QString &text, int index)
{
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, text);
    finder.setPosition(index);
    const int previous = finder.toPreviousBoundary();
    return previous < 0 ? 0 : previous;
}

// Characters a key may type: none of the controls that Backspace, Tab or
// Enter send as text.
bool isTypedText(const QString &typed)
{
    if (typed.isEmpty())
        return false;
    for (const QChar character : typed)
        if (character.category() == QChar::Other_Control)
            return false;
    return true;
}

int characterCount(const QString &text)
{
    return int(text.toUcs4().size());
}

// The UTF-16 units that the first `characters` code points of `text` take.
int unitsOfCharacters(const QString &text, int characters)
{
    int units = 0;
    for (; units < text.size() && characters > 0; --characters)
        units += text.at(units).isHighSurrogate() && units + 1 < text.size() &&
                         text.at(units + 1).isLowSurrogate()
                     ? 2
                     : 1;
    return units;
}

} // namespace

void LabelEditor::begin(const QString &text)
{
    editing = true;
    original = text;
    edited = text;
    position = int(text.size());
    allSelected = !text.isEmpty();
    preedit.clear();
    preeditCursor = 0;
}

LabelEditor::Outcome LabelEditor::keyPress(const QKeyEvent &event)
{
    if (!editing)
        return Outcome::Ignored;
    const bool selectionTaken = allSelected;
    switch (event.key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        keep();
        return Outcome::Kept;
    case Qt::Key_Escape:
        cancel();
        return Outcome::Cancelled;
    case Qt::Key_Backspace:
        if (selectionTaken) {
            replaceSelection();
        } else if (position > 0) {
            const int start = previousBoundary(edited, position);
            edited.remove(start, position - start);
            position = start;
        }
        return Outcome::Edited;
    case Qt::Key_Delete:
        if (selectionTaken)
            replaceSelection();
        else if (position < edited.size())
            edited.remove(position, nextBoundary(edited, position) - position);
        return Outcome::Edited;
    // With the text selected, Left goes to its start and Right to its end.
    case Qt::Key_Left:
        position = selectionTaken ? 0 : previousBoundary(edited, position);
        allSelected = false;
        return Outcome::Edited;
    case Qt::Key_Right:
        position = selectionTaken ? int(edited.size()) : nextBoundary(edited, position);
        allSelected = false;
        return Outcome::Edited;
    case Qt::Key_Home:
        position = 0;
        allSelected = false;
        return Outcome::Edited;
    case Qt::Key_End:
        position = int(edited.size());
        allSelected = false;
        return Outcome::Edited;
    default:
        break;
    }
    // Ctrl and Alt chords stay shortcuts; AltGr and Shift still type.
    const Qt::KeyboardModifiers chords = Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier;
    if ((event.modifiers() & chords) || !isTypedText(event.text()))
        return Outcome::Ignored;
    insert(event.text());
    return Outcome::Edited;
}

void LabelEditor::inputMethod(const QInputMethodEvent &event)
{
    if (!editing)
        return;
    if (!event.commitString().isEmpty() || !event.preeditString().isEmpty())
        replaceSelection();
    // The replacement range is relative to the cursor, and may reach
    // into the text before it.
    if (event.replacementLength() > 0 || event.replacementStart() != 0) {
        const int start = qBound(0, position + event.replacementStart(), int(edited.size()));
        const int end = qBound(start, start + event.replacementLength(), int(edited.size()));
        edited.remove(start, end - start);
        position = start;
    }
    insert(event.commitString());
    preedit = event.preeditString();
    preeditCursor = int(preedit.size());
    for (const QInputMethodEvent::Attribute &attribute : event.attributes())
        if (attribute.type == QInputMethodEvent::Cursor)
            preeditCursor = qBound(0, attribute.start, int(preedit.size()));
}

QString LabelEditor::shownText() const
{
    return QString(edited).insert(position, preedit);
}

int LabelEditor::shownCursor() const
{
    return position + preeditCursor;
}

// What a label cannot show is refused as it is typed, and the text stays
// within what a label shapes.
void LabelEditor::insert(const QString &typed)
{
    const QString clean = LabelText::sanitized(typed);
    if (!clean.isEmpty())
        replaceSelection();
    const int room = LabelText::longest - characterCount(edited);
    if (clean.isEmpty() || room <= 0)
        return;
    const QString fitting = clean.left(unitsOfCharacters(clean, room));
    edited.insert(position, fitting);
    position += int(fitting.size());
}

void LabelEditor::keep()
{
    finish();
}

void LabelEditor::cancel()
{
    edited = original;
    finish();
}

void LabelEditor::replaceSelection()
{
    if (!allSelected)
        return;
    edited.clear();
    position = 0;
    allSelected = false;
}

void LabelEditor::finish()
{
    editing = false;
    allSelected = false;
    preedit.clear();
    preeditCursor = 0;
}
