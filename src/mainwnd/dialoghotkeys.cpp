/*
 * Lets the player pick system-wide keys on a working copy that counts only once confirmed. Ask
 * fills m_inEffect and m_chosen alike; a click on a row starts the wait, and the next key passes
 * through event to Take, which changes m_chosen or shows why not. While m_waitingFor is set the
 * dialog holds the keyboard, so leaving that state has to go through StopWaiting.
 */
#include "mainwnd/dialoghotkeys.h"

#include "base/texttable.h"
#include "mainwnd/mainwndlog.h"
#include "platform/globalhotkeys.h"
#include "skin/dialogflags.h"
#include "ui_dialoghotkeys.h"

#include <QKeyEvent>

#include <algorithm>

using platform::ChordProblem;
using platform::HotkeyChord;
using platform::HotkeyId;

CDialogHotkeys::CDialogHotkeys(QWidget* parent)
    : QDialog(parent, kDialogWindowFlags), m_ui(std::make_unique<Ui::CDialogHotkeys>())
{
    m_ui->setupUi(this);
    // Filled after setupUi, which creates the buttons the rows point to.
    m_rows = {{
        {HotkeyId::Hide, &TextHotkeyHide, m_ui->hideKey},
        {HotkeyId::Refresh, &TextHotkeyRefresh, m_ui->refreshKey},
        {HotkeyId::Screenshot, &TextHotkeyScreenshot, m_ui->screenshotKey},
    }};
    m_ui->hideLabel->setText(TextHotkeyHide);
    m_ui->refreshLabel->setText(TextHotkeyRefresh);
    m_ui->screenshotLabel->setText(TextHotkeyScreenshot);
    m_ui->hint->setText(TextHotkeysHint);
    m_ui->restoreButton->setText(TextHotkeysRestoreDefaults);
    m_ui->okButton->setText(TextPageDialogOk);
    m_ui->cancelButton->setText(TextPageDialogCancel);
    for (const Row& row : m_rows) {
        // The handler keeps its own copy of the id. A second click on the waiting row calls the
        // wait off; a click on another row moves the wait there.
        connect(row.key, &QPushButton::clicked, this, [this, id = row.id] {
            if (m_waitingFor == id)
                StopWaiting();
            else
                StartWaiting(id);
        });
    }
    connect(m_ui->restoreButton, &QPushButton::clicked, this, &CDialogHotkeys::RestoreDefaults);
}

CDialogHotkeys::~CDialogHotkeys() = default;

void CDialogHotkeys::Ask(const platform::HotkeyChoice& keys)
{
    setWindowTitle(TextHotkeysTitle);
    m_inEffect = keys;
    m_chosen = keys;
    m_ui->problem->clear();
    // Also redraws the rows, so it has to come after m_chosen is set.
    StopWaiting();
    show();
    raise();
    activateWindow();
    m_ui->okButton->setFocus();
}

void CDialogHotkeys::accept()
{
    StopWaiting();
    QDialog::accept();
    // A key changed and then changed back leaves the two equal, and nothing is reported.
    if (m_chosen != m_inEffect)
        emit keysChosen(m_chosen);
}

void CDialogHotkeys::reject()
{
    StopWaiting();
    QDialog::reject();
}

void CDialogHotkeys::RestoreDefaults()
{
    StopWaiting();
    m_chosen = platform::DefaultHotkeys();
    m_ui->problem->clear();
    // StopWaiting has drawn the rows with the old choice, so they are drawn again. The defaults
    // still need confirming like any other change.
    ShowKeys();
}

void CDialogHotkeys::StartWaiting(HotkeyId id)
{
    m_waitingFor = id;
    m_ui->problem->clear();
    ShowKeys();
    // The keyboard's grab also keeps the key from the programs, this one included, whose
    // grab of it would take it before the dialog hears it.
    grabKeyboard();
}

// May be called when no row waits: the keyboard is then left alone and the rows are just redrawn.
void CDialogHotkeys::StopWaiting()
{
    if (m_waitingFor)
        releaseKeyboard();
    m_waitingFor.reset();
    ShowKeys();
}

bool CDialogHotkeys::event(QEvent* event)
{
    // Qt sends ShortcutOverride ahead of the KeyPress. Accepting it keeps the key from setting off
    // a shortcut, and only the KeyPress is taken, so one stroke counts once.
    const bool keyEvent =
        event->type() == QEvent::KeyPress || event->type() == QEvent::ShortcutOverride;
    if (!m_waitingFor || !keyEvent)
        return QDialog::event(event);
    // Repeats are ignored, or an Enter still held from clicking the row would become its key. The
    // scan code is used because Shift alters key(): on a US layout Shift+1 reports an exclamation
    // mark.
    const auto* key = static_cast<QKeyEvent*>(event);
    // A modifier is held with the key to come.
    if (event->type() == QEvent::KeyPress && !key->isAutoRepeat() &&
        !platform::IsModifierKey(key->key()))
        Take({platform::UnshiftedKeysym(key->nativeScanCode()),
              platform::ChordModifiersOf(key->modifiers())});
    // Keys that are not taken are swallowed too, so Tab, Enter and Escape do not move the focus or
    // close the dialog during a wait.
    event->accept();
    return true;
}

// Catches a dialog hidden by other means than accept or reject, which would otherwise keep the
// keyboard.
void CDialogHotkeys::hideEvent(QHideEvent* event)
{
    StopWaiting();
    QDialog::hideEvent(event);
}

// Needs a waiting row, since m_waitingFor is read here and in ProblemOf; StopWaiting clears it and
// so comes last. A refused key ends the wait too and leaves m_chosen as it was.
void CDialogHotkeys::Take(const HotkeyChord& chord)
{
    const ChordProblem problem = ProblemOf(chord);
    if (problem == ChordProblem::None)
        platform::SetKeyOf(m_chosen, *m_waitingFor, chord);
    else {
        const QString text = ProblemText(problem, chord);
        qCInfo(lcMainWnd).noquote() << "A key refused for a system-wide action:" << text;
        m_ui->problem->setText(text);
    }
    StopWaiting();
}

// The order matters: a key in effect is accepted before the probe, which could report it as held.
// So a key just taken off one action can go to another before the dialog is confirmed.
ChordProblem CDialogHotkeys::ProblemOf(const HotkeyChord& chord) const
{
    const ChordProblem problem = platform::CheckChord(m_chosen, *m_waitingFor, chord);
    if (problem != ChordProblem::None)
        return problem;
    // The keys in effect are held by the clients themselves, not by another program.
    if (std::find(m_inEffect.begin(), m_inEffect.end(), chord) != m_inEffect.end())
        return ChordProblem::None;
    switch (platform::ProbeGrab(chord)) {
    case platform::GrabProbe::Free:
        return ChordProblem::None;
    case platform::GrabProbe::HeldElsewhere:
        return ChordProblem::HeldElsewhere;
    case platform::GrabProbe::NotOnKeyboard:
        break;
    }
    return ChordProblem::UnknownKey;
}

QString CDialogHotkeys::ProblemText(ChordProblem problem, const HotkeyChord& chord) const
{
    const QString key = platform::FormatChord(chord);
    switch (problem) {
    case ChordProblem::None:
        break;
    case ChordProblem::UnknownKey:
        return TextHotkeyUnknownKey;
    case ChordProblem::TypingKey:
        return TextHotkeyTypingKey.arg(key);
    case ChordProblem::OtherActionsKey: {
        const auto other = std::find_if(m_rows.begin(), m_rows.end(), [&](const Row& row) {
            return platform::KeyOf(m_chosen, row.id) == chord;
        });
        // Both values go in with one call, so a percent sign in the key's name cannot be mistaken
        // for the second place marker.
        return TextHotkeyOtherActionsKey.arg(key, other != m_rows.end() ? *other->name : QString());
    }
    case ChordProblem::HeldElsewhere:
        return TextHotkeyHeldElsewhere.arg(key);
    }
    return {};
}

void CDialogHotkeys::ShowKeys()
{
    for (const Row& row : m_rows) {
        // The button's look is set from m_waitingFor and not left to its own toggling, so at most
        // one row appears to wait.
        const bool waiting = m_waitingFor == row.id;
        row.key->setChecked(waiting);
        row.key->setText(waiting ? TextHotkeyWaiting
                                 : platform::FormatChord(platform::KeyOf(m_chosen, row.id)));
    }
}
