#include "webhost/pagedialoggate.h"

PageDialogGate::Decision PageDialogGate::Open(Clock::time_point now)
{
    if (m_bSilenced || m_bBlocked || m_bShowing)
        return Decision::AnswerUnseen;
    m_bShowing = true;
    const bool repeat = m_lastAnswer && now - *m_lastAnswer < kRepeatWindow;
    return repeat ? Decision::ShowWithBlockOffer : Decision::Show;
}

void PageDialogGate::Answered(Clock::time_point now, bool blockFurther)
{
    m_bShowing = false;
    m_lastAnswer = now;
    m_bBlocked = m_bBlocked || blockFurther;
}

// A load commits its document when the address changes; a reload keeps the address, and its
// document is there once the load ends. A same-document change of the address (a fragment,
// history.pushState) comes without a load and keeps the document.
void PageDialogGate::UrlChanged()
{
    if (m_bLoadPending)
        NewDocument();
}

void PageDialogGate::LoadEnded(bool documentShown)
{
    if (m_bLoadPending && documentShown)
        NewDocument();
    m_bLoadPending = false;
}

void PageDialogGate::NewDocument()
{
    m_bLoadPending = false;
    m_bBlocked = false;
    m_lastAnswer.reset();
}
