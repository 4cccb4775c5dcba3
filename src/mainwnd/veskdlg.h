#pragma once

#include "platform/layeredwindow.h"
#include "webhost/dialogweb.h"

#include <QIcon>
#include <QWidget>

#include <cstdint>
#include <memory>

namespace platform {
class GlobalHotkeys;
class Shell;
} // namespace platform

// The one top-level window: borderless, painted from the skin, in lobby or game mode.
// Its member functions are spread over one file per concern (lifecycle, painting,
// commands).
class CVeskDlg : public QWidget {
    Q_OBJECT

public:
    static constexpr int IDD = 102;

    explicit CVeskDlg(platform::Shell& shell, QWidget* parent = nullptr);
    ~CVeskDlg() override;

    // Creates the window and runs its set-up; true when the window exists.
    bool Create();
    // The teardown; in game mode it starts a fresh instance of the program.
    void DestroyWindow();

    // The whole frame of the current mode, composed off-screen and copied once into dc.
    // Returns the composed picture.
    QImage DrawFrame(QPainter& dc);
    void RepaintFrame();

protected:
    bool event(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    friend class tst_VeskDlg;

    bool OnInitDialog();
    void OnClientCommand(std::uintptr_t wParam, std::intptr_t lParam);
    void RegisterHotkeys();
    void WriteDesktopShortcut();
    QImage RenderFrame();

    QIcon m_hIcon;
    CDialogWeb m_dlgWeb;
    bool m_bInGame = false;

    platform::Shell& m_shell;
    platform::LayeredWindow m_layered;
    std::unique_ptr<platform::GlobalHotkeys> m_hotkeys;
};
