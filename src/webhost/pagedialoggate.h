#pragma once

#include <chrono>
#include <optional>

// Decides whether the player sees a dialog the page asks for (alert, confirm, prompt, the
// leave-page question). A page that opens them one after another is offered to be blocked, as
// browsers do; once the player blocks it, its dialogs are answered unseen until another
// document replaces it. The client can also silence every dialog for a while (while it is
// leaving), and only one dialog shows at a time.
class PageDialogGate {
public:
    using Clock = std::chrono::steady_clock;

    enum class Decision { Show, ShowWithBlockOffer, AnswerUnseen };

    // A dialog that opens within this time of the answer to the previous one is a repeat: from
    // the first repeat on, the player is offered to block the page's dialogs.
    static constexpr std::chrono::milliseconds kRepeatWindow{3000};

    // The page asks for a dialog; a shown one is answered before the next is asked for.
    Decision Open(Clock::time_point now);
    void Answered(Clock::time_point now, bool blockFurther);

    void Silence(bool silent) { m_bSilenced = silent; }
    bool IsSilenced() const { return m_bSilenced; }
    bool IsBlocked() const { return m_bBlocked; }

    // The main frame's loading, from which the gate learns that another document came.
    void LoadStarted() { m_bLoadPending = true; }
    void UrlChanged();
    void LoadEnded(bool documentShown);

private:
    void NewDocument();

    bool m_bSilenced = false;
    bool m_bBlocked = false;
    bool m_bShowing = false;
    bool m_bLoadPending = false;
    std::optional<Clock::time_point> m_lastAnswer;
};
