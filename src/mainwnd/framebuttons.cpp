/*
 * Runs the frame's picture buttons in two sets: three strips for the game caption and six single
 * buttons for the lobby. The window passes in drawing, mouse events and hit tests along with
 * inGame, which picks the set; it has to be the same for all three, or clicks would go to buttons
 * that are not on show. Clicks leave as signals asking for the settings menu, an action or an
 * address, and the window's side carries them out. Each set is positioned by its own Place method.
 */
#include "mainwnd/framebuttons.h"

#include "base/addresssettings.h"
#include "base/texttable.h"
#include "mainwnd/framerules.h"
#include "skin/skinids.h"

#include <QImage>
#include <QWidget>

#include <array>

// The function is kept, not its result: it is called at each click on a caption link, so the
// address can change with the page.
FrameButtons::FrameButtons(QWidget& window, std::function<QString()> rechargeAddress)
    : m_rechargeAddress(std::move(rechargeAddress))
{
    ConfigureStrips(window);
    ConfigureLobbyButtons(window);
}

void FrameButtons::ConfigureStrips(QWidget& window)
{
    // The number of widths is the number of parts. The three of the window buttons match parts 0
    // to 2 in ActionForSysGroupPart and the four of the links match 0 to 3 in LinkGroupAddress, so
    // a part added here needs a case there. The disabled picture is the normal one in each strip.
    struct StripSetup {
        CMultiButtonBitmap* strip;
        int normal, hover, pressed, disabled;
        QList<int> widths;
    };
    for (const StripSetup& setup :
         {StripSetup{&m_btnMenu, IDB_MENU_BUTTON, 230, 225, IDB_MENU_BUTTON, {44}},
          StripSetup{&m_btnSysGroup, 176, 177, 178, 176, {28, 29, 33}},
          StripSetup{&m_btnLinkGroup, 190, 189, 191, 190, {28, 29, 30, 30}}}) {
        setup.strip->SetTransparentColor(kKeyColour);
        setup.strip->SetNormalImage(setup.normal);
        setup.strip->SetHoverImage(setup.hover);
        setup.strip->SetPressedImage(setup.pressed);
        setup.strip->SetDisabledImage(setup.disabled);
        setup.strip->SetOwner(&window);
        setup.strip->SetPartWidths(setup.widths);
    }
    m_btnMenu.SetText(TextSettings);
    // Queued: a click is acted on after the mouse release that made it is done with.
    connect(&m_btnMenu, &CMultiButtonBitmap::partClicked, this,
            &FrameButtons::settingsMenuRequested, Qt::QueuedConnection);
    // A part without an action is still reported, as ClientAction::None, so the receiver has to
    // accept that value.
    connect(
        &m_btnSysGroup, &CMultiButtonBitmap::partClicked, this,
        [this](int part) { emit actionRequested(mainwnd::ActionForSysGroupPart(part)); },
        Qt::QueuedConnection);
    connect(&m_btnLinkGroup, &CMultiButtonBitmap::partClicked, this, &FrameButtons::OnLinkPart,
            Qt::QueuedConnection);
}

void FrameButtons::ConfigureLobbyButtons(QWidget& window)
{
    struct ButtonSetup {
        CTBButtonBitmap6* button;
        int normal, hover, pressed, disabled;
    };
    for (const ButtonSetup& setup : {ButtonSetup{&m_btnOfficial, 201, 202, 203, 201},
                                     ButtonSetup{&m_btnForum, 207, 208, 209, 207},
                                     ButtonSetup{&m_btnRecharge, 204, 205, 206, 204},
                                     ButtonSetup{&m_btnService, 210, 211, 212, 210},
                                     ButtonSetup{&m_btnClose, 219, 220, 221, 219},
                                     ButtonSetup{&m_btnMinimize, 223, 224, 222, 223}}) {
        setup.button->SetOwner(&window);
        setup.button->SetNormalImage(setup.normal);
        setup.button->SetHoverImage(setup.hover);
        setup.button->SetPressedImage(setup.pressed);
        setup.button->SetDisabledImage(setup.disabled);
        // A button only asks to be redrawn; the request is passed on, since painting happens when
        // the window calls Draw.
        connect(setup.button, &CTBButtonBitmap6::redrawRequested, this,
                &FrameButtons::redrawRequested, Qt::QueuedConnection);
    }
    // Keeps the setting's function and calls it at the click, so the address is the one valid
    // then. The inner lambda copies the pointer because it outlives this method's locals.
    const auto address = [this](QString (*setting)()) {
        return [this, setting] { emit addressRequested(setting()); };
    };
    ConnectLobbyButton(m_btnOfficial, address(&base::OfficialSiteUrl));
    // The lobby has no game page to ask, so its recharge button uses the configured address,
    // unlike the caption's link, which asks m_rechargeAddress.
    ConnectLobbyButton(m_btnRecharge, address(&base::RechargePageUrl));
    ConnectLobbyButton(m_btnForum, address(&base::ForumUrl));
    ConnectLobbyButton(m_btnService, address(&base::CustomerServiceUrl));
    ConnectLobbyButton(m_btnClose, [this] { emit actionRequested(mainwnd::ClientAction::Exit); });
    ConnectLobbyButton(m_btnMinimize,
                       [this] { emit actionRequested(mainwnd::ClientAction::Minimise); });
}

void FrameButtons::ConnectLobbyButton(CTBButtonBitmap6& button,
                                      const std::function<void()>& onClick)
{
    connect(&button, &CTBButtonBitmap6::clicked, this, onClick, Qt::QueuedConnection);
}

void FrameButtons::OnLinkPart(int part)
{
    // The recharge function is an argument, so it runs for a click on any part, not just part 1,
    // and must not be empty. An unknown part emits nothing.
    if (const std::optional<QString> address = mainwnd::LinkGroupAddress(part, m_rechargeAddress()))
        emit addressRequested(*address);
}

void FrameButtons::Draw(QImage& surface, bool inGame)
{
    if (inGame) {
        m_btnMenu.Draw(surface);
        m_btnSysGroup.Draw(surface);
        m_btnLinkGroup.Draw(surface);
        return;
    }
    for (CTBButtonBitmap6* button :
         {&m_btnOfficial, &m_btnRecharge, &m_btnService, &m_btnForum, &m_btnClose, &m_btnMinimize})
        button->Draw(surface);
}

// Each button of the shown set gets the event, not just the one under the pointer, so a button the
// pointer has left hears of it as well.
void FrameButtons::FilterMouse(ButtonMouse mouse, const QPoint& point, bool inGame)
{
    if (inGame) {
        for (CMultiButtonBitmap* strip : {&m_btnMenu, &m_btnSysGroup, &m_btnLinkGroup})
            strip->FilterMouse(mouse, point);
        return;
    }
    for (CTBButtonBitmap6* button :
         {&m_btnOfficial, &m_btnRecharge, &m_btnService, &m_btnForum, &m_btnClose, &m_btnMinimize})
        button->FilterMouse(mouse, point);
}

// Asks without changing any button's state. A new button has to be added to the lists here, in
// Draw and in FilterMouse, or it would be seen but not clickable, or the reverse.
bool FrameButtons::HitsAny(const QPoint& point, bool inGame) const
{
    if (inGame) {
        return m_btnMenu.HitTestAny(point.x(), point.y()) ||
               m_btnSysGroup.HitTestAny(point.x(), point.y()) ||
               m_btnLinkGroup.HitTestAny(point.x(), point.y());
    }
    for (const CTBButtonBitmap6* button : {&m_btnOfficial, &m_btnRecharge, &m_btnForum,
                                           &m_btnService, &m_btnMinimize, &m_btnClose}) {
        if (button->HitTest(point.x(), point.y()))
            return true;
    }
    return false;
}

// The places depend on the client width, so this has to be called again whenever that changes.
void FrameButtons::PlaceGameButtons(int clientWidth)
{
    const QPoint menu = mainwnd::MenuButtonPosition(clientWidth);
    const QPoint sys = mainwnd::SysGroupPosition(clientWidth);
    const QPoint links = mainwnd::LinkGroupPosition(clientWidth);
    m_btnMenu.SetPosition(menu.x(), menu.y());
    m_btnSysGroup.SetPosition(sys.x(), sys.y());
    m_btnLinkGroup.SetPosition(links.x(), links.y());
}

// Fixed places that do not follow the window's width. The four link buttons share one height and
// stand 149 apart: 295, 444, 593, 742.
void FrameButtons::PlaceLobbyButtons()
{
    m_btnOfficial.SetPosition(295, 180);
    m_btnForum.SetPosition(444, 180);
    m_btnRecharge.SetPosition(593, 180);
    m_btnService.SetPosition(742, 180);
    m_btnClose.SetPosition(903, 197);
    m_btnMinimize.SetPosition(897, 277);
}

// Takes no inGame and asks the game caption's strip regardless, so the answer has meaning only
// while that caption is shown.
int FrameButtons::WindowButtonAt(const QPoint& point) const
{
    return m_btnSysGroup.HitTestPart(point.x(), point.y());
}
