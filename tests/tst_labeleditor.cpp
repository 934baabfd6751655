// Editing a label in place: keys step by whole graphemes, Enter keeps, Esc
// restores, and an input method's composition shows at the cursor.
#include "text/LabelEditor.h"
#include "text/LabelText.h"

#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QtTest>

namespace {

// One step of a key sequence: a key with the text it types.
struct Press
{
    int key;
    QString text;
    // The default lets a step be written as key and text alone, as in {Qt::Key_End, {}}. Chords
    // name their modifier as a third value.
    Qt::KeyboardModifiers modifiers = Qt::NoModifier;
};

// Builds the key event on the stack and hands it straight to the editor, so no widget, focus or
// event loop takes part. The returned outcome says what the editor made of the key.
LabelEditor::Outcome press(LabelEditor &editor, const Press &step)
{
    const QKeyEvent event(QEvent::KeyPress, step.key, step.modifiers, step.text);
    return editor.keyPress(event);
}

// Key_unknown matches no editing key, so the editor has just the text to go by. A longer string
// arrives in one event, as if typed at once.
Press typed(const QString &text)
{
    return {Qt::Key_unknown, text};
}

// Two UTF-16 units, a letter and a combining mark, that make one grapheme.
const QString eAcute = QStringLiteral("e\u0301");
// One code point outside the basic plane, hence the count of 1, but two UTF-16 units in the
// QString.
const QString smile = QString::fromUcs4(U"\U0001F600", 1);

} // namespace

// QVector<Press> travels through the data table as a QVariant, which needs this declaration. It
// has to stand at global scope, after Press is complete and before the first addColumn or QFETCH
// that uses the type.
Q_DECLARE_METATYPE(QVector<Press>)

class LabelEditorTest : public QObject
{
    Q_OBJECT

private slots:
    void keys_data();
    void keys();
    void enterKeepsEscRestores();
    void chordsAreNotTyped();
    void compositionShowsAtTheCursor();
    void commitReplacesAroundTheCursor();
    void compositionReplacesTheSelection();
    void typingStopsAtTheLongestLabel();
    void controlCharactersAreNotTyped();
};

void LabelEditorTest::keys_data()
{
    QTest::addColumn<QString>("start");
    QTest::addColumn<QVector<Press>>("presses");
    QTest::addColumn<QString>("text");
    // Counted in UTF-16 units, not graphemes: an accented letter or a surrogate pair moves it by
    // 2.
    QTest::addColumn<int>("cursor");

    // Rows that begin with this key drop the initial selection first. Without it the next typed
    // text, Backspace or Delete would act on the whole label.
    const Press end{Qt::Key_End, {}};
    const Press home{Qt::Key_Home, {}};
    const Press left{Qt::Key_Left, {}};
    const Press right{Qt::Key_Right, {}};
    const Press backspace{Qt::Key_Backspace, {}};
    const Press del{Qt::Key_Delete, {}};

    // The whole text starts selected.
    QTest::newRow("typing replaces the whole text")
        << "Hello house!" << QVector<Press>{typed("Hi")} << "Hi" << 2;
    QTest::newRow("Backspace takes the whole text")
        << "abc" << QVector<Press>{backspace} << "" << 0;
    QTest::newRow("Delete takes the whole text") << "abc" << QVector<Press>{del} << "" << 0;
    // With a selection, Left goes to the selection's start rather than one step back from its end,
    // which would give "ab<c".
    QTest::newRow("Left keeps the text, the cursor at its start")
        << "abc" << QVector<Press>{left, typed("<")} << "<abc" << 1;
    QTest::newRow("Right keeps the text, the cursor at its end")
        << "abc" << QVector<Press>{right, typed(">")} << "abc>" << 4;
    QTest::newRow("Home keeps the text")
        << "abc" << QVector<Press>{home, typed("[")} << "[abc" << 1;

    // From the end, the selection given up.
    QTest::newRow("typing appends at the end")
        << "Hi" << QVector<Press>{end, typed(" there")} << "Hi there" << 8;
    QTest::newRow("Home, then typing inserts at the start")
        << "house" << QVector<Press>{end, home, typed("A ")} << "A house" << 2;
    QTest::newRow("Backspace takes the character before the cursor")
        << "abc" << QVector<Press>{end, left, backspace} << "ac" << 1;
    QTest::newRow("Delete takes the character after the cursor")
        << "abc" << QVector<Press>{end, home, del} << "bc" << 0;
    QTest::newRow("Backspace takes a letter with its mark")
        << "x" + eAcute << QVector<Press>{end, backspace} << "x" << 1;
    QTest::newRow("Backspace takes both halves of a surrogate pair")
        << "a" + smile << QVector<Press>{end, backspace} << "a" << 1;
    // The text is 3 units long, so the cursor goes 3, 2, 0 and typing leaves it at 1. A step by
    // single units would stop at 1, between the halves, and split the pair.
    QTest::newRow("Left steps over a pair at once")
        << smile + "b" << QVector<Press>{end, left, left, typed("<")} << "<" + smile + "b" << 1;
    // Right goes from 0 to 2, past the letter and its mark, and the typed bar makes it 3.
    QTest::newRow("Right steps over a letter with its mark")
        << eAcute + "z" << QVector<Press>{end, home, right, typed("|")} << eAcute + "|z" << 3;
    QTest::newRow("Delete takes a pair whole")
        << smile + "c" << QVector<Press>{end, home, del} << "c" << 0;
    QTest::newRow("End after Home")
        << "abc" << QVector<Press>{end, home, end, typed("!")} << "abc!" << 4;
    QTest::newRow("Backspace at the start changes nothing")
        << "ab" << QVector<Press>{end, home, backspace} << "ab" << 0;
    QTest::newRow("Delete at the end changes nothing")
        << "ab" << QVector<Press>{end, del} << "ab" << 2;
    QTest::newRow("Left at the start stays")
        << "ab" << QVector<Press>{end, home, left} << "ab" << 0;
    QTest::newRow("Right at the end stays") << "ab" << QVector<Press>{end, right} << "ab" << 2;
    QTest::newRow("an empty label takes typing")
        << "" << QVector<Press>{typed("你好")} << "你好" << 2;
}

void LabelEditorTest::keys()
{
    QFETCH(QString, start);
    QFETCH(QVector<Press>, presses);
    LabelEditor editor;
    editor.begin(start);
    // Every step must report Edited, even one that just moves the cursor or changes nothing, such
    // as Backspace at the start.
    for (const Press &step : presses)
        QCOMPARE(press(editor, step), LabelEditor::Outcome::Edited);
    // QTEST compares with the current row's column of the given name, so these names must match
    // those in keys_data.
    QTEST(editor.text(), "text");
    QTEST(editor.cursor(), "cursor");
    QVERIFY(editor.isEditing());
}

void LabelEditorTest::enterKeepsEscRestores()
{
    LabelEditor editor;
    editor.begin("Hello house!");
    QVERIFY(editor.isAllSelected());
    press(editor, {Qt::Key_End, {}});
    QVERIFY(!editor.isAllSelected());
    // The selection is already gone, so this takes just the "!" and leaves "Hello house".
    press(editor, {Qt::Key_Backspace, {}});
    QCOMPARE(press(editor, {Qt::Key_Return, {}}), LabelEditor::Outcome::Kept);
    QVERIFY(!editor.isEditing());
    QCOMPARE(editor.text(), QString("Hello house"));

    // The same editor is used again after Enter ended the first edit. Esc must bring back the text
    // given to this begin, not the "Hello house" kept before.
    editor.begin("Hello house!");
    press(editor, typed("??"));
    QCOMPARE(press(editor, {Qt::Key_Escape, {}}), LabelEditor::Outcome::Cancelled);
    QVERIFY(!editor.isEditing());
    QCOMPARE(editor.text(), QString("Hello house!"));

    // Keys outside editing are not the editor's.
    QCOMPARE(press(editor, typed("x")), LabelEditor::Outcome::Ignored);
}

void LabelEditorTest::chordsAreNotTyped()
{
    LabelEditor editor;
    editor.begin("a");
    press(editor, {Qt::Key_End, {}});
    // The event carries the text "q" despite Ctrl, so the editor has to look at the modifier; an
    // empty text would not tell it.
    QCOMPARE(press(editor, {Qt::Key_Q, "q", Qt::ControlModifier}), LabelEditor::Outcome::Ignored);
    QCOMPARE(press(editor, {Qt::Key_F1, {}}), LabelEditor::Outcome::Ignored);
    // Shift types capitals.
    QCOMPARE(press(editor, {Qt::Key_B, "B", Qt::ShiftModifier}), LabelEditor::Outcome::Edited);
    QCOMPARE(editor.text(), QString("aB"));
}

void LabelEditorTest::compositionShowsAtTheCursor()
{
    LabelEditor editor;
    editor.begin("ab");
    press(editor, {Qt::Key_End, {}});
    press(editor, {Qt::Key_Left, {}});
    // The composition's own cursor sits after its first character. With the editor's cursor at 1,
    // between a and b, the shown cursor is 1 + 1 = 2.
    const QList<QInputMethodEvent::Attribute> cursorAtOne = {
        {QInputMethodEvent::Cursor, 1, 1, QVariant()}};
    editor.inputMethod(QInputMethodEvent("ni", cursorAtOne));
    QCOMPARE(editor.shownText(), QString("anib"));
    QCOMPARE(editor.shownCursor(), 2);
    // The composition is only shown; the label's text stays as it was until a commit.
    QCOMPARE(editor.text(), QString("ab"));

    // A default event has an empty composition, so this one both ends "ni" and inserts the
    // committed character.
    QInputMethodEvent commit;
    commit.setCommitString("你");
    editor.inputMethod(commit);
    QCOMPARE(editor.text(), QString("a你b"));
    QCOMPARE(editor.shownText(), QString("a你b"));
    QCOMPARE(editor.cursor(), 2);
}

void LabelEditorTest::commitReplacesAroundTheCursor()
{
    LabelEditor editor;
    editor.begin("kana");
    press(editor, {Qt::Key_End, {}});
    // Replaces the two characters before the cursor.
    QInputMethodEvent commit;
    // The start is relative to the cursor: from 4, -2 with length 2 covers units 2 to 4, the "na".
    // One character takes their place, which puts the cursor at 3.
    commit.setCommitString("な", -2, 2);
    editor.inputMethod(commit);
    QCOMPARE(editor.text(), QString("kaな"));
    QCOMPARE(editor.cursor(), 3);

    // A range reaching outside the text is held to it.
    QInputMethodEvent wild;
    // From cursor 3 the range is cut to 0 to 3, the whole text, so the "!" alone remains.
    wild.setCommitString("!", -100, 1000);
    editor.inputMethod(wild);
    QCOMPARE(editor.text(), QString("!"));
}

// An input method's first composition replaces the selected text, as a key would.
void LabelEditorTest::compositionReplacesTheSelection()
{
    LabelEditor editor;
    editor.begin("Hello house!");
    editor.inputMethod(QInputMethodEvent("ni", {}));
    QCOMPARE(editor.shownText(), QString("ni"));
    QVERIFY(!editor.isAllSelected());
    // Esc during a composition ends the whole edit, and the text that the composition replaced
    // comes back.
    QCOMPARE(press(editor, {Qt::Key_Escape, {}}), LabelEditor::Outcome::Cancelled);
    QCOMPARE(editor.text(), QString("Hello house!"));
}

void LabelEditorTest::typingStopsAtTheLongestLabel()
{
    LabelEditor editor;
    // One character short of the limit, so of "bcd" just the "b" fits: typing that is too long is
    // cut, not refused whole.
    editor.begin(QString(LabelText::longest - 1, 'a'));
    press(editor, {Qt::Key_End, {}});
    press(editor, typed("bcd"));
    QCOMPARE(editor.text(), QString(LabelText::longest - 1, 'a') + "b");
    press(editor, typed("e"));
    QCOMPARE(editor.text().size(), LabelText::longest);
    QInputMethodEvent commit;
    // A commit reaches the text by another way than a key does, and must meet the same limit.
    commit.setCommitString(QString(100000, 'z'));
    editor.inputMethod(commit);
    QCOMPARE(editor.text().size(), LabelText::longest);
}

void LabelEditorTest::controlCharactersAreNotTyped()
{
    LabelEditor editor;
    editor.begin("a");
    press(editor, {Qt::Key_End, {}});
    // Tab and Backspace arrive with control characters as their text.
    QCOMPARE(press(editor, {Qt::Key_Tab, "\t"}), LabelEditor::Outcome::Ignored);
    // With no telling key code, the control character in the text is itself the reason to ignore
    // the press.
    QCOMPARE(press(editor, typed(QString(QChar(0x07)))), LabelEditor::Outcome::Ignored);
    QInputMethodEvent commit;
    commit.setCommitString(QStringLiteral("b\u0001c"));
    editor.inputMethod(commit);
    QCOMPARE(editor.text(), QString("abc"));
}

// The tests make their events themselves and open no window, so no application object is needed.
QTEST_APPLESS_MAIN(LabelEditorTest)
#include "tst_labeleditor.moc"
