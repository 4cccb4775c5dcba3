/*
 * Finds out which OpenGL renderer the machine offers by making a throwaway context, and switches
 * Qt Quick to software drawing when that renderer runs on the processor or there is none. The
 * choice is made once for the whole process.
 */
#include "platform/rendering.h"

#include "platform/platformlog.h"

#include <QOffscreenSurface>
#include <QOpenGLContext>
#include <QOpenGLFunctions>
#include <QQuickWindow>

#include <algorithm>

namespace platform {

namespace {

// The renderer's name; empty when there is no OpenGL at all.
QString OpenGlRenderer()
{
    QOpenGLContext context;
    QOffscreenSurface surface;
    surface.create();
    // glGetString answers only with a current context, and that needs a surface even though
    // nothing is drawn.
    if (!context.create() || !context.makeCurrent(&surface))
        return {};
    const auto* name = context.functions()->glGetString(GL_RENDERER);
    const QString renderer =
        name ? QString::fromLatin1(reinterpret_cast<const char*>(name)) : QString();
    // The surface is destroyed before the context, being declared after it, so the context lets go
    // of it first.
    context.doneCurrent();
    return renderer;
}

// Whether an OpenGL renderer's name is a rasteriser that runs on the processor.
bool IsSoftwareRenderer(const QString& renderer)
{
    static const QStringList kSoftware = {
        QStringLiteral("llvmpipe"), QStringLiteral("softpipe"), QStringLiteral("swrast"),
        QStringLiteral("Software Rasterizer"), QStringLiteral("SwiftShader")};
    // Renderer names carry more than the rasteriser, as in "llvmpipe (256 bits)", so a part of the
    // name is enough and case does not count.
    return std::any_of(kSoftware.begin(), kSoftware.end(), [&](const QString& name) {
        return renderer.contains(name, Qt::CaseInsensitive);
    });
}

} // namespace

void ChooseRendering()
{
    // Tested first, so that a user's choice also spares the cost of the trial context.
    if (qEnvironmentVariableIsSet("QT_QUICK_BACKEND"))
        return;
    const QString renderer = OpenGlRenderer();
    // An empty name means no context or no answer, and falls through to software like a known
    // rasteriser.
    if (!renderer.isEmpty() && !IsSoftwareRenderer(renderer))
        return;
    qCInfo(lcPlatform, "OpenGL renderer \"%s\" runs on the processor: web views draw in software",
           qPrintable(renderer));
    QQuickWindow::setGraphicsApi(QSGRendererInterface::Software);
}

} // namespace platform
