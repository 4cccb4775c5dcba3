// vesk-skingen <res dir>: writes the skin pictures to <res dir>/skin, drawn anew for every
// scale the client has pictures for (194.png, 194@1.5x.png, 194@2x.png), and the application
// icon to <res dir>/icons. The output is deterministic; it is committed, not built.
#include "app_icon.h"
#include "bmp_writer.h"
#include "canvas.h"
#include "caption_strip.h"
#include "label_buttons.h"
#include "lanterns.h"
#include "layout.h"
#include "link_labels.h"
#include "lobby_background.h"
#include "settings_ground.h"
#include "skin/skinscale.h"
#include "window_buttons.h"

#include <QDir>
#include <QGuiApplication>
#include <QTextStream>
#include <array>

namespace {

using namespace skingen;

// Picture ids of one button in the order normal, hover, pressed.
using StateIds = std::array<int, 3>;

// Builds the file names and collects failures, so the drawing code handles neither. setScale must
// be called before the skin pictures of a scale are written, since its suffix goes into their
// names; icons do not use it.
class Output {
public:
    explicit Output(const QDir& res) : m_res(res) {}

    // The scale of the skin pictures written next.
    void setScale(qreal scale) { m_suffix = skin::PictureSuffix(scale); }

    void png(int id, const QImage& image)
    {
        check(writeOpaquePng(image, skinPath(id, "png")), skinPath(id, "png"));
    }
    void bmp24(int id, const QImage& image)
    {
        check(writeBmp24(image, skinPath(id, "bmp")), skinPath(id, "bmp"));
    }
    void bmp4(int id, const IndexedPicture& picture)
    {
        const QString path = skinPath(id, "bmp");
        check(writeBmp4(picture.indices, picture.palette, path), path);
    }
    void icon(int size, const QImage& image)
    {
        const QString path = m_res.filePath(QStringLiteral("icons/188-%1.png").arg(size));
        check(writeAlphaPng(image, path), path);
    }
    bool ok() const { return m_failed.isEmpty(); }
    const QStringList& failed() const { return m_failed; }

private:
    QString skinPath(int id, const char* suffix) const
    {
        return m_res.filePath(
            QStringLiteral("skin/%1%2.%3").arg(id).arg(m_suffix, QLatin1String(suffix)));
    }
    void check(bool written, const QString& path)
    {
        // A failure is noted and the run goes on, so a single run reports all the paths that could
        // not be written.
        if (!written)
            m_failed << path;
    }

    QDir m_res;
    QString m_suffix;
    QStringList m_failed;
};

void writeLobby(Output& out, qreal scale)
{
    // Drawn once per scale and handed on to the label buttons and lanterns, so they work from the
    // same pixels as picture 194.
    const QImage background = makeLobbyBackground(scale);
    out.png(194, background);

    struct Label {
        int slot;
        const char* text;
        StateIds ids;
    };
    // The ids run in order but the slots do not: 204 to 206 belong to slot 2 and 207 to 209 to
    // slot 1. Changing a slot moves a label; changing the ids changes which files hold it.
    const Label labels[] = {{0, "官方网站", {201, 202, 203}},
                            {2, "充值系统", {204, 205, 206}},
                            {1, "游戏论坛", {207, 208, 209}},
                            {3, "客服中心", {210, 211, 212}}};
    for (const Label& label : labels) {
        // s indexes the ids and kButtonStates together, so both must keep the order normal, hover,
        // pressed.
        for (int s = 0; s < 3; ++s) {
            out.png(label.ids[s],
                    makeLabelButton(background, label.slot, QString::fromUtf8(label.text),
                                    kButtonStates[s], scale));
        }
    }
    const StateIds closeIds{219, 220, 221};
    // These ids are not ascending: the pressed picture is 222, before the normal one at 223. The
    // settings and link ids below break the order in a similar way, so do not sort them.
    const StateIds minimiseIds{223, 224, 222};
    for (int s = 0; s < 3; ++s) {
        out.png(closeIds[s], makeLantern(background, lobby::kCloseLantern, LanternMark::Close,
                                         kButtonStates[s], scale));
        out.png(minimiseIds[s], makeLantern(background, lobby::kMinimiseLantern,
                                            LanternMark::Minimise, kButtonStates[s], scale));
    }
}

void writeGameCaption(Output& out, qreal scale)
{
    out.png(226, makeCaptionLeft(scale));
    out.png(227, makeCaptionTile(scale));
    out.png(228, makeCaptionRight(scale));
    const StateIds settingsIds{229, 230, 225};
    const StateIds windowIds{176, 177, 178};
    const StateIds linkIds{190, 189, 191};
    for (int s = 0; s < 3; ++s) {
        out.png(settingsIds[s], makeSettingsGround(kButtonStates[s], scale));
        // The formats differ by picture: the window buttons go out as 24-bit bitmaps and the link
        // labels as 4-bit ones with a palette, beside the PNG files.
        out.bmp24(windowIds[s], makeWindowButtons(kButtonStates[s], scale));
        out.bmp4(linkIds[s], makeLinkLabels(kButtonStates[s], scale));
    }
}

void writeIcons(Output& out)
{
    // The window's sizes, and those the desktop's icon theme asks for besides.
    for (const int size : {16, 22, 24, 32, 48, 64, 128, 256})
        out.icon(size, makeAppIcon(size));
}

} // namespace

int main(int argc, char** argv)
{
    // Qt needs the application object before fonts can be used, so it must exist before anything
    // is drawn.
    QGuiApplication app(argc, argv);
    const QStringList args = QCoreApplication::arguments();
    QTextStream err(stderr);
    // The program name counts as the first argument, so 2 means exactly one folder was given. Exit
    // code 2 marks wrong usage; 1 marks a folder or file that could not be written.
    if (args.size() != 2) {
        err << "usage: vesk-skingen <output res dir>\n";
        return 2;
    }
    const QDir res(args[1]);
    // mkpath also creates missing parents and succeeds when the folder is already there, so
    // repeated runs work.
    if (!res.mkpath(QStringLiteral("skin")) || !res.mkpath(QStringLiteral("icons"))) {
        err << "cannot create the output folders under " << res.path() << "\n";
        return 1;
    }
    Output out(res);
    for (const qreal scale : skin::kPictureScales) {
        out.setScale(scale);
        writeLobby(out, scale);
        writeGameCaption(out, scale);
    }
    // Icons are named by pixel size and carry no scale suffix, so they are written once, outside
    // the loop.
    writeIcons(out);
    for (const QString& path : out.failed())
        err << "cannot write " << path << "\n";
    return out.ok() ? 0 : 1;
}
